// A pulsing outline and glow on an object while the component is enabled: the avatar's detector
// switches it on for the parts of the trees that stand on a build site, so the player sees what
// must be felled before the site takes cash. Enabling appends copies of the three effect
// materials (ReferenceManager) to the renderer; a routine then pulses their outline width and
// glow every `time` seconds; disabling takes the copies out again.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/ContentFields.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace fairground {

class AnimateOutline : public engine::Component {
 public:
  using MaterialPtr = std::shared_ptr<engine::Material>;
  static constexpr const char* kOutlineColor = "_OutlineColor";
  static constexpr const char* kOutlineWidth = "_OutlineWidth";
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kEmissionColor = "_EmissionColor";

  bool useGlow = true;  // kept for content; nothing reads it
  MaterialPtr glowMaterial, outlineFillMaterial, outlineMaskMaterial;
  engine::Color GlowColor{1, 0, 0, 1};
  engine::Color GlowEmissionColor{1, 0, 0, 1};
  float offset = 0, outter = 0, power = 0;  // kept for content; nothing reads them
  float persent = 0.5f;                     // the glow's share of the pulse in its alpha
  bool useOut = true;                       // the pulse writes the materials
  engine::Color outLineColor{1, 0, 0, 1};
  float time = 0.05f;  // seconds per pulse step
  int MaxOutLineWidth = 8;
  float speed = 1;
  // The renderer's materials at slots 1 and 2 (what the pulse writes), and the three copies.
  MaterialPtr glow, g, OutLine, o, OutLineMask, om;
  float innerspeed = 0;
  bool Increse = true;
  int num = 0;

  // The pulse's numbers content tunes (assets/effects.json "outline"; the colours are read
  // beside them).
  static ContentFieldList<AnimateOutline> ContentFields() {
    static constexpr ContentField<AnimateOutline> kFields[] = {
        {"persent", &AnimateOutline::persent},
        {"useOut", &AnimateOutline::useOut},
        {"time", &AnimateOutline::time},
        {"MaxOutLineWidth", &AnimateOutline::MaxOutLineWidth},
        {"speed", &AnimateOutline::speed}};
    return kFields;
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // One step of the pulse: the counter runs 1 … 10 … 0 and the materials follow it.
  void ApplyValue();
  engine::Routine StartAnimationOutLine();

  // The renderers the outline goes on: the object's own, or, for a part drawn by child meshes
  // (a log with its trunk and crown), those of its direct children.
  std::vector<engine::MeshRenderer*> Targets() const;

 private:
  void RemoveCopies();
  bool applied_ = false;
};

}  // namespace fairground
