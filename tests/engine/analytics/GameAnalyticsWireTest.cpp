/*
 * Checks the wire-level helpers of the analytics client against fixed inputs, with no server or
 * engine running. Two table tests feed answer texts, malformed ones included, to the init and
 * refusal readers and compare what was read. The others cover what is sent: a packed body is
 * unpacked again by a local zlib helper, a signature is compared with a known value, and a
 * generated id is checked by its shape.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/analytics/BodySignature.h"
#include "engine/analytics/GameAnalyticsInit.h"
#include "engine/analytics/GameAnalyticsRefusal.h"
#include "engine/analytics/GzipBody.h"
#include "engine/analytics/RandomId.h"

namespace engine::testing {
namespace {

TEST(GameAnalyticsInitTest, ReadsTheFlagAndTheServersClockAndNothingElse) {
  struct Case {
    std::string answer;
    bool readable;
    bool enabled;
    std::int64_t serverTs;
  };
  // Only a boolean "enabled" makes an answer readable. A bad clock does not spoil it:
  // 1766445000.75 loses its fraction, while a string, a negative number or 1e300 (beyond 64 bits)
  // reads as 0. The \xff case has a valid flag but is not UTF-8, so the whole answer is
  // unreadable.
  const std::vector<Case> cases = {
      {R"({"enabled":true,"server_ts":1766445000,"flags":[]})", true, true, 1766445000},
      {R"({"enabled":false,"server_ts":1766445000})", true, false, 1766445000},
      {R"({"enabled":true})", true, true, 0},
      {R"({"enabled":true,"server_ts":1766445000.75})", true, true, 1766445000},
      {R"({"enabled":true,"server_ts":"1766445000"})", true, true, 0},
      {R"({"enabled":true,"server_ts":-5})", true, true, 0},
      {R"({"enabled":true,"server_ts":1e300})", true, true, 0},
      {R"({"enabled":"true","server_ts":1766445000})", false, false, 0},
      {R"({"server_ts":1766445000})", false, false, 0},
      {"[true]", false, false, 0},
      {"<html>Bad gateway</html>", false, false, 0},
      {"", false, false, 0},
      {std::string("{\"enabled\":true,\"x\":\"\xff\"}"), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const GameAnalyticsInit init = ReadGameAnalyticsInit(c.answer);
    EXPECT_EQ(init.readable, c.readable);
    EXPECT_EQ(init.enabled, c.enabled);
    EXPECT_EQ(init.serverTs, c.serverTs);
  }
}

TEST(GameAnalyticsRefusalTest, CountsTheEventsA400ListsAndNothingElse) {
  // An empty list counts 0, which differs from no count at all. The 300 nested arrays are one
  // element to a plain size count, yet are expected to give none.
  const std::vector<std::pair<std::string, std::optional<std::size_t>>> cases = {
      {R"([{"event":{"category":"ads"},"errors":[{"error_type":"not_in_enum","path":"/ad_action"}]}])",
       1},
      {R"([{"errors":[]},{"errors":[]},{"errors":[]}])", 3},
      {"[]", 0},
      {R"({"errors":[{"path":"/ad_action"}]})", std::nullopt},
      {"<html>Bad request</html>", std::nullopt},
      {"", std::nullopt},
      {std::string("[\"\xff\"]"), std::nullopt},
      {std::string(300, '[') + std::string(300, ']'), std::nullopt},
  };
  for (const auto& [answer, count] : cases)
    EXPECT_EQ(GameAnalyticsRefusedCount(answer), count) << answer;
}

// Returns a marker text unless zlib reaches the end of the stream, checksum included, so a
// truncated body fails the comparison.
std::string Gunzip(const std::string& bytes) {
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  // The whole output must fit in this 1 MiB, as inflate is called once. The largest body here is
  // 588,890 bytes: 20,000 items of 25 characters plus 88,890 digits.
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : "(not a whole gzip stream)";
}

TEST(GameAnalyticsWireTest, BodiesAreGzipStreamsOfTheirBytes) {
  std::string large;
  for (int i = 0; i < 20000; ++i)
    large += "{\"category\":\"user\",\"n\":" + std::to_string(i) + "},";
  for (const std::string& body : {std::string(), std::string("[]"), large}) {
    const std::string packed = GzipBody(body);
    // Guards the two index reads below; even an empty body must yield a gzip header.
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f) << "gzip's magic bytes";
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
    EXPECT_EQ(Gunzip(packed), body);
  }
}

// The published HMAC-SHA256 test vector (RFC 4231, case 2), in base64.
TEST(GameAnalyticsWireTest, TheSignatureIsTheBase64HmacSha256OfTheBody) {
  EXPECT_EQ(BodySignature("Jefe", "what do ya want for nothing?"),
            "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
  EXPECT_NE(BodySignature("Jefe", "what do ya want for nothing!"),
            BodySignature("Jefe", "what do ya want for nothing?"));
}

TEST(GameAnalyticsWireTest, SessionIdsAreVersion4Uuids) {
  const std::string id = NewRandomUuid();
  ASSERT_EQ(id.size(), 36u) << id;
  // 32 hex digits and 4 dashes make the 36 characters. Position 14 holds the version, and position
  // 19 the variant, whose top bits 10 leave just 8, 9, a or b.
  for (const std::size_t dash : {8, 13, 18, 23}) EXPECT_EQ(id[dash], '-') << id;
  EXPECT_EQ(id[14], '4') << id;
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
  EXPECT_NE(NewRandomUuid(), id);
}

}  // namespace
}  // namespace engine::testing
