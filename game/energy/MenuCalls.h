// Small services the fuel side and the upgrade side of the fuel and upgrade menu share: the
// out-of-cash panel, the rewarded video for cash, the interstitial a pause in play may show,
// sounds, and which establishments pay a utility bill instead of buying fuel.
#pragma once

#include "engine/core/Object.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioSource;
}

namespace fairground::menu {

// HauntedHouse and the food places (PopcornStand to FeddysBistro).
bool IsUtility(PropertyType type);
// The balance as the store holds it.
float StoredBalance();
// Charges `amount` from the stored balance (0 if it would go negative) and refreshes the HUD.
void Charge(float amount);
// Hides the fuel and upgrade menu (every establishment's menu flag goes at the next frame) and
// shows the out-of-cash panel with the video's reward; reports "RV_OutOfCash_Seen".
void OpenOutOfCashPanel();
// A rewarded video whose reward is cash (the game manager's reward flow).
void ShowAdForCashBox();
// A rewarded video is loaded now.
bool RewardedAdLoaded();
// The video's cash reward at the current park level.
float RewardCash();
// A pause in play: with the interstitial countdown at 80 s or less, an interstitial now and the
// countdown pushed back.
void InterstitialIfDue();
// Clears every establishment's menu flag after `seconds` (the game manager's routine).
void ResetPanelVariables(float seconds);
void Play(const engine::Ref<engine::AudioSource>& sound);
void Report(const std::string& event);

}  // namespace fairground::menu
