// The web requests against a server inside the test: answers come on the main thread in a later
// frame, and every bound (status, body cap, total timeout, redirects, schemes) fails cleanly.
#include <gtest/gtest.h>

#include <optional>

#include "engine/net/Url.h"
#include "engine/net/WebRequests.h"
#include "engine/render/Picture.h"
#include "engine/services/MainThreadQueue.h"
#include "tests/support/TestHttpServer.h"

namespace engine {
namespace {

using fairground::testing::MakePng;
using fairground::testing::TestHttpServer;

TEST(UrlTest, ParsesOnlyHttpAddressesWithAHost) {
  struct Case {
    const char* url;
    bool ok;
    const char* origin;
    const char* target;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8765/catalogue.json", true, "http://127.0.0.1:8765", "/catalogue.json"},
      {"HTTPS://Ads.Example/a?b=c#frag", true, "https://Ads.Example:443", "/a?b=c"},
      {"http://host?x=1", true, "http://host:80", "/?x=1"},
      {"http://[::1]:9000/p", true, "http://[::1]:9000", "/p"},
      {"ftp://host/file", false, "", ""},
      {"file:///etc/passwd", false, "", ""},
      {"http://user:pw@host/", false, "", ""},
      {"http:///path", false, "", ""},
      {"http://host:0/", false, "", ""},
      {"http://host:99999/", false, "", ""},
      {"http://host/a b", false, "", ""},
      {"http://host/a\nb", false, "", ""},
      {"/relative/path", false, "", ""},
  };
  for (const Case& c : cases) {
    std::optional<HttpUrl> url = ParseHttpUrl(c.url);
    EXPECT_EQ(url.has_value(), c.ok) << c.url;
    if (!url || !c.ok) continue;
    EXPECT_EQ(url->Origin(), c.origin) << c.url;
    EXPECT_EQ(url->target, c.target) << c.url;
  }
}

TEST(UrlTest, RedirectsResolveOnTheSameOriginOrToAnotherHttpAddress) {
  const HttpUrl from = *ParseHttpUrl("http://a.example:81/x/y");
  EXPECT_EQ(ResolveLocation(from, "/z?q")->ToString(), "http://a.example:81/z?q");
  EXPECT_EQ(ResolveLocation(from, "https://b.example/w")->ToString(), "https://b.example:443/w");
  EXPECT_FALSE(ResolveLocation(from, "ftp://b.example/w"));
  EXPECT_FALSE(ResolveLocation(from, "//evil.example/w"));
  EXPECT_FALSE(ResolveLocation(from, "relative"));
}

TEST(UrlTest, PercentEncodingLeavesOnlyUnreservedBytes) {
  EXPECT_EQ(PercentEncode("com.game_x-1~"), "com.game_x-1~");
  EXPECT_EQ(PercentEncode("a&b=c d/é\n"), "a%26b%3Dc%20d%2F%C3%A9%0A");
  EXPECT_EQ(PercentEncode(std::string("x\0y", 3)), "x%00y");
}

TEST(PictureTest, DecodesPicturesAndRefusesOthersAndOversizedOnes) {
  PictureDecode ok = DecodePicture(MakePng(3, 2, 10, 20, 30));
  ASSERT_TRUE(ok.picture) << ok.error;
  EXPECT_EQ(ok.picture->width, 3);
  EXPECT_EQ(ok.picture->height, 2);
  ASSERT_EQ(ok.picture->rgba.size(), 3u * 2 * 4);
  EXPECT_EQ(ok.picture->rgba[0], 10);
  EXPECT_EQ(ok.picture->rgba[3], 255);

  // A tiny file whose header claims 5000×5000 pixels: refused before any pixel is decoded.
  std::string bomb = MakePng(1, 1);
  auto put32 = [&](std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) bomb[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
  };
  put32(16, 5000);  // IHDR width
  put32(20, 5000);  // IHDR height
  const std::string notPicture = "<html>not a picture</html>";
  for (const std::string* bytes : {static_cast<const std::string*>(&bomb), &notPicture}) {
    PictureDecode bad = DecodePicture(*bytes);
    EXPECT_FALSE(bad.picture);
    EXPECT_FALSE(bad.error.empty());
  }
  EXPECT_FALSE(DecodePicture("").picture);
  EXPECT_FALSE(DecodePicture(MakePng(8, 8), 4).picture);  // over a smaller cap
}

class WebRequestsTest : public ::testing::Test {
 protected:
  // The frames the game would run until the answer is in: the worker is waited for (never a
  // sleep), then each frame hands answers over and pumps the queue as PlatformServices does.
  std::optional<WebResponse> Fetch(const std::string& url) {
    std::optional<WebResponse> got;
    web_.Get(url, [&](const WebResponse& r) { got = r; });
    EXPECT_TRUE(web_.WaitIdle(10));
    web_.DeliverFinished();
    queue_.Pump();
    EXPECT_FALSE(got) << "answered in the frame it was handed over";
    for (int frame = 0; frame < 3 && !got; ++frame) {
      web_.DeliverFinished();
      queue_.Pump();
    }
    EXPECT_EQ(web_.pending(), 0);
    return got;
  }
  void Settings(float totalSeconds, std::size_t maxBody, int redirects = 3) {
    WebRequestSettings s;
    s.connectTimeoutSeconds = 1;
    s.totalTimeoutSeconds = totalSeconds;
    s.maxBodyBytes = maxBody;
    s.maxRedirects = redirects;
    web_.SetSettings(s);
  }

  TestHttpServer server_;
  MainThreadQueue queue_;
  WebRequests web_{queue_};
};

TEST_F(WebRequestsTest, AnswersTheBodyOnTheMainThreadInALaterFrame) {
  const std::string png = MakePng(4, 4);
  server_.SetFile("pic.png", png);
  std::optional<WebResponse> r = Fetch(server_.Url("/file/pic.png"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, png);  // bytes as sent, NULs and all
}

TEST_F(WebRequestsTest, EveryBoundFailsWithAReasonInsteadOfHanging) {
  struct Case {
    const char* path;
    int status;  // the status that came, 0 for none
    float totalSeconds;
  };
  const Case cases[] = {
      {"/status500", 500, 10},
      {"/file/missing", 404, 10},
      {"/huge", 200, 10},          // declared over the cap
      {"/endless", 200, 10},       // streamed over the cap
      {"/stall", 0, 0.3f},         // past the total timeout
      {"/redirect/3", 302, 10},    // one redirect too many
      {"/redirect-ftp", 302, 10},  // to a scheme that is not fetched
  };
  for (const Case& c : cases) {
    Settings(c.totalSeconds, 1u << 20, 2);
    std::optional<WebResponse> r = Fetch(server_.Url(c.path));
    ASSERT_TRUE(r) << c.path;
    EXPECT_FALSE(r->ok) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    EXPECT_FALSE(r->error.empty()) << c.path;
    EXPECT_TRUE(r->body.size() <= (1u << 20)) << c.path;
  }
}

TEST_F(WebRequestsTest, FollowsRedirectsUpToTheLimit) {
  Settings(5, 1u << 20, 2);
  std::optional<WebResponse> r = Fetch(server_.Url("/redirect/2"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok) << r->error;
  EXPECT_EQ(r->body, "arrived");
}

TEST_F(WebRequestsTest, RefusedAddressesAnswerWithAnErrorToo) {
  Settings(1, 1u << 20);
  // Not an address, another scheme, and https to a server that speaks plain HTTP.
  for (const std::string& url : {std::string("not a url"), std::string("file:///etc/passwd"),
                                 "https://127.0.0.1:" + server_.Url("").substr(17) + "/file/x"}) {
    std::optional<WebResponse> r = Fetch(url);
    ASSERT_TRUE(r) << url;
    EXPECT_FALSE(r->ok) << url;
    EXPECT_FALSE(r->error.empty()) << url;
  }
}

TEST(WebRequestsShutdownTest, GoingAwayCutsARequestInFlightAndDropsItsAnswer) {
  TestHttpServer server;
  MainThreadQueue queue;
  bool called = false;
  {
    WebRequests web(queue);
    web.Get(server.Url("/stall"), [&](const WebResponse&) { called = true; });
    web.Get(server.Url("/stall"), [&](const WebResponse&) { called = true; });
    EXPECT_FALSE(web.WaitIdle(0.05f));  // the worker is stuck in the first one
  }  // joins: the open connection is cut, the queued request dropped
  queue.Pump();
  queue.Pump();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
