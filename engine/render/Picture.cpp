/*
 * Decodes image bytes to RGBA through stb_image, running the cheap checks before the pixel decode;
 * refused or broken input comes back as an error text beside a null picture.
 */
#include "engine/render/Picture.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

PictureDecode DecodePicture(std::string_view bytes, int maxSide) {
  PictureDecode out;
  if (bytes.empty()) {
    out.error = "no bytes";
    return out;
  }
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    out.error = "too many bytes";
    return out;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header alone first: a small file may claim a huge picture.
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
    out.error = "not a picture";
    return out;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    out.error = "picture of " + std::to_string(w) + "x" + std::to_string(h) +
                " is over the limit of " + std::to_string(maxSide) + " a side";
    return out;
  }
  // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
  // count, so it must not size the buffer.
  stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    out.error = "cannot decode the picture";
    if (reason) out.error.append(": ").append(reason);
    return out;
  }
  auto picture = std::make_shared<Picture>();
  picture->width = w;
  picture->height = h;
  // Widened before multiplying: with a larger `maxSide`, 30000 x 30000 x 4 would overflow an int.
  picture->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::memcpy(picture->rgba.data(), pixels, picture->rgba.size());
  stbi_image_free(pixels);
  out.picture = std::move(picture);
  return out;
}

}  // namespace engine
