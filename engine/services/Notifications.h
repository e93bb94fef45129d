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
  explicit LocalNotifications(std::filesystem::path file) : file_(std::move(file)) {}
  void RegisterChannel(const NotificationChannel& channel) override;
  void Send(const Notification& notification, const std::string& channelId) override;

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  struct Scheduled {
    Notification notification;
    std::string channelId;
  };
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }

 private:
  void Save() const;
  std::filesystem::path file_;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> scheduled_;
};

}  // namespace engine
