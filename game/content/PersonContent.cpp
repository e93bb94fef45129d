/*
 * Builds a person as a tree of joint objects under a given root, with lengths taken from the
 * look's build and colours from the look itself. The constructor picks the build; Build then makes
 * the joints parent first, from the hips outwards, because a joint needs its parent to exist. Each
 * joint enters itself in the rig component as it is made, so the rig has to be added to the root
 * before the first of them.
 */
#include "game/content/PersonContent.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ContentValues.h"
#include "game/content/ParkTemplates.h"
#include "game/people/CharacterRig.h"

namespace fairground {

namespace {

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

class PersonBuilder {
 public:
  PersonBuilder(engine::Engine& engine, GameObject& root, const json& look, const json& people,
                ParkPalette& palette)
      : engine_(engine), root_(root), look_(look), palette_(palette), name_(root.name()) {
    // Field and Fail read look_ and name_, which are already set when this body runs, so an error
    // here can name the look.
    const std::string build = Field(look, "build").get<std::string>();
    const json& builds = Field(people, "builds");
    if (!builds.contains(build)) Fail("unknown build '" + build + "'");
    b_ = &builds.at(build);
  }

  CharacterRig& Build() {
    auto& rig = root_.AddComponent<CharacterRig>();
    // Joint writes through rig_, so this has to be set before the first joint is made.
    rig_ = &rig;
    // The rig gets the same thigh and shin lengths that the legs below are built from; the two
    // have to stay in step.
    rig.build = {F("thigh"), F("shin")};
    rig.walkStride = F("walkStride");
    rig.runStride = F("runStride");
    const engine::Color skin = Paint("skin"), shirt = Paint("shirt"), trousers = Paint("trousers");

    // At rest the legs end at hipHeight - thigh - shin above the root, so the feet meet the root's
    // origin only when a build's hipHeight equals thigh plus shin.
    const float hipY = F("hipHeight"), torso = F("torso"), head = F("head");
    GameObject& hips = Joint(CharacterJoint::Hips, "Hips", root_, {0, hipY, 0});
    // The torso shares the hips' origin but is a joint of its own: turning it carries the head and
    // arms along and leaves the legs, which hang from the hips.
    GameObject& chest = Joint(CharacterJoint::Torso, "Torso", hips, {});
    Limb(chest, {F("torsoWidth"), torso, F("torsoDepth")}, +1, shirt, true);
    GameObject& headJoint = Joint(CharacterJoint::Head, "Head", chest, {0, torso, 0});
    const float neck = F("neck");
    // The head sits on the neck; a dark band across its front shows which way it faces.
    Box(headJoint, "Face", {0, neck + head / 2, 0}, {head * 0.86f, head, head * 0.9f}, skin);
    // The face is head * 0.9 deep, so z = head * 0.45 is its front surface; the 0.02 deep band
    // straddles it and stands out by 0.01.
    Box(headJoint, "Eyes", {0, neck + head * 0.58f, head * 0.45f}, {head * 0.6f, head * 0.1f, 0.02f},
        {0.12f, 0.1f, 0.1f, 1});
    Top(headJoint, neck, head);

    const float shoulderX = F("shoulderHalfWidth"), shoulderY = torso - F("armWidth") * 0.6f;
    const float arm = F("upperArm"), fore = F("forearm"), armW = F("armWidth");
    for (int side = 0; side < 2; ++side) {
      const float sx = side == 0 ? -1.0f : 1.0f;
      const char* s = side == 0 ? " Left" : " Right";
      GameObject& upper =
          Joint(side == 0 ? CharacterJoint::ArmLeft : CharacterJoint::ArmRight,
                std::string("Arm") + s, chest, {sx * shoulderX, shoulderY, 0});
      Limb(upper, {armW, arm, armW}, -1, shirt, false);
      // The elbow lies at the lower end of the upper arm, in the upper arm's own space, so the
      // forearm follows when the upper arm turns.
      GameObject& lower =
          Joint(side == 0 ? CharacterJoint::ForearmLeft : CharacterJoint::ForearmRight,
                std::string("Forearm") + s, upper, {0, -arm, 0});
      Limb(lower, {armW * 0.9f, fore, armW * 0.9f}, -1, skin, false);
    }
    const float hipX = F("hipHalfWidth"), thigh = F("thigh"), shin = F("shin"), legW = F("legWidth");
    for (int side = 0; side < 2; ++side) {
      const float sx = side == 0 ? -1.0f : 1.0f;
      const char* s = side == 0 ? " Left" : " Right";
      GameObject& upper = Joint(side == 0 ? CharacterJoint::LegLeft : CharacterJoint::LegRight,
                                std::string("Leg") + s, hips, {sx * hipX, 0, 0});
      Limb(upper, {legW, thigh, legW}, -1, trousers, false);
      GameObject& lower = Joint(side == 0 ? CharacterJoint::ShinLeft : CharacterJoint::ShinRight,
                                std::string("Shin") + s, upper, {0, -thigh, 0});
      Limb(lower, {legW * 0.92f, shin, legW * 0.92f}, -1, trousers, false);
    }
    // Comes last, when the joints and their rest positions are all recorded in the rig.
    rig.Apply({});
    return rig;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error("person look '" + look_.value("name", name_) + "': " + why);
  }
  const json& Field(const json& j, const char* key) const {
    if (!j.is_object() || !j.contains(key)) Fail(std::string("'") + key + "' is missing");
    return j.at(key);
  }
  // Reads from the chosen build, not from the look; whole numbers pass too and are converted.
  float F(const char* key) const {
    const json& v = Field(*b_, key);
    if (!v.is_number()) Fail(std::string("'") + key + "' is not a number");
    return v.get<float>();
  }
  engine::Color Paint(const char* key) const { return JsonColor(Field(look_, key)); }

  // Puts the joint at `at` in its parent's space and stores the same value as its rest position,
  // both under the enum value as index.
  GameObject& Joint(CharacterJoint j, const std::string& part, GameObject& parent, Vec3 at) {
    GameObject& o = engine_.CreateObject(name_ + " " + part, &parent);
    o.transform().SetLocalPosition(at);
    rig_->joints[static_cast<std::size_t>(j)] = &o;
    rig_->restPositions[static_cast<std::size_t>(j)] = at;
    return o;
  }

  // The limb of a joint: the person model stretched over `size`, going up (+1) or hanging
  // down (-1) from the joint.
  void Limb(GameObject& joint, Vec3 size, float direction, engine::Color color, bool shadow) {
    auto& r = joint.AddComponent<engine::MeshRenderer>(kPersonMesh, palette_(color));
    // The renderer sits on the joint itself, so the limb turns about its end: a size.y of 0.4 with
    // direction -1 gives a centre at -0.2 and a span from -0.4 to 0.
    r.SetLocalBounds({{0, direction * size.y / 2, 0}, size * 0.5f});
    r.castShadows = shadow;
  }

  // Unlike a limb, a box is a child object that the rig does not know, so it moves only with its
  // parent; its offset lies in the bounds, not in the transform.
  GameObject& Box(GameObject& parent, const std::string& part, Vec3 center, Vec3 size,
                  engine::Color color) {
    GameObject& o = engine_.CreateObject(name_ + " " + part, &parent);
    auto& r = o.AddComponent<engine::MeshRenderer>(kPersonMesh, palette_(color));
    r.SetLocalBounds({center, size * 0.5f});
    r.castShadows = false;
    return o;
  }

  void Top(GameObject& head, float neck, float h) {
    const std::string top = Field(look_, "top").get<std::string>();
    // Leaves before topColor is read, so a look without a top need not have that field.
    if (top == "none") return;
    const engine::Color c = Paint("topColor");
    const float crown = neck + h;
    if (top == "hat") {
      Box(head, "Hat Brim", {0, crown - h * 0.05f, 0}, {h * 1.5f, h * 0.08f, h * 1.5f}, c);
      // Spans crown - 0.025h to crown + 0.425h, while the brim ends at crown - 0.01h, so the two
      // overlap and no gap shows.
      Box(head, "Hat Crown", {0, crown + h * 0.2f, 0}, {h * 0.85f, h * 0.45f, h * 0.85f}, c);
    } else if (top == "cap") {
      Box(head, "Cap Crown", {0, crown, 0}, {h * 0.92f, h * 0.25f, h * 0.96f}, c);
      // Reaches from 0.35h to 0.75h in z, which is 0.3h beyond the front of the face at 0.45h.
      Box(head, "Cap Visor", {0, crown - h * 0.08f, h * 0.55f}, {h * 0.8f, h * 0.06f, h * 0.4f}, c);
    } else if (top == "hair" || top == "bun") {
      // Wider than the face but ending at z = 0.38h, short of the face's front at 0.45h, so the
      // face stays uncovered.
      Box(head, "Hair", {0, crown - h * 0.3f, -h * 0.06f}, {h * 0.94f, h * 0.72f, h * 0.88f}, c);
      if (top == "bun")
        Box(head, "Hair Bun", {0, crown + h * 0.05f, -h * 0.45f}, {h * 0.4f, h * 0.4f, h * 0.4f},
            c);
    } else {
      Fail("unknown top '" + top + "'");
    }
  }

  engine::Engine& engine_;
  GameObject& root_;
  const json& look_;
  ParkPalette& palette_;
  std::string name_;
  // Points into the people document passed to the constructor, which must outlive the builder.
  const json* b_ = nullptr;
  CharacterRig* rig_ = nullptr;
};

}  // namespace

CharacterRig& BuildPerson(engine::Engine& engine, engine::GameObject& root, const json& look,
                          const json& people, ParkPalette& palette) {
  return PersonBuilder(engine, root, look, people, palette).Build();
}

}  // namespace fairground
