/*
 * Stores the new string before telling the registry, so a listener that reads text() sees the new
 * value.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (gameObject().isPartOfTemplate()) return;
  if (auto* registry = engine().FindSystem<UiRegistry>()) registry->NotifyTextChanged(*this);
}

}  // namespace engine
