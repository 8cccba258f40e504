// Opening a system library at run time: the first name that loads, calls bound by name, and
// a clear reason when the library or a call is missing.
#include <gtest/gtest.h>

#include "core/SharedLibrary.h"

namespace rb {
namespace {

TEST(SharedLibrary, TakesTheFirstNameThatLoadsAndBindsItsCalls) {
  SharedLibrary lib({"libno-such-library.so.9", "libm.so.6"});
  ASSERT_TRUE(lib.Loaded()) << lib.Why();
  double (*cosine)(double) = nullptr;
  lib.Bind("cos", cosine);
  ASSERT_TRUE(lib.AllBound());
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibrary, SaysWhatIsMissing) {
  SharedLibrary none({"libno-such-library.so.9"});
  EXPECT_FALSE(none.Loaded());
  EXPECT_NE(none.Why().find("libno-such-library.so.9"), std::string::npos) << none.Why();
  void (*f)() = nullptr;
  none.Bind("cos", f);
  EXPECT_EQ(f, nullptr);
  EXPECT_FALSE(none.AllBound());

  SharedLibrary lib({"libm.so.6"});
  double (*cosine)(double) = nullptr;
  void (*nothing)() = nullptr;
  lib.Bind("no_such_call", nothing).Bind("cos", cosine).Bind("neither_this", nothing);
  EXPECT_FALSE(lib.AllBound());
  EXPECT_EQ(lib.Missing(), "no_such_call") << "the first missing call is named";
  EXPECT_NE(cosine, nullptr);
  lib.Close();
  EXPECT_FALSE(lib.Loaded());
}

}  // namespace
}  // namespace rb
