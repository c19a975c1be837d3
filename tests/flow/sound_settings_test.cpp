// Music, sound effects and vibration behind their stored settings, and the toggles
// that switch them.
#include "engine/ui/image.hpp"
#include "flow_fixture.hpp"
#include "game/flow/setting_buttons.hpp"
#include "game/flow/settings_menu.hpp"
#include "game/state/manager_data.hpp"
#include "platform/vibration.hpp"

namespace flow_test {
namespace {

using game::ManagerData;
using Strings = std::vector<std::string>;

// Prepares toggle items and wires the sound and music toggles to them, so the tests can compare
// three things after an action: the stored setting, the picture and on/off objects shown, and the
// sounds or vibrations traced. A toggle reads its setting when it wakes, so a test stores the
// setting it wants before it makes the toggle. The stored settings are reached through static
// calls and the sound manager through a static instance, so cases in a loop set or rebuild what
// they need.
class SoundSettingsTest : public FlowFixture {
 protected:
  // A toggle's item: its image, the two pictures and the on and off objects.
  struct Item {
    // These pointers refer to objects that live in the engine, and are of no use once the item's
    // object is destroyed.
    game::SettingsMenuItems* item;
    engine::GameObject* on;
    engine::GameObject* off;
  };
  Item MakeItem(const char* name) {
    auto& rect = engine::ui::CreateUiObject(engine, name, &Canvas().transform());
    auto& item = rect.gameObject().AddComponent<game::SettingsMenuItems>();
    item.img = &rect.gameObject().AddComponent<engine::ui::Image>();
    // The two pictures differ in their first value, so comparing sprites tells on from off.
    item.imgOn = {11, 8, 8};
    item.imgOff = {12, 8, 8};
    auto& on = engine.CreateObject("On", &rect.transform());
    auto& off = engine.CreateObject("Off", &rect.transform());
    return {&item, &on, &off};
  }
  game::ButtonSound& MakeSoundToggle(Item& i) {
    // The scope closes on return, so the caller gets a toggle that has already read its setting
    // and shown it.
    engine::Engine::BuildScope scope(engine);  // fields first, then the toggle wakes
    auto& b = i.item->gameObject().AddComponent<game::ButtonSound>();
    b.SoundOn = i.on;
    b.SoundOff = i.off;
    b.settingsMenuItems = i.item;
    return b;
  }
  game::ButtonMusic& MakeMusicToggle(Item& i) {
    engine::Engine::BuildScope scope(engine);
    auto& b = i.item->gameObject().AddComponent<game::ButtonMusic>();
    b.MusicOn = i.on;
    b.MusicOff = i.off;
    b.settingsMenuItems = i.item;
    return b;
  }
};

TEST_F(SoundSettingsTest, SoundToggleClicksWhenSwitchingOffAndIsSilentSwitchingOn) {
  struct Case {
    int stored;
    Strings heard;
    int storedAfter;
  };
  // Stored 1 goes to 0 with one click, heard because effects are still on at the press; stored 0
  // goes to 1 in silence.
  const Case cases[] = {{1, {"sfxClick"}, 0}, {0, {}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ManagerData::SettingSound(c.stored);
    MakeSoundManager();
    Item item = MakeItem("Sound");
    game::ButtonSound& toggle = MakeSoundToggle(item);
    EXPECT_EQ(toggle.isSoudOn, c.stored != 0) << "read at creation";
    EXPECT_EQ(item.item->img->sprite, c.stored ? item.item->imgOn : item.item->imgOff);
    events.clear();
    toggle.ActionSound();
    EXPECT_EQ(Sounds(), c.heard);
    EXPECT_EQ(ManagerData::SettingSound(), c.storedAfter);
    EXPECT_EQ(item.on->activeSelf(), c.storedAfter == 1);
    EXPECT_EQ(item.off->activeSelf(), c.storedAfter == 0);
    EXPECT_EQ(item.item->img->sprite, c.storedAfter ? item.item->imgOn : item.item->imgOff);
    // With effects off, nothing plays anywhere, clicks included.
    events.clear();
    // Plays through the manager directly, to show that the new setting governs any effect and not
    // just the toggle's click.
    game::SoundManager::instance->PlaySoundFx(game::SoundManager::instance->sfxClick);
    EXPECT_EQ(Sounds().size(), c.storedAfter == 1 ? 1u : 0u);
    // The next case makes its own manager and item, so these go first, with a frame for the
    // destruction to be carried out.
    engine.Destroy(game::SoundManager::instance->gameObject());
    engine.Destroy(item.item->gameObject());
    Frames(1);
  }
}

TEST_F(SoundSettingsTest, MusicOffKeepsTheSourceSilentAndOnResumesTheClipItHeld) {
  game::SoundManager& sound = MakeSoundManager();
  ManagerData::SettingSound(0);  // only the music in the trace
  Item item = MakeItem("Music");
  game::ButtonMusic& toggle = MakeMusicToggle(item);
  ASSERT_TRUE(toggle.isMuisicOn);  // on by default
  sound.PlayBGSound(sound.BGMenu);
  EXPECT_TRUE(sound.BGSoundFx->isPlaying());

  toggle.ActionMusic();
  EXPECT_EQ(ManagerData::SettingMusic(), 0);
  EXPECT_FALSE(sound.BGSoundFx->isPlaying());
  events.clear();
  // A request made while music is off neither plays nor replaces the held clip: the later switch
  // back on is heard as BGMenu, not BGGamePlay.
  sound.PlayBGSound(sound.BGGamePlay);
  // A few frames give a late start the chance to show itself.
  Frames(3);
  EXPECT_FALSE(sound.BGSoundFx->isPlaying());
  EXPECT_TRUE(Sounds().empty());

  toggle.ActionMusic();
  EXPECT_EQ(ManagerData::SettingMusic(), 1);
  EXPECT_TRUE(sound.BGSoundFx->isPlaying());
  EXPECT_EQ(Sounds(), (Strings{"BGMenu"})) << "the clip it last held";
}

TEST_F(SoundSettingsTest, CountdownValuesTwoOneZeroPlayThreeTwoOneAndOthersNothing) {
  game::SoundManager& sound = MakeSoundManager();
  sound.sfxCountDown3 = audio->AddClip("sfxCountDown3", Tone(0.05));
  sound.sfxCountDown2 = audio->AddClip("sfxCountDown2", Tone(0.05));
  sound.sfxCoundDown1 = audio->AddClip("sfxCoundDown1", Tone(0.05));
  struct Case {
    int setting;
    Strings heard;
  };
  // The value picks the clip one higher: 2 plays sfxCountDown3, 1 plays sfxCountDown2 and 0 plays
  // sfxCoundDown1. The outer values 3 and -1 lie just past both ends and play nothing.
  const Case cases[] = {{1, {"sfxCountDown3", "sfxCountDown2", "sfxCoundDown1"}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ManagerData::SettingSound(c.setting);
    events.clear();
    for (int value : {3, 2, 1, 0, -1})
      sound.PlayCountdown(value);
    EXPECT_EQ(Sounds(), c.heard);
  }
}

TEST_F(SoundSettingsTest, VibrationPassesOnlyWithItsSettingAndAPositiveDuration) {
  game::SoundManager& sound = MakeSoundManager();
  ManagerData::SettingVibrate(0);
  sound.PlayVibrate(40);
  EXPECT_EQ(Count("vibrate"), 0);

  ManagerData::SettingVibrate(1);
  sound.PlayVibrate(40);
  ASSERT_EQ(Count("vibrate"), 1);
  // This refers into the events list, so it must be read before the list is cleared below.
  const engine::json::Value& e = events.back();
  EXPECT_EQ(e.Find("ms")->AsInt(), 40);
  EXPECT_FALSE(e.Find("gamepad")->AsBool()) << "no gamepad without the controller subsystem";

  events.clear();
  // Goes straight to the platform call with the setting still on, so it is the zero duration that
  // stops it; a log line is left in place of a vibration.
  platform::Vibration::Vibrate(0);
  EXPECT_EQ(Count("vibrate"), 0);
  EXPECT_EQ(Count("log"), 1);
}

TEST_F(SoundSettingsTest, VibrationToggleStoresItsStateAndReportsTheNewOne) {
  ManagerData::SettingVibrate(1);
  MakeSoundManager();
  Item item = MakeItem("Vibrate");
  game::ButtonVibration* made = nullptr;
  {
    // The inner block ends the scope before the first check, so the toggle has its fields and has
    // woken by then.
    engine::Engine::BuildScope scope(engine);
    made = &item.item->gameObject().AddComponent<game::ButtonVibration>();
    made->VibrateOn = item.on;
    made->VibrateOff = item.off;
    made->settingsMenuItems = item.item;
  }
  game::ButtonVibration& toggle = *made;
  EXPECT_TRUE(item.on->activeSelf());
  EXPECT_FALSE(item.off->activeSelf());
  toggle.ActionVibrate();
  EXPECT_EQ(ManagerData::SettingVibrate(), 0);
  EXPECT_FALSE(item.on->activeSelf());
  // Showing the on state leaves the stored 0 alone, and PlayVibrate follows the stored value, not
  // the picture.
  toggle.ActiveVibrate(true);  // shows only
  EXPECT_TRUE(item.on->activeSelf());
  EXPECT_EQ(ManagerData::SettingVibrate(), 0);
  game::SoundManager::instance->PlayVibrate(40);
  // Events are not cleared in this test, so the count also covers the press of the toggle itself.
  EXPECT_EQ(Count("vibrate"), 0);
}

}  // namespace
}  // namespace flow_test
