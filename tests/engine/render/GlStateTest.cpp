#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/GameWindow.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {
namespace {

// A GL context of its own (SDL's offscreen driver on Mesa), with nothing drawn in it yet, so
// GL's state is what a new context starts with.
class GlStateTest : public ::testing::Test {
 protected:
  GlStateTest() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window =
        std::make_unique<GameWindow>(WindowSettings{.width = 64, .height = 64, .visible = false});
  }
  ~GlStateTest() override {
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  static GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }

  std::unique_ptr<GameWindow> window;
  GlState state;
};

TEST_F(GlStateTest, ASettingReachesGlOnceAndOnlyWhenItChanges) {
  ASSERT_TRUE(window->ready()) << window->error();
  state.Blend(true);
  state.Blend(true);
  state.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  state.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA,
                          GL_ONE_MINUS_SRC_ALPHA);
  state.DepthTest(true);
  state.DepthMask(false);
  state.DepthMask(false);
  state.DepthFunc(GL_LEQUAL);
  EXPECT_EQ(state.TakeStateChanges(), 5);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(Integer(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE);
  EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);

  state.Blend(false);
  state.DepthFunc(GL_LESS);
  EXPECT_EQ(state.TakeStateChanges(), 2);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(state.TakeStateChanges(), 0) << "taking the count starts it again";
}

TEST_F(GlStateTest, TexturesAreBoundPerUnitAndADeletedOneIsForgotten) {
  ASSERT_TRUE(window->ready()) << window->error();
  const GLuint first = state.NewTexture();
  const GLuint second = state.NewTexture();
  EXPECT_EQ(state.TakeObjectsMade(), 2);
  state.BindTexture(1, first);
  state.BindTexture(0, second);
  state.BindTexture(1, first);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(second)) << "unit 0 is active";
  glActiveTexture(GL_TEXTURE1);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(first));
  glActiveTexture(GL_TEXTURE0);

  // GL gives a deleted name out again; binding the new texture of that name must reach GL.
  state.DeleteTexture(second);
  const GLuint again = state.NewTexture();
  state.BindTexture(0, again);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(again));
}

}  // namespace
}  // namespace engine::gl
