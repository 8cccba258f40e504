// Only plain web addresses reach the system's browser: an address comes from the
// configuration a server sends.
#include <gtest/gtest.h>

#include "engine/runtime/Browser.h"
#include "engine/runtime/Services.h"

using namespace rb;

TEST(Browser, OpensPlainWebAddressesOnlyAndNeverHeadless) {
  struct Case {
    const char* url;
    bool web;
  };
  // The refused addresses have another scheme, no host, a space or line break inside, or capitals
  // in the scheme; the empty string is refused too.
  for (const Case& c : {Case{"https://ragbrawl.example/community/page", true}, Case{"http://example.org", true},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"https://", false},
                        Case{"https:///path", false}, Case{"https://a.example/x y", false},
                        Case{"https://a.example/\n--flag", false}, Case{"HTTPS://A.EXAMPLE", false}, Case{"", false}}) {
    EXPECT_EQ(browser::IsWebAddress(c.url), c.web) << c.url;
  }
  // Must be set before Open is called. The address passed the check above, so the refusal comes
  // from the headless flag alone.
  Services::Get().headless = true;
  EXPECT_FALSE(browser::Open("https://ragbrawl.example/community/page")) << "a headless run starts no browser";
}
