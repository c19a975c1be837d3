// Toggles and the text input field, driven by taps and typing.
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

using engine::ui::EditKey;
using engine::ui::InputField;
using engine::ui::Toggle;

// Builds controls with their child graphics and records their events in the lists below. The lists
// are shared by every control a test makes and are not cleared between steps, so expectations
// cover the whole test so far.
class Controls : public UiFixture {
 protected:
  Toggle& MakeToggle(Vector2 at) {
    RectTransform& r = Make("Toggle", {.anchored = at, .sizeDelta = {120, 120}});
    r.gameObject().AddComponent<engine::ui::Image>();
    auto& toggle = r.gameObject().AddComponent<Toggle>();
    RectTransform& mark = Make("Check", {.sizeDelta = {80, 80}}, &r);
    toggle.SetGraphic(&mark.gameObject().AddComponent<engine::ui::Image>());
    toggle.onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    return toggle;
  }
  InputField& MakeField(Vector2 at) {
    RectTransform& r = Make("Field", {.anchored = at, .sizeDelta = {600, 120}});
    r.gameObject().AddComponent<engine::ui::Image>();
    auto& field = r.gameObject().AddComponent<InputField>();
    // Anchors at opposite corners with a zero size delta stretch the child over the whole field.
    RectTransform& t =
        Make("Text", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}, &r);
    field.SetTextComponent(&t.gameObject().AddComponent<engine::ui::Text>());
    RectTransform& p =
        Make("Placeholder", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}, &r);
    auto& hint = p.gameObject().AddComponent<engine::ui::Text>();
    hint.text = "Level";
    field.SetPlaceholder(&hint);
    field.onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
    field.onSubmit.AddListener([this](const std::string& s) { submitted.push_back(s); });
    field.onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    return field;
  }
  // Queued text is handled by the frame that follows, so the result can be checked as soon as this
  // returns.
  void Type(const std::string& text) {
    ui.QueueText(text);
    Frame();
  }
  void Key(EditKey key) {
    ui.QueueEditKey(key);
    Frame();
  }

  std::vector<bool> changes;
  std::vector<std::string> values, submitted, ended;
};

TEST_F(Controls, ToggleReportsEachChange) {
  Toggle& toggle = MakeToggle({0, 0});
  engine::ui::Graphic& check = *toggle.graphic();
  EXPECT_EQ(check.fadeAlpha, 0);
  Tap(Screen({0, 0}));
  Tap(Screen({0, 0}));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  // The second tap has already switched it off, so this sets the value it has.
  toggle.SetIsOn(false);  // unchanged: no report
  // Skips the listeners but still updates the check mark.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(check.fadeAlpha, 1);
  EXPECT_EQ(changes.size(), 2u);
  // Blocks taps only; the later SetIsOn call changes the value and reports it.
  toggle.interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes.size(), 2u);
  toggle.SetIsOn(false);  // code still may
  EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
}

TEST_F(Controls, FieldTypesOnlyWhileFocused) {
  InputField& field = MakeField({0, 0});
  // Text typed without focus is dropped, not kept for later: after the tap the field starts from
  // empty.
  Type("12");  // not focused yet
  EXPECT_EQ(field.text(), "");
  Tap(Screen({0, 0}));
  EXPECT_TRUE(field.isFocused());
  Type("1");
  Type("2é");
  EXPECT_EQ(field.text(), "12é");
  EXPECT_EQ(field.textComponent()->text, "12é");
  EXPECT_EQ(field.placeholder()->fadeAlpha, 0);
  Key(EditKey::Backspace);  // removes the whole two-byte character
  EXPECT_EQ(field.text(), "12");
  // Submitting fires both the submit and the end-edit event and drops focus, but reports no value
  // change. The values list therefore has one entry for each of the three edits, with "2é" counted
  // as a single edit.
  Key(EditKey::Submit);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(values, (std::vector<std::string>{"1", "12é", "12"}));
  EXPECT_EQ(submitted, (std::vector<std::string>{"12"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"12"}));
  Type("3");
  EXPECT_EQ(field.text(), "12");
}

// What a keyboard types reaches the field through Input, in order with the editing
// keys of the same frame; nothing reaches a field that is not focused.
TEST_F(Controls, TypingThroughInputEditsTheFocusedField) {
  using Kind = engine::TextEdit::Kind;
  InputField& field = MakeField({0, 0});
  input.PushText("9");
  Frame();
  EXPECT_EQ(field.text(), "");
  Tap(Screen({0, 0}));
  input.PushText("4");
  // Has to act between the two texts: it removes the "4". If keys ran after all of the frame's
  // text, it would remove the "é" instead.
  input.PushEditKey(Kind::Backspace);
  input.PushText("5\xc3\xa9");
  input.PushEditKey(Kind::Text);  // not an editing key: ignored
  input.PushEditKey(Kind::Submit);
  input.PushText("6");  // after the submit: the field is no longer focused
  Frame();
  EXPECT_EQ(field.text(), "5\xc3\xa9");
  EXPECT_EQ(submitted, (std::vector<std::string>{"5\xc3\xa9"}));
  EXPECT_FALSE(field.isFocused());
  // Six items were pushed since the tap, but the Kind::Text key is not recorded. The "6" is
  // counted although the field did not take it.
  EXPECT_EQ(input.typed().size(), 5u) << "the frame's typing stays readable";
  Frame();
  EXPECT_TRUE(input.typed().empty());
}

TEST_F(Controls, PressElsewhereEndsTheEdit) {
  InputField& field = MakeField({0, 0});
  Tap(Screen({0, 0}));
  Type("7");
  // Leaving the field this way fires end-edit without submit and keeps the text.
  Tap(Screen({0, 600}));  // nothing there
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"7"}));
  EXPECT_TRUE(submitted.empty());
  EXPECT_EQ(ui.focusedField(), nullptr);
  // Focusing again resumes with the "7" still there, so the first backspace removes it and the
  // second finds nothing.
  Tap(Screen({0, 0}));
  Key(EditKey::Backspace);
  Key(EditKey::Backspace);  // on an empty field: nothing
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(field.placeholder()->fadeAlpha, 1);
}

// Standard text loses line breaks and tabs. Integers keep a minus only at the front, and decimals
// keep only the first point, so "1.5.2x" becomes "1.52". The limit counts characters, not bytes:
// "hél" is three characters in four bytes. A limit of 0 means no limit.
TEST_F(Controls, FieldFiltersItsContent) {
  struct Case {
    engine::ui::ContentType type;
    int limit;
    const char* typed;
    const char* kept;
  } cases[] = {
      {engine::ui::ContentType::Standard, 0, "ab\ncd\t!", "abcd!"},
      {engine::ui::ContentType::IntegerNumber, 0, "-1a2-3", "-123"},
      {engine::ui::ContentType::DecimalNumber, 0, "1.5.2x", "1.52"},
      {engine::ui::ContentType::Standard, 3, "héllo", "hél"},
  };
  for (const Case& c : cases) {
    InputField& field = MakeField({0, 0});
    field.contentType = c.type;
    field.characterLimit = c.limit;
    // Focuses the field from code, without a tap. The type and limit are set beforehand because
    // they filter text as it is typed.
    field.ActivateInputField();
    Type(c.typed);
    EXPECT_EQ(field.text(), c.kept) << c.typed;
    // The field is destroyed while still focused, and a frame runs before the next case puts a new
    // one in the same place.
    engine.Destroy(field.gameObject());
    Frame();
  }
}

}  // namespace
}  // namespace uitest
