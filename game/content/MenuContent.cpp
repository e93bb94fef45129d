/*
 * Builds the main menu scene and the park's quit menu. In both, BuildCanvases first turns a
 * section of the menu description into named widgets; the code then adds the menu components,
 * points their fields at those widgets and binds buttons to operations by name. The main menu also
 * gets the sound player with its clips. Every widget name used here has to match one in the menu
 * description.
 */
#include "game/content/MenuContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/content/ContentValues.h"
#include "game/content/GameAssets.h"
#include "game/ui/AudioManager.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/TweenGame.h"
#include "game/ui/TweenMainMenu.h"

namespace fairground {

namespace {

// The operation is a plain string that the target component has to recognise, so the compiler
// won't catch a misspelling. An object without a Button stops the build here.
void Bind(NamedObjects& named, const std::string& button, engine::Component& target,
          const char* operation) {
  auto* b = NamedObject(named, button).GetComponent<engine::Button>();
  if (!b) throw std::runtime_error("menu: '" + button + "' is not a button");
  b->AddOperationListener(target, operation);
}

}  // namespace

void BuildMainMenuContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  // This has to come first: it puts the widgets into `named`, where the lookups below find them.
  BuildCanvases(engine, assets.menu.at("mainMenu"), named);

  auto& menus = engine.CreateObject("Main Menu Manager");
  auto& tween = menus.AddComponent<TweenMainMenu>();
  tween.PlayButton = &NamedObject(named, "Play Button");
  tween.OptionsButton = &NamedObject(named, "Options Button");
  tween.QuitButton = &NamedObject(named, "Quit Button");
  tween.volumeSlider = &NamedObject(named, "Volume Slider");
  tween.vibrToggle = &NamedObject(named, "Vibration Toggle");
  tween.backButton = &NamedObject(named, "Back Button");
  tween.BackPanel = &NamedObject(named, "Back Panel");
  tween.playObjects = &NamedObject(named, "Play Objects");
  tween.optionsObjects = &NamedObject(named, "Options Objects");
  Bind(named, "Play Button", tween, "Play");
  Bind(named, "Options Button", tween, "Options");
  Bind(named, "Quit Button", tween, "Quit");
  Bind(named, "Back Button", tween, "Back");

  auto& loading = menus.AddComponent<MainMenuManager>();
  loading.LoadingPanel = &NamedObject(named, "Loading Panel");
  loading.loadingFill = NamedObject(named, "Loading Fill").GetComponent<engine::Image>();

  // OptionsMenu lives on the "Options Objects" group itself, the same object the tween holds as
  // optionsObjects, rather than on the manager object.
  auto& options = NamedObject(named, "Options Objects").AddComponent<OptionsMenu>();
  options.volume = NamedObject(named, "Volume Slider").GetComponent<engine::Slider>();
  options.volumeFill = NamedObject(named, "Volume Fill").GetComponent<engine::Image>();
  options.volumeKnob = &NamedObject(named, "Volume Knob");
  options.vibration = NamedObject(named, "Vibration Toggle").GetComponent<engine::Toggle>();
  options.vibrationMark = &NamedObject(named, "Vibration Mark");

  // The shared sound player goes on into the park with the loader.
  auto& audio = engine.CreateObject("Audio Manager");
  // The source is there for clips played on demand, so it must stay silent when the scene wakes.
  audio.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
  audio.AddComponent<Loader>();
  auto& player = audio.AddComponent<AudioManager>();
  // Clips are looked up by their names in the sound bank, which differ from the field names:
  // stackSound, for one, is "Cash Pick-up".
  player.unitBuildSound = assets.sounds.Clip("Ride Creation");
  player.stackSound = assets.sounds.Clip("Cash Pick-up");
  player.unStackSound = assets.sounds.Clip("Cash Collect");
  player.barrelWoodSound = assets.sounds.Clip("Cutting");
  named["Main Menu Manager"] = &menus;
  named["Audio Manager"] = &audio;
}

// `named` is shared with the park's other builders, so the quit menu's widget names must not clash
// with theirs.
void BuildGameMenuContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  BuildCanvases(engine, assets.menu.at("gameMenu"), named);
  // The component sits on the quit menu's canvas object, while the panel it controls is a separate
  // object.
  auto& quit = NamedObject(named, "Quit Menu Canvas").AddComponent<TweenGame>();
  quit.yesOrNoPanel = &NamedObject(named, "Quit Panel");
  quit.yesBtn = &NamedObject(named, "Quit Yes Button");
  quit.noBtn = &NamedObject(named, "Quit No Button");
  quit.quitBtn = &NamedObject(named, "Quit Game Button");
  quit.gameText = &NamedObject(named, "Quit Panel Text");
  Bind(named, "Quit Game Button", quit, "QuitButton");
  Bind(named, "Quit Yes Button", quit, "YesButton");
  Bind(named, "Quit No Button", quit, "NoButton");
}

}  // namespace fairground
