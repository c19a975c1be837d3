// The settings menu of "MainMenu": a gear button in the top corner that fans out the
// music, sound and vibration toggles. Each toggle shows its setting's picture: a
// coloured disc with the setting's glyph when on, a grey one with a slash when off.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "game/flow/setting_buttons.hpp"
#include "game/flow/settings_menu.hpp"
#include "scenes/main_menu_flow.hpp"
#include "scenes/scene_parts.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::tween::Ease;

// ---- scene values --------------------------------------------------------------
constexpr Vector2 kCorner{1, 1};
// Measured from the top right corner, so both values are negative to move the menu left and down
// into view.
constexpr Vector2 kMenuPosition{-120, -120};
constexpr Vector2 kMainSize{160, 160};
constexpr Vector2 kItemSize{138, 138};
constexpr Vector2 kBadgeSize{46, 46};
constexpr Vector2 kBadgePosition{34, -34};
// With items 138 high, a step of 168 leaves a gap of 30 between neighbours.
constexpr float kItemStep = 168;  // reference units between fanned items, downwards
constexpr float kRotationSeconds = 0.4f;
constexpr float kExpandSeconds = 0.35f;
constexpr float kCollapseSeconds = 0.25f;
constexpr float kExpandFadeSeconds = 0.3f;
constexpr float kCollapseFadeSeconds = 0.2f;
constexpr Ease kRotationEase = Ease::OutCubic;
constexpr Ease kExpandEase = Ease::OutBack;
constexpr Ease kCollapseEase = Ease::InQuad;

constexpr int kPictureSize = 128;
// Rim width as a share of the picture: 0.06 of 128 is 7.68 pixels.
constexpr float kRimShare = 0.06f;
constexpr Color kGearColor = Color::FromBytes(90, 80, 180);
constexpr Color kOnColor = Color::FromBytes(70, 140, 235);
constexpr Color kOffColor = Color::FromBytes(150, 150, 165);
constexpr Color kRimColor = Color::FromBytes(255, 255, 255);
constexpr Color kSlashColor = Color::FromBytes(230, 70, 70);
constexpr Color kOnBadge = Color::FromBytes(60, 190, 120);
constexpr Color kOffBadge = Color::FromBytes(230, 70, 70);

// ---- pictures ------------------------------------------------------------------

float Smooth(float distanceInside) {
  // Turns a signed distance from an edge, in pixels, into coverage. Half a pixel inside gives 1,
  // the edge itself 0.5 and half a pixel outside 0, so edges blend over one pixel instead of
  // showing steps.
  return std::clamp(distanceInside + 0.5f, 0.0f, 1.0f);
}

// Blends a colour over one RGBA pixel whose colour is stored unmultiplied by its alpha. Callers
// must keep x and y inside the image, since they index the buffer directly.
void Over(engine::Image& image, int x, int y, Color c, float coverage) {
  if (coverage <= 0) return;
  uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  float a = c.a * coverage, under = p[3] / 255.0f;
  float out = a + under * (1 - a);
  // Reached with 0 when a fully transparent colour meets a transparent pixel; the division below
  // needs a positive alpha.
  if (out <= 0) return;
  const float src[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) {
    // Dividing by out removes the alpha weighting again. White at coverage 0.5 over an empty pixel
    // gives (1 * 0.5 + 0) / 0.5 = 1, so the edge stays white with alpha 128 instead of turning
    // grey.
    float mixed = (src[k] * a + p[k] / 255.0f * under * (1 - a)) / out;
    p[k] = static_cast<uint8_t>(std::lround(mixed * 255));
  }
  p[3] = static_cast<uint8_t>(std::lround(out * 255));
}

// A disc with a white rim, the glyph in white over it, and a slash when off.
engine::Image SettingPicture(const engine::Image* glyph, Color disc, bool slashed) {
  // Starts fully transparent, so the corners outside the disc stay see-through.
  engine::Image image{
      kPictureSize, kPictureSize,
      std::vector<uint8_t>(static_cast<size_t>(kPictureSize) * kPictureSize * 4, 0)};
  // The centre is 64 and the outer radius 63, which leaves a pixel for the soft edge. Less the rim
  // of 7.68, the coloured disc has a radius of 55.32.
  const float c = kPictureSize / 2.0f, outer = c - 1, rim = kPictureSize * kRimShare;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      // Adding 0.5 measures from the middle of the pixel, which keeps the disc symmetric about the
      // centre.
      float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      Over(image, x, y, kRimColor, Smooth(outer - d));
      // Painted over the full white disc, so only the outer ring of white remains as the rim.
      Over(image, x, y, disc, Smooth(outer - rim - d));
    }
  }
  // A missing or empty glyph leaves a plain disc.
  if (glyph && glyph->width > 0) {
    // Centres the glyph. One larger than the picture gets a negative offset and is cropped by the
    // check below: at 160 wide, ox is -16 and the first 16 columns are skipped.
    int ox = (kPictureSize - glyph->width) / 2, oy = (kPictureSize - glyph->height) / 2;
    for (int y = 0; y < glyph->height; ++y) {
      for (int x = 0; x < glyph->width; ++x) {
        int tx = x + ox, ty = y + oy;
        if (tx < 0 || ty < 0 || tx >= kPictureSize || ty >= kPictureSize) continue;
        Color g = glyph->At(x, y);
        // The glyph's alpha goes in as coverage while the colour's alpha is 1, so it counts once
        // and not squared.
        Over(image, tx, ty, {g.r, g.g, g.b, 1}, g.a);
      }
    }
  }
  if (slashed) {
    // The slash follows the diagonal where px equals py, with a half width of 7.04 pixels, and
    // ends at the inner edge of the rim. At px 10.5, py 0.5 the pixel lies 7.07 from the line,
    // just past the edge, and gets a coverage of about 0.47.
    const float half = kPictureSize * 0.055f, reach = outer - rim;
    for (int y = 0; y < kPictureSize; ++y) {
      for (int x = 0; x < kPictureSize; ++x) {
        float px = x + 0.5f - c, py = y + 0.5f - c;
        float across = std::abs(px - py) / std::sqrt(2.0f);
        float along = std::abs(px + py) / std::sqrt(2.0f);
        Over(image, x, y, kSlashColor, Smooth(half - across) * Smooth(reach - along));
      }
    }
  }
  return image;
}

// Uploaded once per run under its name; later scene loads find it again.
engine::Sprite Upload(engine::Engine& e, const std::string& name,
                      const std::function<engine::Image()>& paint) {
  engine::Renderer* renderer = engine::Renderer::Of(e);
  if (!renderer) return {};
  std::string key = "Settings/" + name;
  // The name alone decides which picture is found, and paint runs only when there is none.
  // Pictures that differ in colour or glyph therefore need different names.
  if (engine::Texture found = renderer->FindTexture(key)) return found;
  return renderer->AddTexture(paint(), {}, key);
}

// ---- objects -------------------------------------------------------------------

struct Toggle {
  // The two badge objects, passed on to the setting's component along with the item.
  GameObject* on;
  GameObject* off;
  game::SettingsMenuItems* item;
  engine::ui::Button* button;
};

// Builds one toggle under the menu: the picture, its on and off sprites, two badges and a button.
// It attaches no behaviour; BuildSettingToggles does that with the returned pointers.
Toggle BuildItem(engine::Engine& e, const GameAssets& assets, engine::Transform& menu,
                 const std::string& setting, const char* glyph) {
  const engine::Image* icon = assets.library.FindIcon(glyph);
  auto& img = flow_ui::Picture(e, menu, "Button" + setting, {}, {0.5f, 0.5f}, {}, kItemSize,
                               Color::white());
  img.color.a = 0;  // folded items start transparent
  auto& item = img.gameObject().AddComponent<game::SettingsMenuItems>();
  item.img = &img;
  // Upload calls the painter before it returns, if at all, so capturing the local icon by
  // reference is enough.
  item.imgOn = Upload(e, setting + "On", [&] { return SettingPicture(icon, kOnColor, false); });
  item.imgOff = Upload(e, setting + "Off", [&] { return SettingPicture(icon, kOffColor, true); });
  auto badge = [&](const std::string& name, const char* badgeGlyph, Color color) -> GameObject& {
    const engine::Image* mark = assets.library.FindIcon(badgeGlyph);
    // Keyed by the badge glyph and not by the setting, so the three toggles share one check and
    // one close texture.
    engine::Sprite picture = Upload(e, std::string("Badge") + badgeGlyph,
                                    [&] { return SettingPicture(mark, color, false); });
    return flow_ui::Picture(e, img.transform(), name, picture, {0.5f, 0.5f}, kBadgePosition,
                            kBadgeSize, Color::white())
        .gameObject();
  };
  GameObject& on = badge(setting + "On", "Check", kOnBadge);
  GameObject& off = badge(setting + "Off", "Close", kOffBadge);
  auto& button = img.gameObject().AddComponent<engine::ui::Button>();
  return {&on, &off, &item, &button};
}

}  // namespace

// Makes the toggles under the given parent and ties each to its own setting component. The
// returned order is music, sound, vibration, and BuildSettingsMenu passes it on unchanged as the
// menu's item order.
std::vector<game::SettingsMenuItems*> BuildSettingToggles(engine::Engine& e,
                                                          const GameAssets& assets,
                                                          engine::Transform& parent) {
  // The sound manager is made before these: the music toggle starts or stops its source.
  Toggle music = BuildItem(e, assets, parent, "Music", "Music");
  auto& buttonMusic = music.item->gameObject().AddComponent<game::ButtonMusic>();
  buttonMusic.MusicOn = music.on;
  buttonMusic.MusicOff = music.off;
  buttonMusic.settingsMenuItems = music.item;
  // The capture refers to the component, not to the local name, so it remains usable after this
  // function returns for as long as the component lives.
  music.button->onClick.AddListener([&buttonMusic] { buttonMusic.ActionMusic(); });

  Toggle sound = BuildItem(e, assets, parent, "Sound", "Sound");
  auto& buttonSound = sound.item->gameObject().AddComponent<game::ButtonSound>();
  buttonSound.SoundOn = sound.on;
  buttonSound.SoundOff = sound.off;
  buttonSound.settingsMenuItems = sound.item;
  sound.button->onClick.AddListener([&buttonSound] { buttonSound.ActionSound(); });

  Toggle vibrate = BuildItem(e, assets, parent, "Vibrate", "Vibrate");
  auto& buttonVibration = vibrate.item->gameObject().AddComponent<game::ButtonVibration>();
  buttonVibration.VibrateOn = vibrate.on;
  buttonVibration.VibrateOff = vibrate.off;
  buttonVibration.settingsMenuItems = vibrate.item;
  vibrate.button->onClick.AddListener([&buttonVibration] { buttonVibration.ActionVibrate(); });
  return {music.item, sound.item, vibrate.item};
}

// Hangs the menu under the tap-to-play button, so that button must already exist on a canvas;
// otherwise it logs a message and builds nothing.
void BuildSettingsMenu(engine::Engine& e, const GameAssets& assets) {
  GameObject* tap = e.Find("ButtonTapToPlay");
  auto* tapRect = tap ? tap->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!tapRect || !tapRect->canvas()) {
    engine::Log("BuildSettingsMenu: no tap-to-play button on a canvas; no settings menu");
    return;
  }
  auto& root = UiRect(e, "SettingsMenu", tap->transform(), kCorner, kMenuPosition, kMainSize);
  auto& menu = root.gameObject().AddComponent<game::SettingsMenu>();
  float pixels = tapRect->canvas()->scaleFactor();
  // Converts the step from reference units with the canvas scale at build time: a scale of 0.5
  // gives -84. Negative y fans the items downwards.
  menu.spacing = {0, -kItemStep * pixels};
  menu.rotationDuration = kRotationSeconds;
  menu.rotationEase = kRotationEase;
  menu.expandDuration = kExpandSeconds;
  menu.collapseDuration = kCollapseSeconds;
  menu.expandEase = kExpandEase;
  menu.collapseEase = kCollapseEase;
  menu.expandFadedDuration = kExpandFadeSeconds;
  menu.collapseFadedDuration = kCollapseFadeSeconds;

  // The toggles are made before the gear, which makes the gear the later sibling, above the folded
  // items that start at the same centre.
  menu.menuItems = BuildSettingToggles(e, assets, root.transform());

  const engine::Image* gear = assets.library.FindIcon("Gear");
  auto& main =
      flow_ui::Picture(e, root.transform(), "ButtonSettings",
                       Upload(e, "Gear", [&] { return SettingPicture(gear, kGearColor, false); }),
                       {0.5f, 0.5f}, {}, kMainSize, Color::white());
  menu.mainButton = &main.gameObject().AddComponent<engine::ui::Button>();
}

}  // namespace scenes
