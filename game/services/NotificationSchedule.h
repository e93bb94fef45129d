// Registers the game's notification channel and schedules a local notification.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/services/Notifications.h"

namespace fairground {

class NotificationSchedule : public engine::Component {
 public:
  static engine::NotificationChannel DefaultChannel();

  void ScheduleNotification(const std::string& title, const std::string& massage, int badge,
                            int hoursToFire, const std::string& data);
  // The value is added as days, as the game has always done.
  void Schedule_Notification(const std::string& title, const std::string& massage, int badge,
                             int hoursToFire, const std::string& data);
};

}  // namespace fairground
