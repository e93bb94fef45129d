// A camera: the player's view of the park and the maths between world and screen that world
// panels, taps on objects and the joystick's camera-relative moves rely on. Left-handed, Y up,
// looking along its transform's forward (+Z); screen pixels start at the bottom-left.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // The first camera, in the order cameras were enabled, that is active and enabled on an object
  // tagged "MainCamera" in the current engine; null when there is none. O(cameras).
  static Camera* main();

  float fieldOfView = 60;  // vertical, degrees; perspective only
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  Color backgroundColor{0.53f, 0.75f, 0.92f, 1};

  // The size of the surface the camera draws into; set by the front end (window size) or tests.
  // Defaults to the portrait reference resolution. Non-positive sizes are refused.
  void SetViewport(int width, int height);
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  // x, y in pixels from the bottom-left; z is the distance in front of the camera along its
  // forward (negative behind it, where x and y are mirrored). O(depth of the parent chain).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse: the world point at pixel (x, y) and distance z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane at that pixel, away from the camera (along forward when orthographic).
  Ray ScreenPointToRay(Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int width_ = 1080;
  int height_ = 1920;
};

}  // namespace engine
