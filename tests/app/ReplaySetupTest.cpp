/*
 * Covers the two things a replay needs around its saved state: saying in words how the recorded
 * state differs from the one here, and a temporary folder that holds the recorded state. The
 * folder test uses the comparison to check what the folder contains. Its inner scope sets the
 * folder's lifetime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ReplaySetup.h"
#include "app/SavedState.h"

namespace korvandel {
namespace {

struct States {
  const char* recorded;
  const char* here;
  const char* difference;
};

class SavedStateDifferenceTest : public ::testing::TestWithParam<States> {};

TEST_P(SavedStateDifferenceTest, SaysInWordsWhichSavedValuesDiffer) {
  EXPECT_EQ(SavedStateDifference(GetParam().recorded, GetParam().here), GetParam().difference);
}

// Key order does not matter, and an empty text means no difference. A key that is absent differs
// from one set to 0: {} against a stage of 0 reads "not set in the recording and 0 here". Several
// differences are joined by "; ", and text that is not JSON gives a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SavedStateDifferenceTest,
    ::testing::Values(States{"{}", "{}", ""},
                      States{R"({"LEVEL_SAVEKEY":2,"MONEY_SAVEKEY":58.0})",
                             R"({"MONEY_SAVEKEY":58.0,"LEVEL_SAVEKEY":2})", ""},
                      States{R"({"LEVEL_SAVEKEY":2})", R"({"LEVEL_SAVEKEY":0})",
                             "LEVEL_SAVEKEY is 2 in the recording and 0 here"},
                      States{R"({"MONEY_SAVEKEY":58.0})", "{}",
                             "MONEY_SAVEKEY is 58.0 in the recording and not set here"},
                      States{"{}", R"({"STAGE_SAVEKEY":0,"session_count":1})",
                             "STAGE_SAVEKEY is not set in the recording and 0 here; "
                             "session_count is not set in the recording and 1 here"},
                      States{"not json", "{}", "the recording's saved state is damaged"}));

TEST(ReplayFolderTest, StartsInTheRecordedStateAndIsGoneAfterTheReplay) {
  const std::string state =
      R"({"MONEY_SAVEKEY":174.0,"LEVEL_SAVEKEY":3,"VIBRATION_CONTROLL_SAVEKEY":false,"session_count":2})";
  // Declared outside the block so that the path can still be checked once the folder object is
  // gone.
  std::filesystem::path made;
  {
    std::string error;
    const std::unique_ptr<ReplayFolder> folder = ReplayFolder::Make(state, error);
    ASSERT_TRUE(folder) << error;
    made = folder->path();
    EXPECT_EQ(SavedStateDifference(state, SavedStateJson(made).dump()), "");
  }
  // Leaving the block destroyed the ReplayFolder, which must take its directory with it.
  EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
}  // namespace korvandel
