#include "game/ui/MaterialObjectFade.h"

#include "engine/render/Material.h"

namespace fairground {

void MaterialObjectFade::MakeFade(engine::Material& m) {
  m.SetOverrideTag("RenderType", "Transparent");
  m.SetFloat(kSrcBlend, kBlendSrcAlpha);
  m.SetFloat(kDstBlend, kBlendOneMinusSrcAlpha);
  m.SetFloat(kZWrite, 0);
  m.DisableKeyword(kAlphaTest);
  m.EnableKeyword(kAlphaBlend);
  m.DisableKeyword(kAlphaPremultiply);
  m.SetRenderQueue(engine::Material::kTransparentQueue);
}

void MaterialObjectFade::MakeOpaque(engine::Material& m) {
  m.SetOverrideTag("RenderType", "");
  m.SetFloat(kSrcBlend, kBlendOne);
  m.SetFloat(kDstBlend, kBlendZero);
  m.SetFloat(kZWrite, 1);
  m.DisableKeyword(kAlphaTest);
  m.DisableKeyword(kAlphaBlend);
  m.DisableKeyword(kAlphaPremultiply);
  m.SetRenderQueue(kShaderQueue);
}

}  // namespace fairground
