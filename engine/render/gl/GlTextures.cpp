/*
 * Loads the sprite images up front and answers lookups by name from a map. The constructor walks
 * the content folder and uploads each PNG; one that cannot be read leaves its reason in problems_
 * instead. Find then reads only the maps, and a miss is logged with that reason and stored as 0,
 * so the next lookup hits.
 */
#include "engine/render/gl/GlTextures.h"

#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/SpriteImage.h"

namespace engine::gl {

GlTextures::GlTextures(GlState& state, const std::filesystem::path& contentRoot) : state_(state) {
  std::error_code failure;
  for (auto entry = std::filesystem::recursive_directory_iterator(contentRoot, failure);
       !failure && entry != std::filesystem::recursive_directory_iterator();
       entry.increment(failure)) {
    const std::filesystem::path& file = entry->path();
    // An error from is_regular_file skips this entry alone, since increment sets `failure` anew
    // before the loop tests it.
    if (file.extension() != ".png" || !entry->is_regular_file(failure)) continue;
    Upload(file.lexically_relative(contentRoot).replace_extension().generic_string(), file);
  }
}

GlTextures::~GlTextures() {
  for (auto& [name, texture] : textures_) state_.DeleteTexture(texture);
}

void GlTextures::Upload(const std::string& sprite, const std::filesystem::path& file) {
  std::string problem;
  const std::optional<SpriteImage> image = ReadSpriteImage(file, problem);
  if (!image) {
    problems_.emplace(sprite, problem);
    return;
  }
  const GLuint texture = state_.NewTexture();
  // The name is new, so this bind reaches GL, and the glTex* calls below act on it.
  state_.BindTexture(0, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image->pixels.data());
  // Made after level 0 is filled, because the mipmaps are computed from it and the minifying
  // filter below samples them.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  textures_.emplace(sprite, texture);
}

TextureHandle GlTextures::Find(const std::string& sprite) {
  if (sprite.empty()) return 0;
  if (const auto found = textures_.find(sprite); found != textures_.end()) return found->second;
  const auto problem = problems_.find(sprite);
  const std::string reason = problem == problems_.end() ? "" : ": " + problem->second;
  Log::Info("RENDER -> sprite " + sprite + " has no image (" + sprite + ".png" + reason +
            "); drawn in its colour");
  // Said once: from now on the name is known to have no picture.
  textures_.emplace(sprite, 0);
  return 0;
}

}  // namespace engine::gl
