// Opening a web page in the system's browser (SDL's URL opening). Only plain http and https
// addresses are opened: an address comes from the configuration, which a server sends, and
// anything else (a file, another program's scheme, a text with spaces or control
// characters) is refused with a log line. Headless runs never start a browser; they log
// the address instead.
#pragma once

#include <string>
#include <string_view>

namespace rb::browser {

// An http:// or https:// address with a host and no spaces or control characters.
bool IsWebAddress(std::string_view url);
// True when the browser was asked to open it.
bool Open(const std::string& url);

}  // namespace rb::browser
