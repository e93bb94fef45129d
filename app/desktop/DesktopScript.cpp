/*
 * Parses runner script text, then feeds its lines to the running game as game time reaches them.
 * Parse builds the script, and refuses all of it over one line the window does not play. Advance,
 * called with a rising time, moves next_ through the lines and deals with waits itself, while
 * Apply carries out the other actions on the scene's objects and services.
 */
#include "app/desktop/DesktopScript.h"

#include <array>
#include <string_view>

#include "app/headless/SimAvatar.h"
#include "app/headless/SimValues.h"
#include "engine/core/Engine.h"
#include "engine/input/InputAxes.h"
#include "engine/log/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/PointerRouter.h"
#include "game/ads/HouseAdServerData.h"
#include "game/core/EconomyManager.h"

namespace fairground::desktop {

namespace {

// The window's own input sets the joystick every frame, so a script does not hold it.
constexpr std::array<std::string_view, 7> kWindowActions = {"wait", "set-pref", "cash", "goto",
                                                            "press", "ad",   "house-ad"};

}  // namespace

std::variant<DesktopScript, std::string> DesktopScript::Parse(const std::string& text) {
  auto parsed = sim::ParseScript(text);
  if (const auto* error = std::get_if<sim::ScriptError>(&parsed))
    return "line " + std::to_string(error->line) + ": " + error->reason;
  sim::Script script = std::get<sim::Script>(std::move(parsed));
  for (const sim::ScriptLine& l : script) {
    bool known = false;
    for (std::string_view a : kWindowActions) known = known || l.action == a;
    // house-ad is a known action in its other forms, so its `wait` form has to be turned away by
    // its argument.
    if (!known || (l.action == "house-ad" && l.args[0] == "wait"))
      return "line " + std::to_string(l.number) + ": the window does not play '" + l.action +
             "' (it plays wait, set-pref, cash, goto, press, ad, house-ad show|hide|click)";
  }
  return DesktopScript(std::move(script));
}

void DesktopScript::Advance(engine::Engine& engine, double now) {
  // The first call marks the start, so waits count from then and not from time 0.
  if (!readyAt_) readyAt_ = now;
  while (next_ < script_.size() && now >= *readyAt_) {
    // next_ moves on before the line acts, so a line that is skipped is not tried again.
    const sim::ScriptLine& line = script_[next_++];
    if (line.action == "wait") {
      // Counted from this call's `now`: a wait of 1 reached at 2.02 holds the lines after it until
      // the first call at 3.02 or later.
      readyAt_ = now + *sim::ParseSeconds(line.args[0]);
      continue;
    }
    Apply(engine, line);
  }
}

// Parsed values are dereferenced without a test, so this relies on sim::ParseScript having refused
// bad numbers and missing arguments back in Parse.
void DesktopScript::Apply(engine::Engine& engine, const sim::ScriptLine& l) {
  const auto& a = l.args;
  auto skip = [&](const std::string& why) {
    engine::Log::Warning("script line " + std::to_string(l.number) + " (" + l.action + "): " + why);
  };
  auto& services = engine.GetSystem<engine::PlatformServices>();
  if (l.action == "set-pref") {
    auto& p = engine.prefs();
    if (a[1] == "int") p.SetInt(a[0], *sim::ParseInt(a[2]));
    if (a[1] == "float") p.SetFloat(a[0], *sim::ParseFloat(a[2]));
    if (a[1] == "string") p.SetString(a[0], a[2]);
  } else if (l.action == "cash") {
    auto* economy = EconomyManager::Instance();
    if (!economy) return skip("no economy in the scene");
    economy->UpdateEconomyValues(
        static_cast<float>(*sim::ParseNumberIn(a[0], 0, EconomyManager::kMaxBalance)));
    economy->CalculateCashValueToShow();
  } else if (l.action == "goto") {
    engine::GameObject* target = sim::FindNamed(engine, a[0]);
    if (!target) return skip("no scene object named '" + a[0] + "'");
    // Clears the axes before the avatar is placed, so a direction set earlier in the frame is not
    // still standing when it arrives.
    engine.GetSystem<engine::InputAxes>().SetAxes({});
    if (!sim::PlaceAvatar(sim::StandPoint(*target))) skip("no avatar in the scene");
  } else if (l.action == "press") {
    engine::GameObject* button = sim::FindNamed(engine, a[0]);
    if (!button) return skip("no scene object named '" + a[0] + "'");
    if (!engine::PointerRouter::ClickButton(*button)) skip("'" + a[0] + "' cannot be pressed now");
  } else if (l.action == "ad") {
    auto* ads = services.simulatedAds();
    if (!ads) return skip("no simulated ad network");
    if (a.size() == 1) {
      ads->settings().automatic = a[0] == "auto";
      return;
    }
    const engine::AdFormat format = *sim::ParseAdFormatName(a[0]);
    bool done = false;
    if (a[1] == "load-ok") done = ads->ResolveLoad(format, true);
    if (a[1] == "load-fail") done = ads->ResolveLoad(format, false);
    // The format is compared before Earn or Close is called, so a line naming one format leaves an
    // advert of another format on screen alone.
    if (a[1] == "earn") done = ads->showing() && ads->showingFormat() == format && ads->Earn();
    if (a[1] == "close") done = ads->showing() && ads->showingFormat() == format && ads->Close();
    if (!done) skip("nothing to answer");
  } else if (l.action == "house-ad") {
    auto* houseAds = HouseAdServerData::Instance();
    if (!houseAds) return skip("no house adverts in the scene");
    if (a[0] == "show") houseAds->ShowInHouseAd();
    if (a[0] == "hide") houseAds->HideHouseAd();
    if (a[0] == "click") houseAds->ClickADBtn();
  }
}

}  // namespace fairground::desktop
