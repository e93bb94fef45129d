// What each stage of the level unlocking switches on of the decorations. The level unlocking
// (GameManager's UnlockedBases) calls this once per stage it applies, stage 0 to its level:
//   stage 0: decoration group 0 and the park gate (ReferenceManager.mainGate), its
//            DecorationPropertyHandler and its box trigger;
//   stage 1: groups 0 to 1;  stages 2 and 4: groups 0 to 2;
//   stage 3: groups 0 to 2, and the gate's wall sites (GateBuildDone::ActivateWallBasePath).
#pragma once

namespace fairground {

class GameManager;

void UnlockDecorationStage(GameManager& gm, int stage);

}  // namespace fairground
