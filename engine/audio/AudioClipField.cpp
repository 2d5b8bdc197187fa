/*
 * Reads an audio clip field from JSON: null clears it, and an object with a "clip" path is
 * resolved through a cache kept as an engine service. Fields that name the same file therefore
 * share one AudioClip, and the cache's own pointer keeps it in memory after the last field lets
 * go.
 */
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"

namespace engine {
namespace {

constexpr std::string_view kExpected = "{ \"clip\": \"<path of a WAV file>\" } or null";

// The clips content has named, one per path, for as long as the engine runs.
class AudioClipCache final : public EngineService {
 public:
  std::shared_ptr<AudioClip> Load(const std::string& path, ReadContext& context) {
    // A path written the way it is kept needs no second look at the disk.
    if (auto found = clips_.find(path); found != clips_.end()) return found->second;
    const ContentLibrary& library = Engine::Current().Service<ContentLibrary>();
    const std::string key = library.CheckedPath(path, context);
    // CheckedPath may return another spelling than the one written, so the key is looked up again
    // before the WAV is decoded.
    if (auto found = clips_.find(key); found != clips_.end()) return found->second;
    std::string error;
    auto clip = AudioClip::Load(library.root() / key, error);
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
  // Opened after the object's shape is checked, so only a path of the wrong type or a failed load
  // is reported under "clip".
  ReadScope scope(context, "clip");
  const nlohmann::json& path = value["clip"];
  if (!path.is_string()) context.Fail(kExpected);
  field = Engine::Current().Service<AudioClipCache>().Load(path.get<std::string>(), context);
}

}  // namespace engine
