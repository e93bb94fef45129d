// Preference writes, the storage cost the game pays most often (balance and counters change
// every few frames). Budget: 30 µs median per write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in its own temp folder, removed afterwards.
class BenchStore {
 public:
  // The process id keeps parallel runs apart and counter_ separates the stores of one run: with
  // process id 4711 the folders end in 4711-0, 4711-1 and so on.
  BenchStore()
      : dir_(fs::temp_directory_path() / ("fairground-bench-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(counter_++))) {
    fs::create_directories(dir_);
    prefs.Open(dir_ / engine::Preferences::kDefaultFileName);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  ~BenchStore() {
    // Closed by hand because members are destroyed only after this body has run; otherwise the
    // folder would be deleted under an open file.
    prefs.Close();
    std::error_code ec;
    // With an error code, a failed delete is ignored rather than thrown out of the destructor,
    // which would end the process.
    fs::remove_all(dir_, ec);
  }

  engine::Preferences prefs;

 private:
  static inline int counter_ = 0;
  fs::path dir_;
};

void BM_PreferenceWriteOneKey(benchmark::State& state) {
  BenchStore store;
  if (!store.prefs.IsOpen()) {
    // SkipWithError marks the run as failed but does not leave the function, hence the return.
    state.SkipWithError("cannot open the preferences file");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    store.prefs.SetInt("balance", ++value);
  }
}
BENCHMARK(BM_PreferenceWriteOneKey)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PreferenceWriteRotatingKeys(benchmark::State& state) {
  BenchStore store;
  if (!store.prefs.IsOpen()) {
    state.SkipWithError("cannot open the preferences file");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) {
    keys.push_back("counter." + std::to_string(i));
  }
  int value = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    store.prefs.SetInt(keys[next], ++value);
    // Goes from 99 back to 0, so a key comes round after 100 writes, with a value 100 higher.
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_PreferenceWriteRotatingKeys)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
