#include "engine/net/CurlLibrary.h"

#include "core/Log.h"
#include "core/SharedLibrary.h"

namespace rb::net {

namespace {

CurlLibrary Load(bool& ok) {
  CurlLibrary c;
  ok = false;
  // Debian's names (either TLS flavour), then a plain build.
  SharedLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
  if (!lib.Loaded()) {
    log::Error("net: libcurl cannot be loaded ({}); every request fails", lib.Why());
    return c;
  }
  lib.Bind("curl_global_init", c.global_init)
      .Bind("curl_easy_init", c.easy_init)
      .Bind("curl_easy_setopt", c.easy_setopt)
      .Bind("curl_easy_perform", c.easy_perform)
      .Bind("curl_easy_getinfo", c.easy_getinfo)
      .Bind("curl_easy_strerror", c.easy_strerror)
      .Bind("curl_easy_cleanup", c.easy_cleanup)
      .Bind("curl_slist_append", c.slist_append)
      .Bind("curl_slist_free_all", c.slist_free_all);
  if (!lib.AllBound()) {
    log::Error("net: libcurl has no {}; every request fails", lib.Missing());
    lib.Close();
    return c;
  }
  if (const CURLcode code = c.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    log::Error("net: libcurl would not start ({}); every request fails", c.easy_strerror(code));
    return c;
  }
  ok = true;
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
