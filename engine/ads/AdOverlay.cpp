/*
 * Builds the two ad layouts as trees of UI objects and hands back a small handle to them. Both
 * factories start from CanvasRoot, hang panels below it with Place and add text with Label. The
 * handle keeps references to the root and to the labels whose text can change later. Caption, Text
 * and Close look their reference up first, so a call whose object is gone does nothing.
 */
#include "engine/ads/AdOverlay.h"

#include <utility>

#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Above every screen of the game, the settings menu included.
constexpr int kOverlaySortingOrder = 100;

GameObject& CanvasRoot(const std::string& name) {
  GameObject& root = GameObject::Create(name);
  root.AddComponent<RectTransform>();
  CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
  scaler.referenceResolution({1080.0f, 1920.0f});
  scaler.matchWidthOrHeight(0.5f);
  root.AddComponent<Canvas>().sortingOrder(kOverlaySortingOrder);
  DontDestroyOnLoad(root);
  return root;
}

// Anchors are fractions of the parent, and sizeDelta is added to the span between them, so a zero
// sizeDelta fills exactly that span.
RectTransform& Place(GameObject& object, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 sizeDelta) {
  object.transform().SetParent(&parent.transform(), false);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin(anchorMin);
  rect.anchorMax(anchorMax);
  rect.sizeDelta(sizeDelta);
  return rect;
}

engine::Text& Label(GameObject& parent, const std::string& name, Vector2 anchorMin,
                    Vector2 anchorMax, int fontSize, const std::string& text) {
  GameObject& object = GameObject::Create(name);
  Place(object, parent, anchorMin, anchorMax, {0.0f, 0.0f});
  engine::Text& label = object.AddComponent<engine::Text>();
  label.text(text);
  label.fontSize(fontSize);
  label.alignment(TextAnchor::MiddleCenter);
  label.color(Colors::white);
  // Text lies in front of the backdrop, so it must let touches through to the backdrop's button.
  label.raycastTarget(false);
  return label;
}

}  // namespace

AdOverlay AdOverlay::FullScreen(const std::string& name, const std::string& image,
                                const std::string& text, std::function<void()> onTap) {
  AdOverlay overlay;
  GameObject& root = CanvasRoot(name);
  overlay.root_ = &root;

  GameObject& backdrop = GameObject::Create(name + "Backdrop");
  Place(backdrop, root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
  backdrop.AddComponent<Image>().color({0.05f, 0.05f, 0.1f, 0.94f});
  backdrop.AddComponent<Button>().onClick().AddListener(std::move(onTap));

  if (!image.empty()) {
    GameObject& picture = GameObject::Create(name + "Image");
    // The picture takes the middle 60% of the width, from 55% to 85% of the height; the text below
    // it ends at 55%, so the two never overlap.
    Place(picture, backdrop, {0.2f, 0.55f}, {0.8f, 0.85f}, {0.0f, 0.0f});
    Image& sprite = picture.AddComponent<Image>();
    sprite.sprite(image);
    sprite.raycastTarget(false);
  }
  overlay.text_ = &Label(backdrop, name + "Text", {0.05f, 0.25f}, {0.95f, 0.55f}, 64, text);
  overlay.caption_ = &Label(backdrop, name + "Caption", {0.05f, 0.08f}, {0.95f, 0.16f}, 44, "");
  return overlay;
}

AdOverlay AdOverlay::Banner(const std::string& name, const std::string& text) {
  AdOverlay overlay;
  GameObject& root = CanvasRoot(name);
  overlay.root_ = &root;
  GameObject& strip = GameObject::Create(name + "Strip");
  // Both vertical anchors are 0, so the height comes from sizeDelta alone. The pivot at the bottom
  // makes the 90 units rise from the screen edge; a centred pivot would put half of them below it.
  Place(strip, root, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 90.0f}).pivot({0.5f, 0.0f});
  Image& background = strip.AddComponent<Image>();
  background.color({0.1f, 0.1f, 0.15f, 0.9f});
  background.raycastTarget(false);
  overlay.text_ = &Label(strip, name + "Text", {0.0f, 0.0f}, {1.0f, 1.0f}, 40, text);
  return overlay;
}

// A banner never sets caption_, so this does nothing there.
void AdOverlay::Caption(const std::string& text) {
  if (engine::Text* caption = caption_.Get()) caption->text(text);
}

void AdOverlay::Text(const std::string& text) {
  if (engine::Text* label = text_.Get()) label->text(text);
}

void AdOverlay::Close() {
  if (GameObject* root = root_.Get()) Destroy(*root);
  root_ = nullptr;
}

}  // namespace engine
