// An HTTP server inside the test, on 127.0.0.1 and a port the system picks, with the answers the
// web-request and house-advert tests need: fixed bodies, a status, a redirect, a body that never
// ends, a server that says nothing until the test lets it go. It counts the requests per path.
#pragma once

#include <httplib.h>
#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fairground::testing {

// A PNG of w×h pixels of one colour.
inline std::string MakePng(int w, int h, unsigned char r = 200, unsigned char g = 80,
                           unsigned char b = 40) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = 255;
  }
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), std::size_t(size));
      },
      &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

class TestHttpServer {
 public:
  TestHttpServer() {
    // "/file/<name>": a body set by the test (404 when unset).
    server_.Get(R"(/file/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      std::lock_guard lock(mutex_);
      auto it = files_.find(req.matches[1]);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    server_.Get("/status500", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      res.status = 500;
      res.set_content("server error", "text/plain");
    });
    // Redirects n times, then answers "arrived".
    server_.Get(R"(/redirect/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      const int n = std::stoi(req.matches[1]);
      if (n == 0) {
        res.set_content("arrived", "text/plain");
      } else {
        res.set_redirect("/redirect/" + std::to_string(n - 1));
      }
    });
    server_.Get("/redirect-ftp", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      res.set_redirect("ftp://127.0.0.1/file");
    });
    // A body without end, in 64 kB chunks, with no declared length.
    server_.Get("/endless", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](std::size_t, httplib::DataSink& sink) {
                                         static const std::string chunk(64 * 1024, 'x');
                                         return !released_ && sink.write(chunk.data(), chunk.size());
                                       });
    });
    // 50 MB declared and sent.
    server_.Get("/huge", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      static const std::string huge(50u << 20, 'y');
      res.set_content(huge, "application/json");
    });
    // Says nothing until the test ends (or 10 s pass).
    server_.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req.path);
      std::unique_lock lock(mutex_);
      released_cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_.load(); });
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~TestHttpServer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void SetFile(const std::string& name, std::string body) {
    std::lock_guard lock(mutex_);
    files_[name] = std::move(body);
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

 private:
  void Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
  }

  httplib::Server server_;
  std::mutex mutex_;
  std::condition_variable released_cv_;
  std::atomic<bool> released_{false};
  std::map<std::string, std::string> files_;
  std::map<std::string, int> hits_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace fairground::testing
