// Web pages opened in the system's browser.
#include <SDL.h>

#include "core/Log.h"
#include "engine/device/DeviceInfo.h"

namespace rb::device {

bool OpenUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  const bool plain = url.find_first_of(" \t\r\n\"'`$;|&<>\\") == std::string::npos;
  if (!web || !plain || url.size() > 2048) {
    log::Warn("Not a web address; nothing opened: {}", url.substr(0, 200));
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::Warn("The browser could not open {}: {}", url, SDL_GetError());
    return false;
  }
  log::Info("Opened {} in the browser", url);
  return true;
}

}  // namespace rb::device
