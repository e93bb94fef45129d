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
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view contents,
                     Durability durability = Durability::Sync);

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
