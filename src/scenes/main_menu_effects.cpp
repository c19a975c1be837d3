// The feedback effects of "MainMenu": the praise sweep, the popup, the emoji container,
// the frame-rate counter and the fades of the end panels.
#include <string>

#include "art/ui_sprites.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/emoji_effect.hpp"
#include "game/effects/emoji.hpp"
#include "game/effects/fade_effect.hpp"
#include "game/effects/frame_counter.hpp"
#include "game/effects/praise_effect.hpp"
#include "game/shared/popup_effect.hpp"
#include "scenes/effects_overlay.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// ---- scene values (reference units of the 1080 x 1920 canvas) ------------------
constexpr Vector2 kCentre{0.5f, 0.5f};
// Below the floor: the emojis rise from the characters above it.
constexpr Vector2 kPraiseLine{0, -280};
constexpr Vector2 kPraiseSize{780, 230};
constexpr Vector2 kEmojiSize{150, 150};
constexpr Vector2 kPopupSize{700, 130};
constexpr Color kPopupBacking = Color::FromBytes(30, 22, 60, 215);
constexpr float kPanelBorder = art::kPanelBorder;
constexpr float kPopupFontSize = 70;
constexpr Color kPopupColor = Color::FromBytes(255, 226, 70);
constexpr Color kOutline = Color::FromBytes(40, 30, 80);
// Along the top edge in the middle: clear of the pause button, the match line, the gear,
// the cash counters and the title.
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kFpsPosition{0, -28};
constexpr Vector2 kFpsSize{260, 50};
constexpr float kFpsFontSize = 38;
constexpr Color kFpsColor = Color::FromBytes(120, 255, 140);
// Under the counter: the render level the window draws at.
constexpr Vector2 kRenderLevelAnchor{0.5f, 0};
constexpr Vector2 kRenderLevelPosition{0, -16};
constexpr Vector2 kRenderLevelSize{360, 34};
constexpr float kRenderLevelFontSize = 26;
constexpr Color kPanelDim = Color::FromBytes(10, 10, 30);
constexpr float kPanelDimOpacity = 0.55f;  // the dim behind an end panel, faded in
// Behind the level-failed panel the fall stays in sight: a light dim only.
constexpr float kFailedDimOpacity = 0.2f;
constexpr float kPanelOpacity = 1;  // the panel itself, faded in from 0.7

// The outline grows with the font: 5.6 units at size 70 and 3.52 at size 44. The label takes no
// taps, so it does not block buttons beneath it.
engine::ui::Text& OutlinedText(GameObject& o, const std::string& text, float fontSize,
                               Color color) {
  auto& label = o.AddComponent<engine::ui::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.outlineWidth = fontSize * 0.08f;
  label.outlineColor = kOutline;
  label.raycastTarget = false;
  return label;
}

// The picture is a child of RectDodge with the same size and no offset, so the outer rect sets the
// place on the canvas while the picture can move or scale inside it. The component sits on an
// object of its own off the canvas and reaches both through pointers.
void BuildPraise(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas) {
  RectTransform& dodge = UiRect(e, "RectDodge", canvas, kCentre, kPraiseLine, kPraiseSize);
  RectTransform& picture = UiRect(e, "imgTextEffect", dodge.transform(), kCentre, {}, kPraiseSize);
  auto& image = picture.gameObject().AddComponent<engine::ui::Image>();
  image.raycastTarget = false;
  auto& praise = e.CreateObject("PraiseEffect").AddComponent<game::PraiseEffect>();
  praise.RectDodge = &dodge;
  praise.imgTextEffect = &image;
  const auto& words = assets.art.praise;
  // The words are matched by position, so this order must agree with the order of
  // assets.art.praise. With fewer than five words the last slots keep their default sprites; words
  // past the fifth are ignored.
  engine::Sprite* slots[] = {&praise.spPerfect, &praise.spGreat, &praise.spExcellent,
                             &praise.spCool, &praise.spGood};
  for (size_t i = 0; i < words.size() && i < std::size(slots); ++i)
    *slots[i] = words[i];
}

// The text on a dark rounded backing, readable over sand and snow alike.
engine::Prefab PopupTemplate(engine::Sprite panel) {
  // The panel sprite is captured by value because the builder runs after this function has
  // returned. Each run makes a new popup without a parent, so whoever spawns it has to put it
  // under the canvas to be seen.
  return {"Popup", [panel](engine::Engine& e) -> GameObject& {
            RectTransform& rect = engine::ui::CreateUiObject(e, "Popup", nullptr);
            rect.SetSize(kPopupSize);
            auto& backing = rect.gameObject().AddComponent<engine::ui::Image>();
            backing.sprite = panel;
            backing.type = engine::ui::ImageType::Sliced;
            backing.border = {kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
            backing.color = kPopupBacking;
            backing.raycastTarget = false;
            // The label fills the backing and starts empty; the words are set on the spawned copy.
            RectTransform& label = UiFill(e, "Text", rect.transform());
            OutlinedText(label.gameObject(), "", kPopupFontSize, kPopupColor);
            return rect.gameObject();
          }};
}

// Makes an emoji without a picture; the sprites to choose from are in EmojiEffect's ListEmoji. The
// image takes no taps, so flying emojis do not get in the way of play.
engine::Prefab EmojiTemplate() {
  return {"Emoji", [](engine::Engine& e) -> GameObject& {
            RectTransform& rect = engine::ui::CreateUiObject(e, "Emoji", nullptr);
            rect.SetSize(kEmojiSize);
            rect.gameObject().AddComponent<engine::ui::Image>().raycastTarget = false;
            rect.gameObject().AddComponent<game::Emoji>();
            return rect.gameObject();
          }};
}

void BuildFrameRate(engine::Engine& e, engine::Transform& canvas) {
  RectTransform& rect = UiRect(e, "TestFPS", canvas, kTop, kFpsPosition, kFpsSize);
  auto& fps = rect.gameObject().AddComponent<game::TestFPS>();
  fps.FpsText = &OutlinedText(rect.gameObject(), "", kFpsFontSize, kFpsColor);
  RectTransform& level = UiRect(e, "RenderLevel", rect.transform(), kRenderLevelAnchor,
                                kRenderLevelPosition, kRenderLevelSize);
  fps.LevelText = &OutlinedText(level.gameObject(), "", kRenderLevelFontSize, kFpsColor);
  EffectsOverlay* overlay = EffectsOverlay::instance;
  if (overlay) {
    overlay->Attach(rect.gameObject());
  } else {
    rect.gameObject().SetActive(false);
  }
}

// The panel's dim fades in behind it, and the panel itself from 0.7 to full.
void AddPanelFades(engine::Engine& e, GameObject* panel, float dimOpacity) {
  // A controller without this panel is accepted and simply gets no fade.
  if (!panel) return;
  // The panel's own image turns transparent because the Fade child below draws the dim instead;
  // with both visible the dim would be applied twice and would not start from clear.
  if (auto* dim = panel->GetComponent<engine::ui::Image>()) dim->color = Color::clear();
  RectTransform& backdrop = UiFill(e, "Fade", panel->transform());
  // UiFill adds the backdrop after the existing children, where it would be drawn over them, so it
  // is moved to the front of the list and lies behind the panel's content.
  backdrop.transform().SetAsFirstSibling();
  backdrop.gameObject().AddComponent<engine::ui::Image>().color = kPanelDim;
  auto& fadeOut = panel->AddComponent<game::FadeEffect>();
  // The group sits on the backdrop alone, so fading it leaves the buttons and texts of the panel
  // untouched. The backdrop colour itself is opaque, which lets the group's opacity decide how
  // dark the dim is.
  fadeOut.fadePanel = &backdrop.gameObject().AddComponent<engine::ui::CanvasGroup>();
  fadeOut.fadeOutAmount = dimOpacity;
  fadeOut.isFadeIn = false;
  // Looked up by name: an end panel whose box is not called "Panel" gets the dim but no fade of
  // its own.
  if (engine::Transform* box = panel->transform().Find("Panel")) {
    auto& fadeIn = box->gameObject().AddComponent<game::FadeEffect>();
    fadeIn.fadePanel = &box->gameObject().AddComponent<engine::ui::CanvasGroup>();
    fadeIn.fadeInAmount = kPanelOpacity;
    fadeIn.isFadeIn = true;
  }
}

}  // namespace

void BuildEffectsUi(engine::Engine& e, const GameAssets& assets, engine::Transform& canvas,
                    game::GamePlayController& controller) {
  // The emojis under the praise word, which stays readable over them.
  RectTransform& emojis = UiFill(e, "EmojiEffect", canvas);
  auto& emoji = emojis.gameObject().AddComponent<game::EmojiEffect>();
  emoji.PrefabEmoji = EmojiTemplate();
  for (const auto& [name, sprite] : assets.art.emoji)
    emoji.ListEmoji.push_back(sprite);
  BuildPraise(e, assets, canvas);
  RectTransform& popups = UiFill(e, "PopupEffect", canvas);
  popups.gameObject().AddComponent<game::PopupEffect>().popupEffect =
      PopupTemplate(assets.art.panel);
  AddPanelFades(e, controller.LevelComplete, kPanelDimOpacity);
  AddPanelFades(e, controller.LevelFailed, kFailedDimOpacity);
  BuildFrameRate(e, canvas);
}

}  // namespace scenes
