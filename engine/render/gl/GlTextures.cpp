#include "engine/render/gl/GlTextures.h"

#include <stb_image.h>

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine::gl {

GlTextures::GlTextures(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

GlTextures::~GlTextures() {
  for (auto& [name, texture] : textures_)
    if (texture) glDeleteTextures(1, &texture);
}

GLuint GlTextures::Find(const std::string& sprite) {
  if (sprite.empty()) return 0;
  if (auto found = textures_.find(sprite); found != textures_.end()) return found->second;
  GLuint texture = 0;
  const std::filesystem::path file = root_ / (sprite + ".png");
  std::error_code ignored;
  int width = 0, height = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = std::filesystem::is_regular_file(file, ignored)
                              ? stbi_load(file.c_str(), &width, &height, &channels, 4)
                              : nullptr;
  if (pixels) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
  } else {
    Log::Info("RENDER -> sprite " + sprite + " has no image (" + sprite +
              ".png); drawn in its colour");
  }
  textures_.emplace(sprite, texture);
  return texture;
}

}  // namespace engine::gl
