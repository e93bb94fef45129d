// The park's decorations from assets/park/layout.json: the three decoration groups along the
// avenues (GameManager.decorObjects), the park gate at the entrance (ReferenceManager.mainGate)
// with the wall sites it opens, the decoration cost panel template and each kind's low-poly
// look. The costs come from assets/economy/decorations.json.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;
class ParkPalette;

// Builds under `park`; every object goes into `named` (names are save keys: unique, stable).
void BuildDecorationContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named,
                            ParkPalette& palette, engine::GameObject& park);

}  // namespace fairground
