// Saves what the window shows as a PNG (the README picture, the smoke test's evidence).
#pragma once

#include <filesystem>

namespace fairground::desktop {

// Reads the bound framebuffer's back buffer (call before swapping) and writes it top row first.
// False, with a log line, when the file cannot be written.
bool SaveFramebufferPng(const std::filesystem::path& file, int width, int height);

}  // namespace fairground::desktop
