/*
 * Turns a recorded run into one line of JSON and back. Reading narrows step by step: a plain file,
 * an object with an integer format, the format this build plays, the types and ranges of the other
 * fields, then the events one at a time. Each check guards the conversions after it, so their
 * order matters, and a failed one returns none with its reason in `error`.
 */
#include "app/Recording.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/content/JsonText.h"

namespace korvandel {

bool WriteRecording(const std::filesystem::path& file, const Recording& recording,
                    std::string& error) {
  // An explicit array, so that a run without input is written as [] and not as null; ReadRecording
  // insists on an array.
  nlohmann::json events = nlohmann::json::array();
  for (const engine::RecordedInput& input : recording.events) events.push_back(ToJson(input));
  const nlohmann::json document = {{"format", recording.format},
                                   {"seed", recording.seed},
                                   {"fps", recording.fps},
                                   {"content", recording.contentDigest},
                                   {"startState", recording.startState},
                                   {"frames", recording.frames},
                                   {"development", recording.development},
                                   {"events", std::move(events)}};
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << document.dump() << "\n";
  out.close();
  // Stream errors stick, so this one test covers a failed open, a failed write and, because close
  // came first, a failed flush of the last buffered bytes.
  if (!out) {
    error = "cannot write the recording " + file.string();
    return false;
  }
  return true;
}

std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error) {
  // Only a plain file: a folder cannot be read as one, and a pipe would wait for a writer.
  std::error_code failure;
  if (!std::filesystem::is_regular_file(file, failure)) {
    error = "cannot read the recording " + file.string() +
            (std::filesystem::exists(file, failure) ? ": it is not a file" : ": there is none");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the recording " + file.string();
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Parsed as all JSON from outside is, with its depth bounded: past it, no recording.
  engine::JsonProblem problem;
  // Text that does not parse becomes null, which the object test below turns away like other JSON
  // that is no recording.
  const nlohmann::json document =
      engine::ParseJson(text, engine::JsonComments::Refused, problem).value_or(nullptr);
  const auto isInteger = [&](const char* key) {
    return document.contains(key) && document[key].is_number_integer();
  };
  if (!document.is_object() || !isInteger("format")) {
    error = file.string() + " is not a recording of this game";
    return std::nullopt;
  }
  Recording recording;
  recording.format = document["format"].get<int>();
  // Compared before the other fields are looked at, so a recording of format 1 is reported as such
  // and not as damaged.
  if (recording.format != Recording::kFormat) {
    error = file.string() + " is a recording of format " + std::to_string(recording.format) +
            "; this build plays format " + std::to_string(Recording::kFormat);
    return std::nullopt;
  }
  // The || stops at the first failure, so the two get calls at the end run on keys already known
  // to hold integers. An fps of 0 is refused, while frames may be 0.
  if (!isInteger("seed") || !isInteger("fps") || !isInteger("frames") ||
      !document.contains("content") || !document["content"].is_string() ||
      !document.contains("startState") || !document["startState"].is_string() ||
      !document.contains("events") || !document["events"].is_array() ||
      document["fps"].get<int>() < 1 || document["frames"].get<int>() < 0) {
    error =
        file.string() + " is a damaged recording: it needs seed, fps, content, frames and events";
    return std::nullopt;
  }
  if (document.contains("development") && !document["development"].is_boolean()) {
    error = file.string() + " is a damaged recording: its development is neither true nor false";
    return std::nullopt;
  }
  recording.seed = document["seed"].get<std::uint32_t>();
  recording.fps = document["fps"].get<int>();
  recording.frames = document["frames"].get<int>();
  recording.contentDigest = document["content"].get<std::string>();
  recording.startState = document["startState"].get<std::string>();
  // A file without the key counts as false; the type was checked above because value() throws on a
  // mismatch.
  recording.development = document.value("development", false);
  const nlohmann::json& events = document["events"];
  for (std::size_t i = 0; i < events.size(); ++i) {
    engine::RecordedInput input;
    std::string expected;
    // One bad event refuses the whole recording. Events count from 0, so the second is reported as
    // event 1.
    if (!FromJson(events[i], input, expected)) {
      error = file.string() + " is a damaged recording: event " + std::to_string(i) + " is not " +
              expected;
      return std::nullopt;
    }
    recording.events.push_back(input);
  }
  return recording;
}

}  // namespace korvandel
