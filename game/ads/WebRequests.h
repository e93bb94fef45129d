// The game's web GET: the engine's web requests answered on the main thread, and only while the
// component that asked still exists (a scene change drops the answer instead of calling into a
// destroyed object).
#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace fairground {

class WebRequests {
 public:
  // A network error, an error status or a refused address calls onError with the reason;
  // otherwise onSuccess gets the body (text or picture bytes). Called in a later frame.
  static void Get(engine::Component& owner, const std::string& url,
                  std::function<void(const std::string& error)> onError,
                  std::function<void(const std::string& body)> onSuccess);
};

}  // namespace fairground
