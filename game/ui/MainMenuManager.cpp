/*
 * Runs the wait between the main menu and the park. LoadScene shows the panel, empties the bar and
 * starts two independent things: a coroutine that loads the scene after a random wait, and the
 * loadNow flag that lets Update fill the bar. The bar therefore measures time, not loading
 * progress. Loader separately keeps one object hierarchy alive across scene loads.
 */
#include "game/ui/MainMenuManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace fairground {

void MainMenuManager::LoadScene() {
  if (LoadingPanel) LoadingPanel->SetActive(true);
  if (loadingFill) loadingFill->SetFillAmount(0);
  loadNow = true;
  StartCoroutine(LoadAfterWait(engine().random().Range(kMinWait, kMaxWait)));
}

engine::Routine MainMenuManager::LoadAfterWait(float seconds) {
  co_await engine::Wait(seconds);
  engine().LoadScene(kGameBuildIndex);
}

void MainMenuManager::Update() {
  // The image keeps the fill at 1 once the 3 s are up.
  if (loadNow && loadingFill)
    loadingFill->SetFillAmount(loadingFill->fillAmount() +
                               engine().clock().deltaTime() / kFillSeconds);
}

bool MainMenuManager::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<MainMenuManager> ops[] = {
      {"LoadScene", &MainMenuManager::LoadScene}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

void Loader::Awake() {
  // The newcomer is the one that goes: it finds the earlier Loader and destroys its own object,
  // returning before it can be marked as kept.
  for (Loader* other : engine().FindObjectsOfType<Loader>(true))
    if (other != this) {
      engine().Destroy(gameObject());
      return;
    }
  // The topmost ancestor is marked, so the whole hierarchy around this object is kept, not just
  // the object itself.
  engine::GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  engine().DontDestroyOnLoad(*root);
}

}  // namespace fairground
