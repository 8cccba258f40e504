// A system library opened at run time rather than linked, for the ones a start may never
// need (the sound mixer, the HTTP client): the first of its names that loads, and its calls
// looked up by name into typed pointers. It stays loaded for the run unless Close() is
// called; whatever was made inside it lives there.
//
//   SharedLibrary lib({"libcurl.so.4", "libcurl.so"});
//   if (!lib.Loaded()) log::Error("... ({})", lib.Why());
//   lib.Bind("curl_easy_init", c.easy_init).Bind("curl_easy_cleanup", c.easy_cleanup);
//   if (!lib.AllBound()) log::Error("... has no {}", lib.Missing());
#pragma once

#include <initializer_list>
#include <string>

namespace rb {

class SharedLibrary {
 public:
  // Tries the names in order (the distribution's versioned names first).
  explicit SharedLibrary(std::initializer_list<const char*> names);

  bool Loaded() const { return handle_ != nullptr; }
  // Why the first name failed to load, when none did.
  const std::string& Why() const { return why_; }

  // Looks the call up into `out` (null when missing; the first missing name is kept).
  template <typename F>
  SharedLibrary& Bind(const char* name, F& out) {
    out = reinterpret_cast<F>(Symbol(name));
    if (!out && missing_.empty()) missing_ = name;
    return *this;
  }
  bool AllBound() const { return Loaded() && missing_.empty(); }
  const std::string& Missing() const { return missing_; }

  // Unloads it (after a failed binding, before anything was made inside it).
  void Close();

 private:
  void* Symbol(const char* name) const;

  void* handle_ = nullptr;
  std::string why_, missing_;
};

}  // namespace rb
