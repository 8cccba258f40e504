/*
 * Text helpers for HTTP results and URLs: error names, header lookup ignoring case, and short
 * forms for logs. The URL functions cut strings and validate nothing, so a malformed URL still
 * yields some text.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace rb::net {

std::string_view HttpErrorName(HttpError e) {
  switch (e) {
    case HttpError::None: return "None";
    case HttpError::InvalidRequest: return "InvalidRequest";
    case HttpError::Resolve: return "Resolve";
    case HttpError::Connect: return "Connect";
    case HttpError::Timeout: return "Timeout";
    case HttpError::Tls: return "Tls";
    case HttpError::TooLarge: return "TooLarge";
    case HttpError::Cancelled: return "Cancelled";
    case HttpError::Other: return "Other";
  }
  return "Other";
}

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // A plain char above 127 can be negative, for which tolower is undefined, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (EqualsIgnoreCase(k, name)) return v;
  }
  return std::nullopt;
}

std::string HttpResponse::Describe() const {
  if (error != HttpError::None) return fmt::format("{}: {}", HttpErrorName(error), errorMessage);
  return fmt::format("HTTP {}", status);
}

std::string UrlForLog(std::string_view url) {
  size_t cut = url.find_first_of("?#");
  return std::string(url.substr(0, cut));
}

std::string HostOfUrl(std::string_view url) {
  std::string_view s = url;
  if (size_t p = s.find("://"); p != std::string_view::npos) s.remove_prefix(p + 3);
  // The path is cut off before the search for '@', so an '@' in it is not taken for the end of the
  // user part: u@h:80/x@y becomes u@h:80, then h:80, then h.
  s = s.substr(0, s.find_first_of("/?#"));
  if (size_t at = s.rfind('@'); at != std::string_view::npos) s.remove_prefix(at + 1);
  if (!s.empty() && s.front() == '[') {  // [v6]:port
    size_t close = s.find(']');
    // For [::1]:80 the bracket closes at index 4, so 3 characters from index 1 give ::1; without a
    // closing bracket the whole rest is taken.
    return std::string(s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  s = s.substr(0, s.find(':'));
  return std::string(s);
}

}  // namespace rb::net
