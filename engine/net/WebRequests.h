// Web GET requests on one worker thread of their own. The caller's answer is applied on the main
// thread, in a frame after the one that asked, through the platform services' main-thread queue:
// nothing the game sees is touched by the worker. Every request is bounded: a connect timeout, a
// total timeout, a cap on the body and a few redirects at most, so a slow, silent or flooding
// server costs a failed answer, never a stuck frame. The worker starts with the first request and
// is stopped and joined when the service goes (an open connection is cut, not waited out).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue;

struct WebRequestSettings {
  float connectTimeoutSeconds = 5;
  // From the request's start on the worker to its last byte.
  float totalTimeoutSeconds = 20;
  std::size_t maxBodyBytes = 8u << 20;
  int maxRedirects = 3;
};

struct WebResponse {
  bool ok = false;      // a 2xx answer within every bound
  int status = 0;       // the HTTP status, 0 when none came
  std::string body;     // the bytes as received (text or a picture)
  std::string error;    // why it failed, for the log
};

// True when this build can fetch https addresses (cpp-httplib with OpenSSL).
bool WebRequestsSupportHttps();

class WebRequests {
 public:
  using Done = std::function<void(const WebResponse&)>;

  explicit WebRequests(MainThreadQueue& mainThread);
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Applies to requests started after the call.
  void SetSettings(const WebRequestSettings& settings);
  WebRequestSettings settings() const;

  // GETs `url`; `done` runs on the main thread in a later frame, exactly once, unless the service
  // is destroyed first. A malformed or refused address answers the same way, with an error.
  void Get(const std::string& url, Done done);

  // Requests asked for and not yet answered on the main thread.
  int pending() const;

  // Blocks until the worker has nothing queued or in flight (answers may still wait for their
  // frame), at most `seconds`; false when that ran out. For the runner and tests, never a frame.
  bool WaitIdle(float seconds);

  // Runs on the main thread once a frame: hands finished answers to the main-thread queue.
  void DeliverFinished();

 private:
  struct Job {
    std::string url;
    Done done;
    WebRequestSettings settings;
  };
  struct Finished {
    WebResponse response;
    Done done;
  };
  class Canceller;

  void Run();
  WebResponse Fetch(const Job& job);

  MainThreadQueue& mainThread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool inFlight_ = false;
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  WebRequestSettings settings_;
  bool stopping_ = false;
  int pending_ = 0;
  std::unique_ptr<Canceller> canceller_;
  std::thread worker_;
};

}  // namespace engine
