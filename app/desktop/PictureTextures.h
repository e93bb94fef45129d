// GL textures for the engine's decoded pictures (house-advert pictures): uploaded the first time
// one is drawn, kept while the picture lives, freed once nothing holds it any more. Needs the GL
// context current for every call; Clear() before the context goes.
#pragma once

#include <imgui.h>

#include <map>
#include <memory>

#include "engine/render/Picture.h"

namespace fairground::desktop {

class PictureTextures {
 public:
  PictureTextures() = default;
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  // The texture showing `picture`, made now if it has none yet.
  ImTextureID TextureFor(const std::shared_ptr<const engine::Picture>& picture);
  // Frees the textures of pictures no one holds any more; once a frame.
  void Prune();
  void Clear();

 private:
  struct Entry {
    std::weak_ptr<const engine::Picture> picture;
    unsigned texture = 0;
  };
  std::map<const engine::Picture*, Entry> entries_;
};

}  // namespace fairground::desktop
