// Local notifications: channels and scheduled notifications, kept in a JSON file in the data
// folder so that the desktop front end can show the ones that are due.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"

namespace engine {

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;
  bool canBypassDnd = false, canShowBadge = true, enableLights = false, enableVibration = false;
  int lockScreenVisibility = 0;
};

struct Notification {
  std::string title, text, intentData;
  int number = 0;
  WallTime fireTime{};
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Send(const Notification& notification, const std::string& channelId) = 0;
};

class LocalNotifications final : public NotificationService {
 public:
  // Reads the channels and the schedule an earlier run left in `file`, so the first save of
  // this run adds to them instead of replacing them.
  explicit LocalNotifications(std::filesystem::path file);
  void RegisterChannel(const NotificationChannel& channel) override;
  void Send(const Notification& notification, const std::string& channelId) override;

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  struct Scheduled {
    Notification notification;
    std::string channelId;
  };
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }

 private:
  void Load();
  void Save() const;
  std::filesystem::path file_;
  // False while the file is there but unreadable: a save would replace a schedule never read.
  bool fileUsable_ = true;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> scheduled_;
};

}  // namespace engine
