// Whole-file reads and crash-safe rewrites for the park's save files: a rewrite goes to a
// temporary file in the same folder and is renamed over the old one, so a crash leaves the old
// file or the new one, never a torn one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes, or nullopt if it is missing, not a regular file, or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// A read that tells a missing file from one that is there but cannot be read right now (no
// permission, no descriptors left, not a regular file, an I/O error): the second must not be
// taken for a first run and replaced.
struct FileRead {
  enum class Outcome { Read, Missing, Unreadable };
  Outcome outcome = Outcome::Missing;
  std::string contents;  // when Read
  std::string error;     // when Unreadable: why, for the log
};
// Never blocks: a FIFO or device named like the file reads as Unreadable.
FileRead ReadFileChecked(const std::filesystem::path& file);

// How far a replacement is pushed towards the disk before WriteFileAtomic returns.
enum class Durability {
  // Temp file written and closed, then renamed over the old one: a crash of the app leaves the
  // old file or the new one, never a torn one. Costs no disk wait.
  Flush,
  // Also fsyncs the file and its folder, so the new content survives a power cut. Costs two
  // fsyncs, ≈0.55 ms for 8 KB on the dev VMs and more on a phone's flash.
  Sync,
};

// Replaces the file with these contents atomically (temp file, rename; with Sync, fsync of the
// file and the folder too). On failure logs an error naming the file, removes the temp file,
// leaves any old file as it was and returns false. Never call it per frame.
// Temp files are named ".<name>.tmp.<pid>.<n>"; a name left behind by a crashed process with
// the same pid is stepped over.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view contents,
                     Durability durability = Durability::Sync);

// Renames a damaged file to "<name>.damaged-<UTC time>[-n]" next to it, so a fresh one can start
// and the old bytes stay for a bug report. Returns the new name; nullopt (logged) if it failed.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file);

// Removes temp files of WriteFileAtomic's naming that a crash left in `folder`; returns how
// many. Only for a folder this process owns (another instance may be mid-write in it).
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// Test seam: makes WriteFileAtomic fail part-way, as a crash or a full disk would.
struct AtomicWriteFaults {
  // Asked after each chunk (kAtomicWriteChunk bytes, the last may be shorter) with the bytes
  // written so far; true stops the write there and fails it.
  std::function<bool(std::size_t bytesWritten)> failAfter;
};
inline constexpr std::size_t kAtomicWriteChunk = 64 * 1024;

// Installs the faults for every later write; pass {} to clear. Not for game code.
void SetAtomicWriteFaults(AtomicWriteFaults faults);

}  // namespace engine
