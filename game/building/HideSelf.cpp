#include "game/building/HideSelf.h"

#include "engine/core/GameObject.h"

namespace fairground {

void HideSelf::OnEnable() {
  // Switched on again while it waits: the time starts over.
  StopAllCoroutines();
  StartCoroutine(HideAfterWait());
}

engine::Routine HideSelf::HideAfterWait() {
  co_await engine::Wait(waitingTimeToHide);
  gameObject().SetActive(false);
}

}  // namespace fairground
