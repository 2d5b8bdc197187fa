#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"

namespace engine {
namespace {

constexpr std::string_view kExpected = "{ \"clip\": \"<path of a WAV file>\" } or null";

// The clips content has named, one per path, for as long as the engine runs.
class AudioClipCache final : public EngineService {
 public:
  std::shared_ptr<AudioClip> Load(const std::string& path, ReadContext& context) {
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    if (normal.empty() || normal.is_absolute() || *normal.begin() == "..")
      context.Fail("a path inside the content folder");
    const std::string key = normal.generic_string();
    if (auto found = clips_.find(key); found != clips_.end()) return found->second;
    const std::filesystem::path file = Engine::Current().config().contentRoot / normal;
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored))
      context.Fail("the path of a file in the content folder (" + key + " does not exist)");
    std::string error;
    auto clip = AudioClip::Load(file, error);
    if (!clip) context.Fail("a WAV file that can be played (" + key + ": " + error + ")");
    clips_.emplace(key, clip);
    return clip;
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& value,
                                                  std::shared_ptr<AudioClip>& field,
                                                  ReadContext& context) {
  if (value.is_null()) {
    field = nullptr;
    return;
  }
  if (!value.is_object() || !value.contains("clip")) context.Fail(kExpected);
  codec::ExpectOnlyKeys(value, {"clip"}, context, kExpected);
  ReadScope scope(context, "clip");
  const nlohmann::json& path = value["clip"];
  if (!path.is_string()) context.Fail(kExpected);
  field = Engine::Current().Service<AudioClipCache>().Load(path.get<std::string>(), context);
}

}  // namespace engine
