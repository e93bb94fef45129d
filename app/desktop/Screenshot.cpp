/*
 * Reads the back buffer as RGBA, turns the rows over, makes every pixel opaque and writes the
 * result as a PNG.
 */
#include "app/desktop/Screenshot.h"

// Has to precede the GL header, which declares the functions only when this is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "engine/log/Log.h"

namespace fairground::desktop {

bool SaveFramebufferPng(const std::filesystem::path& file, int width, int height) {
  // An empty size fails here without a log line.
  if (width <= 0 || height <= 0) return false;
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<unsigned char> pixels(w * h * 4), flipped(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows start at the bottom; PNG's at the top. The window has no meaningful alpha.
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(&flipped[y * w * 4], &pixels[(h - 1 - y) * w * 4], w * 4);
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  // A bare file name has no folder to create. A failure to create one is not reported here; the
  // write below then fails and logs it.
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, flipped.data(), width * 4)) {
    engine::Log::Error("screenshot: cannot write " + file.string());
    return false;
  }
  return true;
}

}  // namespace fairground::desktop
