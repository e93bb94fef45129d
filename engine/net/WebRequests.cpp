/*
 * Get queues a job, the loop in Run takes one at a time through Fetch, and DeliverFinished posts
 * the results to the main-thread queue, where the callbacks run. mutex_ guards the queue, results,
 * settings and counters, and is released during network calls and callbacks. The Canceller has its
 * own lock and lets the destructor reach the client that Fetch is using. Shutdown must set
 * stopping_, then cut the connection, then join.
 */
#include "engine/net/WebRequests.h"

#include <httplib.h>

#include <chrono>

#include "engine/net/Url.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::microseconds Micros(float seconds) {
  // Zero and negative settings become 1000 microseconds, so a wait is never handed an empty or
  // negative duration.
  return std::chrono::microseconds(static_cast<long long>(std::max(seconds, 0.001f) * 1e6f));
}

WebResponse Failure(std::string error, int status = 0) {
  WebResponse r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

}  // namespace

bool WebRequestsSupportHttps() {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  return true;
#else
  return false;
#endif
}

// The connection the worker has open, so that shutting down can cut it instead of waiting out
// its timeout.
class WebRequests::Canceller {
 public:
  // False once cut: the worker must not start another request.
  bool Set(httplib::Client* client) {
    std::lock_guard lock(mutex_);
    client_ = client;
    return !cut_;
  }
  void Cut() {
    // The lock is held through stop(), so the worker, which must call Set(nullptr) before its
    // client goes out of scope, cannot destroy it meanwhile.
    std::lock_guard lock(mutex_);
    cut_ = true;
    if (client_) client_->stop();
  }

 private:
  std::mutex mutex_;
  bool cut_ = false;
  httplib::Client* client_ = nullptr;
};

WebRequests::WebRequests(MainThreadQueue& mainThread)
    : mainThread_(mainThread), canceller_(std::make_unique<Canceller>()) {}

WebRequests::~WebRequests() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Jobs still queued are dropped without calling their callbacks.
    jobs_.clear();
  }
  wake_.notify_all();
  canceller_->Cut();
  if (worker_.joinable()) worker_.join();
}

void WebRequests::SetSettings(const WebRequestSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

WebRequestSettings WebRequests::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void WebRequests::Get(const std::string& url, Done done) {
  std::lock_guard lock(mutex_);
  ++pending_;
  // The settings are copied at this point, so a later SetSettings leaves jobs already queued as
  // they were.
  jobs_.push_back({url, std::move(done), settings_});
  // The new thread's first step is to take mutex_, so it waits until this call has finished. The
  // thread stays joinable until the destructor, so it is started just once.
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

int WebRequests::pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

bool WebRequests::WaitIdle(float seconds) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, Micros(seconds), [this] { return jobs_.empty() && !inFlight_; });
}

void WebRequests::DeliverFinished() {
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    // The lock covers just the swap; posting happens outside it.
    ready.swap(finished_);
  }
  // Through the queue, so an answer never lands in the frame that asked for it.
  for (Finished& f : ready) {
    mainThread_.Post([this, f = std::move(f)]() mutable {
      {
        // This scope must end before the callback runs: a callback that calls Get would otherwise
        // lock the same non-recursive mutex twice.
        std::lock_guard lock(mutex_);
        --pending_;
      }
      if (f.done) f.done(f.response);
    });
  }
}

void WebRequests::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop, so WaitIdle cannot see an empty queue and no request
      // in flight while this job is on its way to Fetch.
      inFlight_ = true;
    }
    WebResponse response = Fetch(job);
    {
      std::lock_guard lock(mutex_);
      inFlight_ = false;
      if (stopping_) return;
      finished_.push_back({std::move(response), std::move(job.done)});
    }
    idle_.notify_all();
  }
}

WebResponse WebRequests::Fetch(const Job& job) {
  const WebRequestSettings& s = job.settings;
  std::optional<HttpUrl> url = ParseHttpUrl(job.url);
  if (!url) return Failure("not an http or https address");
  // Taken once, before the loop, so redirects share one budget: with 20 seconds, a first hop of 15
  // leaves 5 for the rest.
  const Clock::time_point deadline = Clock::now() + Micros(s.totalTimeoutSeconds);

  for (int redirects = 0;; ++redirects) {
    // Tested on each hop, since an http address may redirect to https.
    if (url->scheme == "https" && !WebRequestsSupportHttps())
      return Failure("https is not available in this build");
    httplib::Client client(url->Origin());
    if (!client.is_valid()) return Failure("cannot make a client for " + url->Origin());
    client.set_connection_timeout(Micros(s.connectTimeoutSeconds));
    client.set_read_timeout(Micros(s.totalTimeoutSeconds));
    client.set_write_timeout(Micros(s.totalTimeoutSeconds));
    client.set_follow_location(false);  // followed below, counted and checked
    client.set_keep_alive(false);

    WebResponse out;
    std::string location;
    bool tooBig = false, tooSlow = false;
    auto onHeaders = [&](const httplib::Response& r) {
      out.status = r.status;
      location = r.get_header_value("Location");
      if (r.has_header("Content-Length")) {
        // A declared size over the cap fails before a byte of the body is read.
        const std::string declared = r.get_header_value("Content-Length");
        // Eighteen digits always fit in 64 bits, so stoull cannot overflow. The leading "0" gives
        // it a digit to read even when the header is empty or not a number, where it would throw.
        if (declared.size() > 18 || std::stoull("0" + declared) > s.maxBodyBytes) {
          tooBig = true;
          return false;
        }
      }
      return true;
    };
    auto onBody = [&](const char* data, std::size_t size) {
      if (Clock::now() > deadline) {
        tooSlow = true;
        return false;
      }
      // Counts what really arrives, which also covers answers that declare no length.
      if (out.body.size() + size > s.maxBodyBytes) {
        tooBig = true;
        return false;
      }
      out.body.append(data, size);
      return true;
    };
    if (!canceller_->Set(&client)) {
      canceller_->Set(nullptr);
      return Failure("shutting down");
    }
    httplib::Result result = client.Get(url->target, onHeaders, onBody);
    canceller_->Set(nullptr);

    // The flags come before the result: a handler returning false makes Get fail too, and its
    // general error would hide the reason.
    if (tooBig) return Failure("the answer is larger than " + std::to_string(s.maxBodyBytes) +
                               " bytes", out.status);
    if (tooSlow || Clock::now() > deadline)
      return Failure("no full answer within the total timeout", out.status);
    if (!result) return Failure("request failed: " + httplib::to_string(result.error()));
    out.status = result->status;
    if (out.status >= 300 && out.status < 400 && !location.empty()) {
      // With maxRedirects at 3, the redirects answering requests 0, 1 and 2 are followed and the
      // one answering request 3 fails, so at most four requests go out.
      if (redirects >= s.maxRedirects) return Failure("too many redirects", out.status);
      url = ResolveLocation(*url, location);
      if (!url) return Failure("redirected to an address that is not http or https", out.status);
      continue;
    }
    // A 3xx answer without a Location also ends here, as a failure.
    if (out.status < 200 || out.status >= 300)
      return Failure("status " + std::to_string(out.status), out.status);
    out.ok = true;
    return out;
  }
}

}  // namespace engine
