// What the back key does (Escape on desktop, the phone's back button): in the park it opens the
// quit menu, or closes it when it is open; on the main menu it leaves the options, or quits.
#pragma once

namespace engine {
class Engine;
}

namespace fairground {

// False when the loaded scene has no menu to answer it.
bool PressBack(engine::Engine& engine);

}  // namespace fairground
