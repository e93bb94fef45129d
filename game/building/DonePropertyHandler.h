// A built establishment: the ride, stand, cart or bistro that stands on a paid build site. The
// game manager keeps the list of all of them; their production and counters come with the
// building code.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class DonePropertyHandler : public engine::Component {
 public:
};

}  // namespace fairground
