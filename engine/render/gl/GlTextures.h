#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/render/SpriteTable.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// Sprite images by their content name: "ui/sound_on" is content/ui/sound_on.png, read once
// through stb_image; a sprite's handle is its GL texture. A sprite without an image draws as
// its plain colour (texture 0), and that is told once in the log so a missing picture is
// noticed.
class GlTextures final : public SpriteTable {
 public:
  explicit GlTextures(std::filesystem::path contentRoot);
  ~GlTextures() override;
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  TextureHandle Find(const std::string& sprite) override;

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace engine::gl
