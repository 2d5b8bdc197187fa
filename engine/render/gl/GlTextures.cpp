#include "engine/render/gl/GlTextures.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/SpriteImage.h"

namespace engine::gl {

GlTextures::GlTextures(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

GlTextures::~GlTextures() {
  for (auto& [name, texture] : textures_)
    if (texture) glDeleteTextures(1, &texture);
}

TextureHandle GlTextures::Find(const std::string& sprite) {
  if (sprite.empty()) return 0;
  if (auto found = textures_.find(sprite); found != textures_.end()) return found->second;
  GLuint texture = 0;
  const std::filesystem::path file = root_ / (sprite + ".png");
  std::string problem;
  if (const std::optional<SpriteImage> image = ReadSpriteImage(file, problem)) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    const std::string reason = problem == "no file" ? "" : ": " + problem;
    Log::Info("RENDER -> sprite " + sprite + " has no image (" + sprite + ".png" + reason +
              "); drawn in its colour");
  }
  textures_.emplace(sprite, texture);
  return texture;
}

}  // namespace engine::gl
