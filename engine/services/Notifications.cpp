#include "engine/services/Notifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"

namespace engine {

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = channel;  // registering an id again updates it
  else
    channels_.push_back(channel);
  Save();
}

void LocalNotifications::Send(const Notification& notification, const std::string& channelId) {
  if (std::none_of(channels_.begin(), channels_.end(),
                   [&](const auto& c) { return c.id == channelId; }))
    Log::Warning("notification sent on unregistered channel '" + channelId + "'");
  scheduled_.push_back({notification, channelId});
  Save();
}

void LocalNotifications::Save() const {
  if (file_.empty()) return;
  nlohmann::json doc;
  doc["channels"] = nlohmann::json::array();
  for (const auto& c : channels_)
    doc["channels"].push_back({{"id", c.id},
                               {"name", c.name},
                               {"description", c.description},
                               {"importance", c.importance},
                               {"canBypassDnd", c.canBypassDnd},
                               {"canShowBadge", c.canShowBadge},
                               {"enableLights", c.enableLights},
                               {"enableVibration", c.enableVibration},
                               {"lockScreenVisibility", c.lockScreenVisibility}});
  doc["notifications"] = nlohmann::json::array();
  for (const auto& s : scheduled_) {
    auto fire =
        std::chrono::duration_cast<std::chrono::seconds>(s.notification.fireTime.time_since_epoch())
            .count();
    doc["notifications"].push_back({{"channel", s.channelId},
                                    {"title", s.notification.title},
                                    {"text", s.notification.text},
                                    {"number", s.notification.number},
                                    {"intentData", s.notification.intentData},
                                    {"fireUnixSeconds", fire}});
  }
  WriteFileAtomic(file_, doc.dump(2));
}

}  // namespace engine
