/*
 * Keeps the typed text, filters what goes in, and shows it through a text component and a
 * placeholder. Append and Backspace build a new string and hand it to SetText, which filters,
 * stores, refreshes the display and then notifies. Focus is held twice, in focused_ and in the UI
 * system, and the activate, deactivate and disable methods keep the two in step. While focused, a
 * caret is drawn over the children.
 */
#include "engine/ui/input_field.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
namespace {

constexpr float kCaretWidth = 4;       // reference units
constexpr double kCaretPeriod = 1.06;  // seconds of one blink

size_t CountCodepoints(std::string_view s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte character
  // such as é counts once.
  for (char c : s)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

void InputField::SetText(std::string text) {
  text = Filter(text);
  // Compared after filtering: adding a letter to an integer field gives the same text and no
  // notification.
  if (text == text_) return;
  text_ = std::move(text);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Filter(text);
  Show();
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text ? text->ref<Text>() : Ref<Text>();
  Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder ? placeholder->ref<Graphic>() : Ref<Graphic>();
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent_.Get()) t->text = text_;
  if (Graphic* p = placeholder_.Get()) p->fadeAlpha = text_.empty() ? 1.0f : 0.0f;
}

// Keeps what the content type allows, without line breaks or control characters, up
// to the character limit.
std::string InputField::Filter(std::string_view utf8) const {
  std::string out;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    if (cp < 0x20 || cp == 0x7F) continue;
    bool digit = cp >= '0' && cp <= '9';
    if (contentType == ContentType::IntegerNumber) {
      // A minus counts only while nothing has been kept yet, so "1-2" becomes "12" and "-5" stays.
      if (!digit && !(cp == '-' && out.empty())) continue;
    } else if (contentType == ContentType::DecimalNumber) {
      bool dot = cp == '.' && out.find('.') == std::string::npos;
      if (!digit && !dot && !(cp == '-' && out.empty())) continue;
    }
    // The limit counts kept characters, so dropped ones use up no room.
    if (characterLimit > 0 && CountCodepoints(out) >= static_cast<size_t>(characterLimit)) break;
    out += EncodeUtf8({cp});
  }
  return out;
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  focusTime_ = engine().time().unscaledTime;
  if (UiSystem* ui = UiSystem::Of(engine())) ui->SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so a nested call from SetFocus or a handler returns at once
  // and onEndEdit is not invoked twice.
  focused_ = false;
  if (UiSystem* ui = UiSystem::Of(engine()); ui && ui->focusedField() == this) {
    ui->SetFocus(nullptr);
  }
  onEndEdit.Invoke(text_);
}

void InputField::Append(std::string_view utf8) {
  if (!focused_ || !IsInteractable()) return;
  SetText(text_ + std::string(utf8));
}

void InputField::Backspace() {
  if (!focused_ || !IsInteractable() || text_.empty()) return;
  // Works on a copy because SetText compares with text_; shortening text_ in place would look like
  // no change and skip the notification.
  std::string shorter = text_;
  PopUtf8(shorter);
  SetText(std::move(shorter));
}

void InputField::Submit() {
  if (!focused_) return;
  // onSubmit runs while the field is still focused, and onEndEdit follows. If the handler already
  // ended the edit, the call below does nothing.
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& /*eventData*/) {
  ActivateInputField();
}

// Hidden: the edit ends. Destroyed: it ends quietly, since the handlers' owners may be
// going with this scene and already be gone.
void InputField::OnDisable() {
  Selectable::OnDisable();
  if (!isDestroyed()) {
    DeactivateInputField();
    return;
  }
  focused_ = false;
  if (UiSystem* ui = UiSystem::Of(engine()); ui && ui->focusedField() == this) {
    ui->SetFocus(nullptr);
  }
}

void InputField::UpdateVisuals() {
  Selectable::UpdateVisuals();
  Show();
}

// A blinking bar in the text's colour after the last character while focused.
void InputField::DrawOverChildren(const DrawContext& context) {
  Text* t = textComponent_.Get();
  if (!focused_ || !t || !context.overlay) return;
  // Counting from the moment of focus makes the caret start visible; it shows for the first 0.53
  // seconds of each period.
  if (std::fmod(context.time - focusTime_, kCaretPeriod) > kCaretPeriod * 0.5) return;
  const RectTransform* rt = t->rectTransform();
  Font* font = t->ResolveFont();
  if (!rt || !font) return;
  std::vector<std::string> lines = t->Lines();
  std::string last = lines.empty() ? std::string() : lines.back();
  Vector2 block = t->renderedSize();
  float lastWidth = font->LineWidth(DecodeUtf8(last), t->fontSize);
  float height = font->Ascent(t->fontSize) - font->Descent(t->fontSize);
  // Without lines there is no text block to measure, so one line's height stands in and the caret
  // keeps its place in an empty field.
  if (lines.empty()) block = {0, height};
  Rect r = rt->rect();
  Vector2 a = AlignmentPoint(t->alignment);
  float left = r.x + a.x * r.width - a.x * block.x;
  float top = r.y + a.y * r.height + (1 - a.y) * block.y;
  float x = left + (block.x - lastWidth) * a.x + lastWidth + kCaretWidth;
  float bottom = top - block.y;
  Rect caret{x - kCaretWidth * 0.5f, bottom, kCaretWidth, height};
  OverlayRect out;
  if (!PlaceRect(rt->localToWorldMatrix(), caret, context, out)) return;
  out.color = {t->color.r, t->color.g, t->color.b, t->color.a * context.alpha};
  context.overlay->DrawRect(out);
}

}  // namespace engine::ui
