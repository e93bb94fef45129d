#include "game/ui/MaterialObjectFade.h"

#include "engine/render/Material.h"

namespace fairground {

namespace {

// What tells see-through drawing from solid: the render-type tag, the blend factors, depth writes,
// the alpha-blend keyword (alpha test and premultiply stay off either way) and the queue.
struct Drawing {
  const char* renderType;
  int srcBlend, dstBlend, zWrite;
  bool alphaBlend;
  int renderQueue;
};

void Apply(engine::Material& m, const Drawing& d) {
  using M = MaterialObjectFade;
  m.SetOverrideTag("RenderType", d.renderType);
  m.SetFloat(M::kSrcBlend, static_cast<float>(d.srcBlend));
  m.SetFloat(M::kDstBlend, static_cast<float>(d.dstBlend));
  m.SetFloat(M::kZWrite, static_cast<float>(d.zWrite));
  m.DisableKeyword(M::kAlphaTest);
  if (d.alphaBlend)
    m.EnableKeyword(M::kAlphaBlend);
  else
    m.DisableKeyword(M::kAlphaBlend);
  m.DisableKeyword(M::kAlphaPremultiply);
  m.SetRenderQueue(d.renderQueue);
}

}  // namespace

void MaterialObjectFade::MakeFade(engine::Material& m) {
  Apply(m, {"Transparent", kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 0, true,
            engine::Material::kTransparentQueue});
}

void MaterialObjectFade::MakeOpaque(engine::Material& m) {
  Apply(m, {"", kBlendOne, kBlendZero, 1, false, kShaderQueue});
}

}  // namespace fairground
