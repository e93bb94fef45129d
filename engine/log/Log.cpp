// The engine log: formats a message once and hands it to stderr, the log file and the sinks,
// under one mutex so lines from different threads never interleave.
#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/RotatingFile.h"

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  LogLevel stderrLevel = LogLevel::Info;
  RotatingFile file;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextSinkId = 1;
};

// Built on first use so logging from other statics' constructors is safe.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
  std::string line;
  line.reserve(message.size() + 12);
  line += '[';
  line += LogLevelName(level);
  line += "] ";
  line += message;
  line += '\n';

  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level >= s.stderrLevel) {
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  s.file.Append(line);
  for (auto& [id, sink] : s.sinks) {
    sink(level, message);
  }
}

bool Log::SetFile(const std::filesystem::path& file, std::uintmax_t rotateAt) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.Close();
  if (file.empty()) {
    return true;
  }
  return s.file.Open(file, rotateAt);
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const int id = s.nextSinkId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
