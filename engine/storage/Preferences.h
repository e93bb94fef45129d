// The preferences store: small typed settings and counters (balance, level, sound on/off) kept
// in an SQLite file, one row per key. Every set is written through at once, so an app crash loses
// nothing; reads come from an in-memory copy.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SaveStatus;

// Single-threaded: use it from the game thread only.
class Preferences {
 public:
  // Order matches Value's alternatives; the number is what the file stores.
  enum class Type { Int = 0, Float = 1, String = 2 };
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Type type;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  static constexpr const char* kDefaultFileName = "prefs.sqlite";

  // `status`, if given, hears whether settings reach the file (not owned; outlives the store).
  explicit Preferences(SaveStatus* status = nullptr);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Loads the file (created if missing) and writes through to it from now on. Only a damaged
  // file (corrupt pages, not a database, a failed integrity check, a table of another shape)
  // is moved aside to "<name>.damaged-<UTC time>", with an error logged, and a fresh one
  // started; an empty file or one without settings starts fresh in place, logged too.
  // A file that cannot be used right now (no permission, read-only, locked by another
  // instance, out of descriptors, a full disk, not a regular file) is left exactly as it is:
  // Open returns false, logged and told to the status, and the store works in memory only,
  // with the file's values when it could still read them.
  // The file stays locked until Close, so a second store on it (another game instance, or
  // a restart that opens before the old store closed) fails to open and leaves it alone.
  bool Open(const std::filesystem::path& dbFile);
  // Lets go of the file and forgets every value (nothing is pending: writes are immediate).
  void Close();
  // Writes reach a file. False after a failed Open, or before any: values live in memory only,
  // and the game writes none of its other files either (they would disagree on the next start).
  bool IsOpen() const;

  // ≈15 µs each with a file open on the dev VMs (one autocommit UPSERT in WAL mode), well
  // under 1 µs without one. A write that fails (a full disk) keeps the value in memory and is
  // written again with the next write that goes through.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);

  // A key stored with another type reads as the default, so a setting that changed type in
  // an update never reads as garbage.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string def = "") const;
  bool HasKey(std::string_view key) const;

  // Pushes everything to the disk now, for an app about to be suspended or ended without a word:
  // writes that failed are tried again, and the write-ahead log is checkpointed into the file
  // with an fsync, so the settings survive a power cut too (the everyday writes survive a crash
  // only). A few ms on flash; not for every frame. False (logged) when something did not reach
  // the file, or no file is open.
  bool Flush();

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every entry sorted by key, for state dumps.
  std::vector<Entry> All() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
