/*
 * Keeps one dlopen handle, null until a name loads; symbol lookups then yield null too.
 */
#include "core/SharedLibrary.h"

#include <dlfcn.h>

namespace rb {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return;
    if (why_.empty()) {
      const char* error = dlerror();
      why_ = error ? error : std::string("cannot open ") + name;
    }
  }
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  // Clearing the handle makes a second Close do nothing and Loaded() report false.
  handle_ = nullptr;
}

}  // namespace rb
