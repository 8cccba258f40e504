/*
 * Runs HTTP transfers with libcurl on pool threads and gives the answers back through a
 * main-thread queue. Get and Post fill in a request and pass it to Send, which submits a job; the
 * job calls the blocking Perform and posts a closure that runs the caller's callback. During a
 * transfer curl calls OnBody, OnHeader and OnProgress with one Transfer on Perform's stack,
 * through which they fill the response and watch the abort flag. Shutdown must raise that flag
 * before it joins the workers, or it would wait for whole transfers.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "engine/net/CurlLibrary.h"

namespace rb::net {

namespace {

constexpr size_t kMaxHeaderBytes = 64 * 1024;

// Passed to the curl callbacks as their user pointer. It borrows the three objects, which stay
// alive because easy_perform blocks until the transfer is over.
struct Transfer {
  const HttpRequest* request;
  const std::atomic<bool>* abort;
  HttpResponse* response;
  size_t headerBytes = 0;
  // Tells OnBody's own stop from a real write error, since curl reports both with the same code.
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  // Checked before the append, so the body stays within the cap: with a cap of 100 and 60 bytes
  // held, 40 more are taken and 41 end the transfer.
  if (t->response->body.size() + len > t->request->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->response->body.append(data, len);
  return len;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  t->headerBytes += len;
  // The count runs on over redirects, as a new status line clears the headers but not headerBytes.
  // Returning less than len makes curl give up, and Classify turns that into Other.
  if (t->headerBytes > kMaxHeaderBytes) return 0;
  std::string_view line(data, len);
  if (line.rfind("HTTP/", 0) == 0) {
    t->response->headers.clear();  // a new answer (after a redirect or a 100 Continue)
    return len;
  }
  size_t colon = line.find(':');
  // The blank line that closes the headers ends up here; len must still be returned, or curl would
  // take it for a failure.
  if (colon == std::string_view::npos) return len;
  std::string name(Trim(line.substr(0, colon)));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // "Content-Type: text/html" is stored as content-type and text/html, without the line ending.
  // Repeated headers stay separate entries in order of arrival.
  t->response->headers.emplace_back(std::move(name), Trim(line.substr(colon + 1)));
  return len;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->abort->load() ? 1 : 0;
}

HttpError Classify(CURLcode c) {
  switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Resolve;
    case CURLE_COULDNT_CONNECT: return HttpError::Connect;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CIPHER: return HttpError::Tls;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpError::InvalidRequest;
    case CURLE_ABORTED_BY_CALLBACK: return HttpError::Cancelled;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    default: return HttpError::Other;
  }
}

bool StartsWithNoCase(std::string_view url, std::string_view prefix) {
  return url.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

bool IsHttpUrl(std::string_view url) { return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"); }

// Rounds to the nearest millisecond, so 0.25 gives 250. Zero and negative values give 0, which for
// curl's total time-out means no limit and for the connect time-out its built-in default.
long Millis(float seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0f + 0.5f) : 0; }

}  // namespace

const char* HttpClient::RedirectProtocolsFor(std::string_view url) {
  // A secure request is never redirected to a plain one (that would send what it asked
  // for, and take the answer, in the clear).
  return StartsWithNoCase(url, "https://") ? "https" : "http,https";
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>& abort) {
  HttpResponse response;
  if (!IsHttpUrl(request.url)) {
    response.error = HttpError::InvalidRequest;
    response.errorMessage = "only http:// and https:// addresses are allowed";
    return response;
  }
  if (request.method != "GET" && request.method != "POST") {
    response.error = HttpError::InvalidRequest;
    response.errorMessage = "unsupported method " + request.method;
    return response;
  }
  const CurlLibrary* lib = LoadCurlLibrary();
  if (!lib) {
    response.error = HttpError::Other;
    response.errorMessage = "libcurl is not available";
    return response;
  }
  // Once the handle exists there is one return, at the bottom, so the handle and the header list
  // are freed after success and failure alike.
  CURL* curl = lib->easy_init();
  if (!curl) {
    response.error = HttpError::Other;
    response.errorMessage = "libcurl could not start a transfer";
    return response;
  }
  Transfer t{&request, &abort, &response};
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const auto& [k, v] : request.headers) {
    std::string line = k + ": " + v;
    if (line.find_first_of("\r\n") != std::string::npos) continue;  // no header injection
    headers = lib->slist_append(headers, line.c_str());
  }
  lib->easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM time-outs
  lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocolsFor(request.url));
  lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
  lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.totalTimeoutSeconds));
  lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  lib->easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  lib->easy_setopt(curl, CURLOPT_USERAGENT, "ragbrawl");
  lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  lib->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  lib->easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  lib->easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  // curl leaves the progress callback uncalled unless this is 0, and then abort would go
  // unnoticed.
  lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  if (headers) lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    lib->easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, so the body must stay unchanged until easy_perform
    // returns. The explicit size lets the body contain zero bytes.
    lib->easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    lib->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  CURLcode code = lib->easy_perform(curl);
  if (code == CURLE_OK) {
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    // tooLarge goes first: a stop by OnBody arrives as a write error, which Classify would call
    // Other.
    response.error = t.tooLarge ? HttpError::TooLarge : Classify(code);
    response.body.clear();
    if (response.error == HttpError::TooLarge) {
      // The status and headers did arrive; callers that only want a header may use them.
      response.errorMessage = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
      lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
      response.errorMessage = errbuf[0] ? errbuf : lib->easy_strerror(code);
      response.headers.clear();
      response.status = 0;
    }
  }
  lib->slist_free_all(headers);
  lib->easy_cleanup(curl);
  return response;
}

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options)
    : queue_(options.queue ? *options.queue : MainThread()), pool_(options.workers) {}

HttpClient::~HttpClient() { Shutdown(); }

void HttpClient::Shutdown() {
  abort_ = true;
  pool_.Stop();
}

void HttpClient::Send(HttpRequest request, HttpCallback done, std::weak_ptr<const void> owner) {
  const std::weak_ptr<const void> none;
  // expired() is true both for an owner that has gone and for one never given. Only a weak_ptr
  // that never had an owner orders equal to an empty one in both directions. This must be computed
  // before owner is moved into the job.
  const bool hasOwner = owner.owner_before(none) || none.owner_before(owner);  // an owner was given at all
  auto job = [this, request = std::move(request), done = std::move(done), owner = std::move(owner), hasOwner]() mutable {
    HttpResponse r = Perform(request, abort_);
    if (abort_) return;  // shutting down: nobody waits for it any more
    // This closure does not capture the client, so it can still run from the queue after the
    // client is destroyed.
    queue_.Post([r = std::move(r), done = std::move(done), owner = std::move(owner), hasOwner]() {
      if (hasOwner && owner.expired()) return;
      if (done) done(r);
    });
  };
  if (!pool_.Submit(std::move(job))) {
    log::Warn("net: request refused, the HTTP client has shut down");
  }
}

void HttpClient::Get(std::string url, HttpCallback done, std::weak_ptr<const void> owner) {
  HttpRequest r;
  r.url = std::move(url);
  Send(std::move(r), std::move(done), std::move(owner));
}

void HttpClient::Post(std::string url, std::string body, HttpHeaders headers, HttpCallback done,
                      std::weak_ptr<const void> owner) {
  HttpRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  Send(std::move(r), std::move(done), std::move(owner));
}

}  // namespace rb::net
