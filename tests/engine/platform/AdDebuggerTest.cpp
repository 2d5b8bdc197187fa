/*
 * Checks that two requests to show the mediation debugger leave two identical log lines; the
 * capture starts after the engine, leaving its startup out of the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AdDebugger.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

TEST(AdDebuggerTest, HeadlessShowingLeavesOneLinePerRequest) {
  testing::TestEngine game;
  testing::LogCapture log;
  AdDebugger::ShowMediationDebugger();
  AdDebugger::ShowMediationDebugger();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"AD DEBUGGER -> SHOWN", "AD DEBUGGER -> SHOWN"}));
}

}  // namespace
}  // namespace engine
