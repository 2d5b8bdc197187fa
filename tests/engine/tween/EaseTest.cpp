/*
 * Checks Evaluate for the eases in a table of reference values, running one parameterised test per
 * row. The two ends are compared exactly and the points at 0.25 and 0.5 within 1e-5. A new ease
 * needs only a new row.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct EaseCase {
  const char* name;
  Ease ease;
  // Needed beside the half value because Linear and the InOut eases all give 0.5 at half time;
  // only this point tells them apart. For example, InQuad gives 0.25 * 0.25 = 0.0625 and OutQuad 1
  // - 0.75 * 0.75 = 0.4375. The back and elastic eases may leave the range 0 to 1.
  float quarter;  // eased value at 0.25
  float half;     // at 0.5
};

// Reference values worked out from the usual easing formulas (back overshoot 1.70158, elastic
// period 0.3).
const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f},
    {"InQuad", Ease::InQuad, 0.0625f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f},
    {"InCubic", Ease::InCubic, 0.015625f, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.578125f, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.0625f, 0.5f},
    {"InSine", Ease::InSine, 0.0761205f, 0.2928932f},
    {"OutSine", Ease::OutSine, 0.3826834f, 0.7071068f},
    {"InOutSine", Ease::InOutSine, 0.1464466f, 0.5f},
    {"InBack", Ease::InBack, -0.0641366f, -0.0876975f},
    {"OutBack", Ease::OutBack, 0.8174102f, 1.0876975f},
    {"InOutBack", Ease::InOutBack, -0.0438488f, 0.5f},
    {"InElastic", Ease::InElastic, -0.0055243f, -0.015625f},
    {"OutElastic", Ease::OutElastic, 0.9116117f, 1.015625f},
    {"InOutElastic", Ease::InOutElastic, -0.0078125f, 0.5f},
    {"InBounce", Ease::InBounce, 0.0273438f, 0.234375f},
    {"OutBounce", Ease::OutBounce, 0.4726563f, 0.765625f},
    {"InOutBounce", Ease::InOutBounce, 0.1171875f, 0.5f},
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndFollowsItsCurve) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << "a finished tween must land exactly on its target";
  EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
  EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Eases, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
