#pragma once
// A one-line text entry. A tap focuses it; while focused, typed text is added at the end,
// backspace removes the last character and Return submits. A press anywhere else ends
// the editing. The text shows in textComponent; the placeholder shows while it is empty.
#include <string>
#include <string_view>

#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable, public IPointerClickHandler {
 public:
  int characterLimit = 0;  // characters; 0: no limit
  ContentType contentType = ContentType::Standard;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSubmit;   // Return
  Event<const std::string&> onEndEdit;  // focus lost, by Return or a press elsewhere

  const std::string& text() const { return text_; }
  void SetText(std::string text);  // notifies onValueChanged when it changes
  void SetTextWithoutNotify(std::string text);

  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // Editing while focused; the UI system feeds what the keyboard types.
  void Append(std::string_view utf8);
  void Backspace();
  void Submit();

  void OnPointerClick(PointerEventData& eventData) override;
  void UpdateVisuals() override;
  void DrawOverChildren(const DrawContext& context) override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  std::string Filter(std::string_view utf8) const;
  void Show();

  std::string text_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace engine::ui
