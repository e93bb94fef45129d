// Switches a material between see-through and solid drawing: what the scenery that hides the
// avatar from the camera goes through while it fades (ObjectFade) and when it comes back.
#pragma once

#include <string_view>

namespace engine {
class Material;
}

namespace fairground {

class MaterialObjectFade {
 public:
  // Blend factors as the materials store them ("_SrcBlend", "_DstBlend").
  static constexpr int kBlendZero = 0, kBlendOne = 1, kBlendSrcAlpha = 5,
                       kBlendOneMinusSrcAlpha = 10;
  static constexpr std::string_view kSrcBlend = "_SrcBlend", kDstBlend = "_DstBlend",
                                    kZWrite = "_ZWrite";
  static constexpr std::string_view kAlphaTest = "_ALPHATEST_ON", kAlphaBlend = "_ALPHABLEND_ON",
                                    kAlphaPremultiply = "_ALPHAPREMULTIPLY_ON";
  // The shader's own queue.
  static constexpr int kShaderQueue = -1;

  // Alpha-blended over what is behind, without writing depth, in the transparent queue.
  static void MakeFade(engine::Material& material);
  // Back to solid: no blending, depth written, the shader's own queue.
  static void MakeOpaque(engine::Material& material);
};

}  // namespace fairground
