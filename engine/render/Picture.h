// A decoded picture: 8-bit RGBA pixels, rows from the top. The front end uploads it as a texture
// the first time it draws it; the engine only carries it (an image shows it instead of its
// sprite).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Pictures larger than this on either side are refused before their pixels are decoded.
inline constexpr int kMaxPictureSide = 4096;

struct PictureDecode {
  std::shared_ptr<const Picture> picture;  // null on failure
  std::string error;                       // why, for the log
};

// Decodes PNG, JPEG, BMP, GIF (first frame) or TGA bytes. Bytes that are no picture, or a
// picture over `maxSide` on a side, fail without decoding the pixels.
PictureDecode DecodePicture(std::string_view bytes, int maxSide = kMaxPictureSide);

}  // namespace engine
