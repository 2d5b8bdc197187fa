/*
 * Builds draw lists from small scenes and checks which list each thing lands in: mesh batches,
 * shadow casters, particles, the outline or the interface. The fixture makes a tagged camera
 * first, because without an enabled one the list has no world. Tests then add components, call
 * Build and read the result. A numbered sprite table takes the place of real pictures, so a quad's
 * texture can be checked as a plain number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/OutlineMarker.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Every name its own picture, numbered as first asked for; "missing" has none.
class NumberedSprites final : public SpriteTable {
 public:
  TextureHandle Find(const std::string& sprite) override {
    // 0 stands for no picture. It is returned before the list is touched, so such a name takes no
    // number and is not recorded.
    if (sprite.empty() || sprite == "missing") return 0;
    // The handle is the index plus one, which keeps 0 free: the first name gets 1, the second 2,
    // and the first asked again still gets 1.
    for (std::size_t i = 0; i < asked.size(); ++i)
      if (asked[i] == sprite) return static_cast<TextureHandle>(i + 1);
    asked.push_back(sprite);
    return static_cast<TextureHandle>(asked.size());
  }
  std::vector<std::string> asked;
};

class FrameBuilderTest : public ::testing::Test {
 protected:
  // The members below are built before this body runs, so the engine is up when the first object
  // is created.
  FrameBuilderTest() {
    GameObject& eye = GameObject::Create("Eye");
    eye.tag("MainCamera");
    eye.AddComponent<Camera>();
  }

  MeshRenderer& Mesh(const std::string& name, const std::shared_ptr<const engine::Mesh>& mesh,
                     const Vector3& at) {
    GameObject& object = GameObject::Create(name);
    object.transform().position(at);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.sharedMesh(mesh);
    return renderer;
  }

  // Stops at the first batch of the mesh, so copies split over two batches would give too small a
  // count. Meshes are told apart by address: pass the fixture's own box or sphere, not a new
  // shape.
  static std::size_t Instances(const std::vector<MeshBatch>& batches, const engine::Mesh& mesh) {
    for (const MeshBatch& batch : batches)
      if (batch.mesh == &mesh) return batch.instances.size();
    return 0;
  }

  // The order of these members matters: the engine is built first and destroyed last, and sprites
  // must exist before frames is made from it.
  testing::TestEngine game;
  NumberedSprites sprites;
  FrameBuilder frames{sprites};
  std::shared_ptr<const engine::Mesh> box = MakeBuiltinShape("box");
  std::shared_ptr<const engine::Mesh> sphere = MakeBuiltinShape("sphere");
};

TEST_F(FrameBuilderTest, CopiesOfAMeshShareOneBatchAndOnlyCastersGoIntoTheShadowPass) {
  Mesh("A", box, {1, 0, 0}).color(Colors::red);
  Mesh("B", box, {2, 0, 0});
  Mesh("Ball", sphere, {3, 0, 0}).castShadows(false);
  Mesh("Off", sphere, {4, 0, 0}).enabled(false);
  Mesh("Hidden", box, {5, 0, 0}).gameObject().SetActive(false);
  MeshRenderer& empty = Mesh("Empty", nullptr, {6, 0, 0});
  ASSERT_EQ(empty.sharedMesh(), nullptr);

  const DrawList& list = frames.Build();
  ASSERT_TRUE(list.world.has_value());
  // A, B and Ball count; the renderer that is off, the one on an inactive object and the one
  // without a mesh do not. Shadow casters are not added in, or the two boxes would make it 5.
  EXPECT_EQ(list.MeshInstances(), 3u);
  EXPECT_EQ(Instances(list.opaque, *box), 2u);
  EXPECT_EQ(Instances(list.opaque, *sphere), 1u);
  EXPECT_EQ(Instances(list.shadowCasters, *box), 2u);
  EXPECT_EQ(Instances(list.shadowCasters, *sphere), 0u);
  // A was made first and is expected at the front of the first batch. Column 3 of its matrix is
  // the translation.
  const MeshInstance& first = list.opaque.front().instances.front();
  EXPECT_EQ(first.color, Colors::red);
  EXPECT_FLOAT_EQ(first.model[3].x, 1.0f) << "the instance's place is its object's";
}

TEST_F(FrameBuilderTest, AFrameHoldsOnlyWhatShowsNowAndNoCameraMeansNoWorld) {
  MeshRenderer& a = Mesh("A", box, {1, 0, 0});
  EXPECT_EQ(frames.Build().MeshInstances(), 1u);
  a.enabled(false);
  EXPECT_EQ(frames.Build().MeshInstances(), 0u) << "last frame's instances are gone";
  // Back on, so that the zero below comes from the camera being off and not from the mesh.
  a.enabled(true);
  testing::Named("Eye").GetComponent<Camera>()->enabled(false);
  const DrawList& list = frames.Build();
  EXPECT_FALSE(list.world.has_value());
  EXPECT_EQ(list.MeshInstances(), 0u);
}

TEST_F(FrameBuilderTest, ParticlesGoWhereTheirAdditiveFlagSays) {
  GameObject& fx = GameObject::Create("Fx");
  ParticleSystem& covering = fx.AddComponent<ParticleSystem>();
  covering.rateOverTime(60.0f);
  covering.Play();
  // Particles appear over time, so frames must run before the build. The result is compared with
  // the system's own count, and the check above zero keeps two empty sides from passing as equal.
  game.RunFrames(10);
  const DrawList& list = frames.Build();
  EXPECT_EQ(list.coveringEffects.size(), static_cast<std::size_t>(covering.particleCount()));
  EXPECT_GT(list.coveringEffects.size(), 0u);
  EXPECT_TRUE(list.additiveEffects.empty());
  EXPECT_EQ(list.coveringEffects.front().mode, QuadMode::SoftDot);
}

TEST_F(FrameBuilderTest, TheOutlineHoldsTheMarkedObjectsMeshesWhileTheEffectIsOn) {
  GameObject& effectObject = GameObject::Create("Outline");
  OutlineEffect& effect = effectObject.AddComponent<OutlineEffect>();
  effect.fillAmount(1.7f);
  Mesh("Plain", box, {1, 0, 0});
  MeshRenderer& marked = Mesh("Marked", sphere, {2, 0, 0});
  marked.gameObject().AddComponent<OutlineMarker>();

  const DrawList& on = frames.Build();
  ASSERT_TRUE(on.outlineFill.has_value());
  EXPECT_FLOAT_EQ(*on.outlineFill, 1.0f) << "the fill is cut to a whole outline";
  EXPECT_EQ(Instances(on.outlined, *sphere), 1u);
  EXPECT_EQ(Instances(on.outlined, *box), 0u);
  effect.enabled(false);
  // An effect that is off gives no value at all, which stays distinct from an effect that is on
  // with a fill of 0.
  EXPECT_FALSE(frames.Build().outlineFill.has_value());
}

// The interface in hierarchy order: an image, then its child's label; a group at alpha 0 hides
// its element and everything under it; the notice goes over everything.
TEST_F(FrameBuilderTest, TheInterfaceIsItsImagesAndLabelsInOrderFadedByTheirGroups) {
  testing::ScreenSize screen(1080, 1920);
  GameObject& canvas = ui_test::MakeCanvas();
  GameObject& panel = ui_test::MakeBox(canvas, "Panel", {0, 0}, {200, 100});
  Image& image = panel.AddComponent<Image>();
  image.sprite("ui/panel");
  image.color({1, 1, 1, 0.5f});
  GameObject& caption = ui_test::MakeBox(panel, "Caption", {0, 0}, {200, 50});
  Text& label = caption.AddComponent<Text>();
  label.text("PLAY");
  label.alignment(TextAnchor::MiddleCenter);
  GameObject& faded = ui_test::MakeBox(canvas, "Faded", {0, 300}, {100, 100});
  // The alpha sits on the parent, yet neither its own image nor the one on Under may add an entry
  // to the four expected below.
  faded.AddComponent<CanvasGroup>().alpha(0.0f);
  faded.AddComponent<Image>();
  ui_test::MakeBox(faded, "Under", {0, 0}, {10, 10}).AddComponent<Image>().sprite("missing");

  const DrawList& list = frames.Build("no scene");
  // A wrong count ends the test here, since the entries are read by index: the panel's quad, the
  // caption's run, then the notice's band and its line.
  ASSERT_EQ(list.interface.size(), 4u);
  const auto& quad = std::get<Quad>(list.interface[0]);
  EXPECT_EQ(quad.mode, QuadMode::Textured);
  // The first handle the table gives out, here for the panel's picture.
  EXPECT_EQ(quad.texture, 1u);
  EXPECT_FLOAT_EQ(quad.colors[2].a, 0.5f);
  const auto& run = std::get<TextRun>(list.interface[1]);
  EXPECT_EQ(run.text, "PLAY");
  EXPECT_FLOAT_EQ(run.placement.horizontal, 0.5f);
  EXPECT_FLOAT_EQ(run.placement.vertical, 0.5f);
  // The run spans the caption's box, 200 wide, and not just the width of its letters.
  EXPECT_FLOAT_EQ(run.max.x - run.min.x, 200.0f);
  EXPECT_EQ(std::get<Quad>(list.interface[2]).mode, QuadMode::Plain) << "the notice's band";
  EXPECT_EQ(std::get<TextRun>(list.interface[3]).text, "no scene");
  EXPECT_EQ(list.InterfaceQuads(), 2u);
  EXPECT_EQ(list.TextRuns(), 2u);
  EXPECT_EQ(sprites.asked, std::vector<std::string>{"ui/panel"})
      << "the faded picture is not asked for";
}

}  // namespace
}  // namespace engine
