// libcurl, loaded by the first HTTP transfer (on a worker thread) rather than linked into
// the program: the library and the thirty-odd TLS, compression and directory libraries it
// brings would otherwise all be mapped and bound before the first frame, a start that may
// never touch the network (offline, a player without a connection). Private to the net
// folder.
#pragma once

#include <curl/curl.h>

namespace rb::net {

struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// libcurl's calls, loaded and initialised on the first call (from any thread) and kept for
// the run; null, with one log line saying why, when the library or one of its calls cannot
// be found.
const CurlLibrary* LoadCurlLibrary();

}  // namespace rb::net
