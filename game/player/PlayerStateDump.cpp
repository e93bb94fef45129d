/*
 * Copies the live state of the avatar, camera and two UI elements into the dump object, one
 * top-level key each. WriteState looks up each source afresh, and Avatar adds what the avatar's
 * components can tell. A source that is missing at that moment leaves its key out instead of
 * writing null, so a reader has to test for a key before using it.
 */
#include "game/player/PlayerStateDump.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/player/ActiveAvatar.h"
#include "game/player/BasicBehaviour.h"
#include "game/player/MoveBehaviour.h"

namespace fairground {

namespace {

nlohmann::json Avatar(engine::GameObject& avatar) {
  nlohmann::json a;
  a["name"] = avatar.name();
  a["position"] = DumpPosition(avatar);
  a["yaw"] = RoundForDump(avatar.transform().eulerAngles().y);
  // Each component is optional: an avatar without one still gets its name, position and yaw, only
  // without that component's keys.
  if (auto* move = avatar.GetComponent<MoveBehaviour>()) {
    a["playerMoving"] = move->playerMoving;
    a["runSpeed"] = move->runSpeed;
  }
  if (auto* basic = avatar.GetComponent<BasicBehaviour>()) a["stopPlayer"] = basic->stopPlayer;
  if (auto* anim = avatar.GetComponent<engine::Animator>()) {
    a["animation"] = {{"state", std::string(anim->currentStateName())},
                      {"Speed", RoundForDump(anim->GetFloat("Speed"))},
                      {"takeAxe", anim->GetBool("takeAxe")},
                      {"hitNow", anim->GetBool("hitNow")}};
  }
  return a;
}

}  // namespace

void PlayerStateDump::WriteState(engine::Engine&, nlohmann::json& dump) const {
  if (engine::GameObject* avatar = ActiveAvatar()) dump["avatar"] = Avatar(*avatar);
  if (auto* refs = ReferenceManager::Instance(); refs && refs->playerCam)
    dump["camera"] = {{"position", DumpPosition(*refs->playerCam)},
                      {"yaw", RoundForDump(refs->playerCam->transform().eulerAngles().y)}};
  // A fill of 0 can mean an empty bar or a missing fill image, since only a missing canvas drops
  // the whole entry.
  if (auto* ui = UIManager::Instance()) {
    if (ui->progressCanvas)
      dump["progressBar"] = {{"active", ui->progressCanvas->activeInHierarchy()},
                             {"fill", ui->fillBar ? RoundForDump(ui->fillBar->fillAmount()) : 0.0}};
    if (ui->outOfCash) dump["outOfCashPanel"] = ui->outOfCash->activeInHierarchy();
  }
}

}  // namespace fairground
