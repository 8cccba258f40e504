#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "core/Log.h"

namespace rb::net {

namespace {

// The names the library goes by: Debian's (either TLS flavour), then a plain build.
constexpr const char* kNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};

template <typename F>
bool Find(void* lib, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  if (!out) missing = name;
  return out != nullptr;
}

CurlLibrary Load(bool& ok) {
  CurlLibrary c;
  ok = false;
  void* lib = nullptr;
  std::string why;
  for (const char* name : kNames) {
    if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (why.empty()) why = dlerror();
  }
  if (!lib) {
    log::Error("net: libcurl cannot be loaded ({}); every request fails", why);
    return c;
  }
  std::string missing;
  ok = Find(lib, "curl_global_init", c.global_init, missing) && Find(lib, "curl_easy_init", c.easy_init, missing) &&
       Find(lib, "curl_easy_setopt", c.easy_setopt, missing) &&
       Find(lib, "curl_easy_perform", c.easy_perform, missing) &&
       Find(lib, "curl_easy_getinfo", c.easy_getinfo, missing) &&
       Find(lib, "curl_easy_strerror", c.easy_strerror, missing) &&
       Find(lib, "curl_easy_cleanup", c.easy_cleanup, missing) &&
       Find(lib, "curl_slist_append", c.slist_append, missing) &&
       Find(lib, "curl_slist_free_all", c.slist_free_all, missing);
  if (!ok) {
    log::Error("net: libcurl has no {}; every request fails", missing);
    dlclose(lib);
    return c;
  }
  if (const CURLcode code = c.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    log::Error("net: libcurl would not start ({}); every request fails", c.easy_strerror(code));
    ok = false;
  }
  // Kept loaded for the rest of the run: its transfers and TLS state live in it.
  return c;
}

}  // namespace

const CurlLibrary* LoadCurlLibrary() {
  static bool ok = false;
  static const CurlLibrary library = Load(ok);  // thread-safe: the first caller loads, others wait
  return ok ? &library : nullptr;
}

}  // namespace rb::net
