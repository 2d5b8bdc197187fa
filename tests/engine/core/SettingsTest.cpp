/*
 * Checks how setting text becomes typed values. A map of names to text configures an engine, and
 * FindSetting then parses the entry by the type its key carries, giving nullopt plus an error line
 * when the text does not fit. Reads go through the current engine, so a TestEngine has to be alive
 * around them.
 */
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using std::chrono::milliseconds;
using testing::LogCapture;
using testing::TestEngine;

// The type argument picks the parser, so the same text can be valid under one key and refused
// under another.
constexpr SettingKey<bool> kSwitch{"test_switch"};
constexpr SettingKey<float> kRate{"test_rate"};
constexpr SettingKey<milliseconds> kWait{"test_wait_ms"};
constexpr SettingKey<std::string> kWord{"test_word"};

// Reads every test setting from an engine configured with `text` for each, and the error lines
// the reads wrote.
struct Reads {
  // An empty optional stands for both an unset and a refused setting; only the error lines tell
  // them apart.
  std::optional<bool> flag;
  std::optional<float> rate;
  std::optional<milliseconds> wait;
  std::optional<std::string> word;
  std::vector<std::string> errors;
};

Reads ReadAll(const std::string& text) {
  SettingValues values;
  for (std::string_view name : {kSwitch.name, kRate.name, kWait.name, kWord.name})
    values[std::string(name)] = text;
  TestEngine game({.settings = values});
  LogCapture log;
  // Braced initializers are evaluated left to right, so the error lines are collected after all
  // four reads. Moving log.errors() earlier would lose some.
  return {FindSetting(kSwitch), FindSetting(kRate), FindSetting(kWait), FindSetting(kWord),
          log.errors()};
}

TEST(SettingsTest, EachTypeReadsItsOwnTextAndReportsOtherText) {
  const Reads one = ReadAll("1");
  EXPECT_EQ(one.flag, true);
  EXPECT_EQ(one.rate, 1.0f);
  EXPECT_EQ(one.wait, milliseconds(1));
  EXPECT_EQ(one.word, "1");
  EXPECT_EQ(one.errors, std::vector<std::string>{});

  // A float and a string accept 0.5, so just the switch and the wait complain, in the order
  // ReadAll reads them.
  const Reads half = ReadAll("0.5");
  EXPECT_EQ(half.flag, std::nullopt);
  EXPECT_EQ(half.rate, 0.5f);
  EXPECT_EQ(half.wait, std::nullopt);
  EXPECT_EQ(half.errors, (std::vector<std::string>{
                             "SETTINGS ERROR -> the setting test_switch takes 1 or 0, not '0.5'",
                             "SETTINGS ERROR -> the setting test_wait_ms takes a whole number of "
                             "milliseconds, 0 or more, not '0.5'"}));

  for (const char* bad : {"-3", "yes", "", "12ms", "inf"}) {
    const Reads read = ReadAll(bad);
    EXPECT_EQ(read.flag, std::nullopt) << bad;
    EXPECT_EQ(read.wait, std::nullopt) << bad;
    EXPECT_EQ(read.word, bad);
    // Of these texts -3 alone is a valid float; as a wait it is refused for being below zero.
    // Infinity is refused as a rate too.
    EXPECT_EQ(read.rate, std::string(bad) == "-3" ? std::optional<float>(-3.0f) : std::nullopt)
        << bad;
  }
}

TEST(SettingsTest, AnUnsetSettingIsNoneWithoutAWord) {
  TestEngine game({.settings = {}});
  LogCapture log;
  EXPECT_EQ(FindSetting(kSwitch), std::nullopt);
  EXPECT_EQ(FindSetting(kWait), std::nullopt);
  EXPECT_FALSE(IsHeadless());
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(SettingsTest, WhatPutWritesReadsBackAsTheSameValue) {
  SettingValues values;
  Put(values, kSwitch, false);
  // The comparison below is exact, so the written text must keep enough digits to give back the
  // same float.
  Put(values, kRate, 0.1f);
  Put(values, kWait, milliseconds(2500));
  Put(values, kWord, "http://127.0.0.1:1/events");
  Put(values, setting::headless, true);
  TestEngine game({.settings = values});
  EXPECT_EQ(FindSetting(kSwitch), false);
  EXPECT_EQ(FindSetting(kRate), 0.1f);
  EXPECT_EQ(FindSetting(kWait), milliseconds(2500));
  EXPECT_EQ(FindSetting(kWord), "http://127.0.0.1:1/events");
  EXPECT_TRUE(IsHeadless());
}

}  // namespace
}  // namespace engine
