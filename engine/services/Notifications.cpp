/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them to one JSON
 * file. The constructor loads that file once; after that each registration or send changes the
 * lists and rewrites the whole file through Save. Load and Save share the key names and the
 * `fileUsable_` flag, so a change to the format has to be made in both.
 */
#include "engine/services/Notifications.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"

namespace engine {

LocalNotifications::LocalNotifications(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

void LocalNotifications::Load() {
  const FileRead read = ReadFileChecked(file_);
  // No file yet is a normal start: the lists stay empty and the next Save creates it.
  if (read.outcome == FileRead::Outcome::Missing) return;
  if (read.outcome == FileRead::Outcome::Unreadable) {
    // Save checks this flag, so a file that could not be read is not overwritten with this run's
    // shorter list.
    fileUsable_ = false;
    Log::Error("notifications: cannot read " + file_.string() + " (" + read.error +
               "); left it as it is and keep this run's notifications in memory");
    return;
  }
  // With exceptions off, malformed text gives a discarded value, which is no object, so it reaches
  // the same catch as valid JSON of the wrong shape.
  const auto doc = nlohmann::json::parse(read.contents, nullptr, /*allow_exceptions=*/false);
  try {
    if (!doc.is_object()) throw std::runtime_error("not an object");
    // Only `id` is required; other absent keys take the defaults given here, while a value of the
    // wrong type throws. The values are positional and must follow the field order of the channel
    // struct.
    for (const auto& c : doc.value("channels", nlohmann::json::array()))
      channels_.push_back({c.at("id").get<std::string>(), c.value("name", ""),
                           c.value("description", ""), c.value("importance", 3),
                           c.value("canBypassDnd", false), c.value("canShowBadge", true),
                           c.value("enableLights", false), c.value("enableVibration", false),
                           c.value("lockScreenVisibility", 0)});
    for (const auto& n : doc.value("notifications", nlohmann::json::array())) {
      Scheduled s;
      s.channelId = n.at("channel").get<std::string>();
      s.notification.title = n.value("title", "");
      s.notification.text = n.value("text", "");
      s.notification.number = n.value("number", 0);
      s.notification.intentData = n.value("intentData", "");
      s.notification.fireTime =
          WallTime(std::chrono::seconds(n.at("fireUnixSeconds").get<std::int64_t>()));
      scheduled_.push_back(std::move(s));
    }
  } catch (const std::exception& e) {
    // Entries read before the bad one are already in the lists; clearing both avoids going on with
    // half a schedule.
    channels_.clear();
    scheduled_.clear();
    const auto kept = KeepAside(file_);
    Log::Error("notifications: " + file_.string() + " is not a schedule (" + e.what() +
               "); starting an empty one" +
               (kept ? ", the old file kept aside as " + kept->string() : std::string()));
  }
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  // Ids stay unique: a known one is overwritten in place and keeps its position in the list.
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = channel;  // registering an id again updates it
  else
    channels_.push_back(channel);
  Save();
}

void LocalNotifications::Send(const Notification& notification, const std::string& channelId) {
  // An unknown channel only earns a warning; the notification is still scheduled and saved.
  if (std::none_of(channels_.begin(), channels_.end(),
                   [&](const auto& c) { return c.id == channelId; }))
    Log::Warning("notification sent on unregistered channel '" + channelId + "'");
  scheduled_.push_back({notification, channelId});
  Save();
}

void LocalNotifications::Save() const {
  if (file_.empty() || !fileUsable_) return;
  nlohmann::json doc;
  // Set even with no channels, so an empty list is written as [] instead of the key being absent.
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
    // Stored as whole seconds since the epoch, the unit Load reads back; a fraction is dropped, so
    // 10.9 s returns as 10 s.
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
