#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/render/SpriteTable.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

// Sprite images by their content name: "ui/sound_on" is content/ui/sound_on.png. Every PNG of
// the content is read through stb_image and uploaded when the renderer is made, so no frame
// makes a texture; a sprite's handle is its GL texture. A sprite without an image draws as its
// plain colour (texture 0), and that is told once in the log so a missing picture is noticed.
class GlTextures final : public SpriteTable {
 public:
  GlTextures(GlState& state, const std::filesystem::path& contentRoot);
  ~GlTextures() override;
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  TextureHandle Find(const std::string& sprite) override;

 private:
  void Upload(const std::string& sprite, const std::filesystem::path& file);

  GlState& state_;
  std::unordered_map<std::string, GLuint> textures_;
  // Why each picture that could not be read was not, until a sprite asks for it.
  std::unordered_map<std::string, std::string> problems_;
};

}  // namespace engine::gl
