// The small URL handling the web requests need: splitting an http(s) address into the parts the
// HTTP client takes, following a redirect's Location against the address it came from, and
// percent-encoding a value for a query.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct HttpUrl {
  std::string scheme;  // "http" or "https"
  std::string host;    // without brackets for IPv6
  int port = 0;        // the scheme's default when the address names none
  std::string target;  // path and query, at least "/"

  // "scheme://host:port", what the HTTP client connects to.
  std::string Origin() const;
  std::string ToString() const { return Origin() + target; }
};

// Only http and https addresses with a host, a valid port and no control characters or spaces;
// nullopt for anything else (user info, other schemes, relative addresses).
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

// Where a redirect's Location points: an absolute http(s) address, or a path on the same origin.
std::optional<HttpUrl> ResolveLocation(const HttpUrl& from, std::string_view location);

// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX, so the value cannot end the query or add a key.
std::string PercentEncode(std::string_view value);

}  // namespace engine
