#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/WireFormat.h"

namespace engine {
namespace {

// Lines made of what a server said are blanked of the key and the secret, whatever they are
// made of: a key of stars once made the blanking go on for ever.
TEST(WithoutCredentialsTest, BlanksEveryCopyOfTheKeyAndTheSecretOnce) {
  struct Case {
    std::string text;
    std::string key;
    std::string secret;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"bad key k-123 and k-123", "k-123", "", "bad key *** and ***"},
      {"k-123 signed with s-9", "k-123", "s-9", "*** signed with ***"},
      {"a * and **", "*", "", "a *** and ******"},
      {"***", "***", "", "***"},
      {"aaaa", "aa", "", "******"},
      {"nothing to hide", "", "", "nothing to hide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WithoutCredentials(c.text, {"http://127.0.0.1:1/", c.key, c.secret}), c.expected);
  }
}

}  // namespace
}  // namespace engine
