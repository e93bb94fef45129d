/*
 * Checks and splits http(s) addresses, and builds from the parts what a client connects to and
 * requests. ParseHttpUrl is the gate: it cuts scheme, authority and target in that order, and a
 * failed check ends in nullopt, so no half-filled HttpUrl gets out. ResolveLocation sends absolute
 * addresses back through that gate and otherwise keeps the old origin with a new target. The
 * functions keep no state between calls.
 */
#include "engine/net/Url.h"

#include <charconv>

namespace engine {

namespace {

bool IsSafeUrlText(std::string_view s) {
  // Read as unsigned so that bytes from 0x80 up pass; as signed chars they would be negative and
  // fail the <= 0x20 test.
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string HttpUrl::Origin() const {
  std::string out = scheme;
  out.append("://");
  if (host.find(':') != std::string::npos) {
    out.append("[").append(host).append("]");
  } else {
    out.append(host);
  }
  out.append(":").append(std::to_string(port));
  return out;
}

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
  if (url.empty() || url.size() > 8192 || !IsSafeUrlText(url)) return std::nullopt;
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  HttpUrl out;
  out.scheme = Lower(url.substr(0, sep));
  if (out.scheme != "http" && out.scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(sep + 3);
  const auto pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view target = pathStart == std::string_view::npos ? "" : rest.substr(pathStart);
  if (auto hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view portText;
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    const auto colon = authority.rfind(':');
    out.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  if (out.host.empty()) return std::nullopt;
  out.port = out.scheme == "https" ? 443 : 80;
  // A bare "host:" keeps the scheme's default. Otherwise the whole text must be a number: "80x"
  // stops early and fails.
  if (!portText.empty()) {
    int port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
      return std::nullopt;
    out.port = port;
  }
  // A query straight after the host still needs the root path in front of it.
  if (target.empty() || target.front() == '?') out.target.push_back('/');
  out.target.append(target);
  return out;
}

std::optional<HttpUrl> ResolveLocation(const HttpUrl& from, std::string_view location) {
  if (location.find("://") != std::string_view::npos) return ParseHttpUrl(location);
  // "//host/path" names another host, so it must not be taken for a path on this origin.
  if (location.empty() || location.front() != '/' || location.starts_with("//") ||
      !IsSafeUrlText(location))
    return std::nullopt;
  HttpUrl out = from;
  out.target = std::string(location);
  return out;
}

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // High half first: '&' is 0x26 and becomes "%26". The unsigned byte keeps both indexes
      // within 0 to 15.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace engine
