// The avatar the player steers, found one way everywhere (the game's components, the state dump,
// the runner): the one the game manager chose and showed, or before that the object switched on
// with the "Player" tag. Null while none plays (the first 2.5 s of a park).
#pragma once

namespace engine {
class GameObject;
}

namespace fairground {

engine::GameObject* ActiveAvatar();

}  // namespace fairground
