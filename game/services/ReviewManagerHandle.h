// Asks the platform's in-app review service for its rating dialog after a level-up. Only an
// Android device has one; elsewhere a request does nothing. AndroidReviewManager is the
// stand-alone variant that skips the platform test.
#pragma once

#include "engine/core/Singleton.h"

namespace fairground {

engine::Routine RunReviewFlow(engine::Component& owner);

class ReviewManagerHandle : public engine::Singleton<ReviewManagerHandle> {
 public:
  void ReviewRequest();
  int requestsStarted = 0;
};

class AndroidReviewManager : public engine::Component {
 public:
  void ReviewRequest();
  int requestsStarted = 0;
};

}  // namespace fairground
