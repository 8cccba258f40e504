// HTTP requests and answers as the game's services see them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rb::net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // http:// or https:// only
  HttpHeaders headers;
  std::string body;
  // The game's limits; tests shorten them where waiting out a time-out is not the point.
  float connectTimeoutSeconds = 5;  // includes the host-name lookup
  float totalTimeoutSeconds = 10;
  size_t maxBodyBytes = 1024 * 1024;
};

enum class HttpError {
  None,
  InvalidRequest,  // not an http(s) URL, unknown method
  Resolve,         // the host name could not be resolved
  Connect,
  Timeout,
  Tls,             // certificate or handshake refused
  TooLarge,        // the body passed maxBodyBytes
  Cancelled,       // the client shut down
  Other,
};
std::string_view HttpErrorName(HttpError e);

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string errorMessage;  // empty when error is None
  long status = 0;           // 0 when no answer arrived (kept with TooLarge)
  HttpHeaders headers;       // names lower-cased, in arrival order (of the final answer; kept with TooLarge)
  std::string body;

  // An answer arrived (any status).
  bool Answered() const { return error == HttpError::None && status > 0; }
  // An answer with a 2xx status.
  bool Ok() const { return Answered() && status >= 200 && status < 300; }
  // First header of that name, ignoring case.
  std::optional<std::string> Header(std::string_view name) const;
  // One line for logs: "HTTP 500", "Timeout: ...".
  std::string Describe() const;
};

// The URL without its query and fragment, for log lines (queries may carry keys).
std::string UrlForLog(std::string_view url);
// The host part of a URL ("https://a.b:8080/x" -> "a.b"); the text itself when it has no
// scheme, path or port to strip.
std::string HostOfUrl(std::string_view url);

}  // namespace rb::net
