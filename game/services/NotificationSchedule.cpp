/*
 * Turns a title, text, badge and delay into a local notification and hands it to the platform's
 * notification service. Both scheduling methods do the same, the first simply passing its
 * arguments to the second.
 */
#include "game/services/NotificationSchedule.h"

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace fairground {

engine::NotificationChannel NotificationSchedule::DefaultChannel() {
  engine::NotificationChannel c;
  // Has to stay equal to the id passed to Send, or the notification would name a channel that was
  // not registered here.
  c.id = "channel_id";
  c.name = "Default Channel";
  c.description = "Generic notifications";
  c.importance = 4;
  c.canBypassDnd = false;
  c.canShowBadge = true;
  c.enableLights = true;
  c.enableVibration = true;
  c.lockScreenVisibility = 1;
  return c;
}

void NotificationSchedule::ScheduleNotification(const std::string& title,
                                                const std::string& massage, int badge,
                                                int hoursToFire, const std::string& data) {
  Schedule_Notification(title, massage, badge, hoursToFire, data);
}

void NotificationSchedule::Schedule_Notification(const std::string& title,
                                                 const std::string& massage, int badge,
                                                 int hoursToFire, const std::string& data) {
  auto& service = engine().GetSystem<engine::PlatformServices>().notifications();
  // Registered on every call, ahead of the send, so no separate setup step is needed.
  service.RegisterChannel(DefaultChannel());
  engine::Notification n;
  n.title = title;
  n.text = massage;
  n.number = badge;
  n.intentData = data;
  // A value of 2 fires 48 hours from now, and 0 gives the current time.
  n.fireTime = engine().wallClock().Now() + std::chrono::hours(24) * hoursToFire;
  service.Send(n, "channel_id");
}

}  // namespace fairground
