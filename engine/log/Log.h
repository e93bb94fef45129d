// The engine log: one line per message, "[level] text", to stderr, an optional file and any
// sinks the runner adds (the headless runner turns errors into events this way).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // Thread-safe; a sink must not write to the log itself (it would deadlock).
  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Appends every line to this file, kept near `rotateAt` bytes with one older copy
  // ("<name>.1"); an empty path closes it. Returns false if it cannot open.
  static bool SetFile(const std::filesystem::path& file, std::uintmax_t rotateAt = 1024 * 1024);
  // Lines below this level are not echoed to stderr (default Info). Files and sinks get all.
  static void SetStderrLevel(LogLevel level);

  // Sinks see every message (without the "[level] " prefix). Ids are never reused.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

}  // namespace engine
