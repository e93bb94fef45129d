/*
 * Each frame converts the cash box's pivot from canvas units to screen pixels, then to a world
 * point, so the object follows camera and layout changes.
 */
#include "game/player/DummyPositionCheck.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"

namespace fairground {

void DummyPositionCheck::Update() {
  auto* ui = UIManager::Instance();
  auto* refs = ReferenceManager::Instance();
  if (!ui || !ui->cashBox || !refs || !refs->playerCam) return;
  auto* cam = refs->playerCam->GetComponent<engine::Camera>();
  auto* rect = ui->cashBox->GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!cam || !canvas) return;
  const engine::Vec2 screen{static_cast<float>(cam->pixelWidth()),
                            static_cast<float>(cam->pixelHeight())};
  // The box's pivot in screen pixels, as a screen-space canvas puts it.
  engine::Vec2 pivot = rect->Placement(canvas->CanvasSize(screen)).toCanvas.Apply({0, 0});
  pivot = pivot * canvas->ScaleFactor(screen);
  // The offsets of 200 and 50 are added after the canvas scaling, so they are raw pixels; 5 is the
  // distance in front of the camera.
  transform().SetPosition(cam->ScreenToWorldPoint({pivot.x - 200, pivot.y + 50, 5}));
}

}  // namespace fairground
