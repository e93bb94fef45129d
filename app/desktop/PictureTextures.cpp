/*
 * Caches one linear-filtered RGBA texture for each picture, keyed by the picture's address and
 * checked through a weak pointer, so the cache never keeps a picture alive. TextureFor fills it on
 * demand, Prune drops the entries whose picture has died, and Clear, which the destructor also
 * runs, empties it.
 */
#include "app/desktop/PictureTextures.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdint>

namespace fairground::desktop {

namespace {

void Delete(unsigned texture) {
  GLuint t = texture;
  glDeleteTextures(1, &t);
}

}  // namespace

PictureTextures::~PictureTextures() { Clear(); }

ImTextureID PictureTextures::TextureFor(const std::shared_ptr<const engine::Picture>& picture) {
  auto it = entries_.find(picture.get());
  // A freed picture's address may come back for a new one: the weak pointer tells them apart.
  if (it != entries_.end() && it->second.picture.lock() == picture)
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(it->second.texture));
  if (it != entries_.end()) {
    Delete(it->second.texture);
    entries_.erase(it);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
  // be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are tightly packed; under an alignment of 8, a 3-pixel row of 12 bytes would be read as
  // 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width, picture->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, picture->rgba.data());
  entries_[picture.get()] = {picture, texture};
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

void PictureTextures::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      // An entry holds only the texture's number, so erasing it without this would leak the
      // texture.
      Delete(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void PictureTextures::Clear() {
  for (auto& [key, entry] : entries_) Delete(entry.texture);
  entries_.clear();
}

}  // namespace fairground::desktop
