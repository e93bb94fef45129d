/*
 * Adds the user's settings and the state of whichever menu the current scene holds to the JSON
 * dump. The settings are written in either case; after that a TweenMainMenu is looked for first,
 * and a TweenGame only when there is none, so one call writes at most one of the two menus. Both
 * branches describe their objects through the same helper, which keeps the entries alike.
 */
#include "game/ui/MenuStateDump.h"

#include <initializer_list>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/services/GameSettings.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/TweenGame.h"
#include "game/ui/TweenMainMenu.h"

namespace fairground {

namespace {

using Obj = engine::Ref<engine::GameObject>;

// {name: {"shown", "scale": [x, y, z]}} for each object that is set.
nlohmann::json Objects(std::initializer_list<std::pair<const char*, const Obj*>> list) {
  // Starting from an explicit object makes a list with nothing set come out as {} instead of null.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [role, ref] : list) {
    // The list holds pointers to the menu's own references, so an unset one shows up here as null
    // and its key is left out.
    const engine::GameObject* o = ref->get();
    if (!o) continue;
    const engine::Vec3 s = o->transform().localScale();
    // The key is the role given in the list, while "name" is the object's own name. "shown" also
    // takes the ancestors into account: an active button under a switched-off panel gives false.
    // The three scale numbers become a JSON array.
    out[role] = {{"name", o->name()},
                 {"shown", o->activeInHierarchy()},
                 {"scale", {RoundForDump(s.x), RoundForDump(s.y), RoundForDump(s.z)}}};
  }
  return out;
}

}  // namespace

void MenuStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  dump["settings"] = {{"volume", RoundForDump(settings::Volume(engine))},
                      {"vibration", settings::Vibration(engine)}};
  if (auto* m = engine.FindObjectOfType<TweenMainMenu>(true)) {
    nlohmann::json menu = {{"kind", "main"},
                           {"options", m->showingOptions()},
                           {"objects", Objects({{"PlayButton", &m->PlayButton},
                                                {"OptionsButton", &m->OptionsButton},
                                                {"QuitButton", &m->QuitButton},
                                                {"volumeSlider", &m->volumeSlider},
                                                {"vibrToggle", &m->vibrToggle},
                                                {"backButton", &m->backButton},
                                                {"BackPanel", &m->BackPanel},
                                                {"playObjects", &m->playObjects},
                                                {"optionsObjects", &m->optionsObjects}})}};
    // The loading screen is optional: without a MainMenuManager there is no "loading" key. With
    // one, an unset panel counts as not shown and an unset bar as a fill of 0.
    if (auto* l = engine.FindObjectOfType<MainMenuManager>(true))
      menu["loading"] = {{"shown", l->LoadingPanel && l->LoadingPanel->activeInHierarchy()},
                         {"loadNow", l->loadNow},
                         {"fill", RoundForDump(l->loadingFill ? l->loadingFill->fillAmount() : 0)}};
    // The fuel menu's fields share the name; in this scene they only say it is closed.
    dump["menu"].update(menu);
  } else if (auto* g = engine.FindObjectOfType<TweenGame>(true)) {
    // Unlike "menu", this entry is assigned whole, so anything already under "quitMenu" is
    // replaced.
    dump["quitMenu"] = {{"open", g->isOpen()},
                        {"leaving", g->isLeaving()},
                        {"objects", Objects({{"yesOrNoPanel", &g->yesOrNoPanel},
                                             {"yesBtn", &g->yesBtn},
                                             {"noBtn", &g->noBtn},
                                             {"quitBtn", &g->quitBtn},
                                             {"gameText", &g->gameText}})}};
  }
}

}  // namespace fairground
