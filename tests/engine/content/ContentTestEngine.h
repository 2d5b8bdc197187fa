#pragma once

#include "tests/support/TestEngine.h"

namespace engine::content_test {

// An engine reading the content tests' own fixture files in tests/data/content.
inline testing::TestEngineOptions TestContent() {
  testing::TestEngineOptions options;
  options.contentRoot = KORVANDEL_TEST_DATA_DIR "/content";
  return options;
}

}  // namespace engine::content_test
