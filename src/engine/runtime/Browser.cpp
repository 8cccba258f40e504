/*
 * Checks an address's form, then passes it to SDL unless the run is headless; each refusal or
 * failure is logged and returns false.
 */
#include "engine/runtime/Browser.h"

#include <SDL.h>

#include "core/Log.h"
#include "engine/runtime/Services.h"

namespace rb::browser {

bool IsWebAddress(std::string_view url) {
  size_t host = 0;
  if (url.rfind("https://", 0) == 0) host = 8;
  else if (url.rfind("http://", 0) == 0) host = 7;
  else return false;
  if (url.size() <= host || url[host] == '/' || url.size() > 2048) return false;
  // Unsigned, so bytes from 0x80 up are not read as negative and refused as control characters.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\') return false;
  }
  return true;
}

bool Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    log::Warn("browser: \"{}\" is not a web address; it is not opened", log::Clip(url));
    return false;
  }
  if (Services::Get().headless) {
    log::Info("browser: would open {} (headless)", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::Warn("browser: cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  log::Info("browser: opened {}", url);
  return true;
}

}  // namespace rb::browser
