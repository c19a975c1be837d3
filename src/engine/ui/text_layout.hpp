#pragma once
// Breaking text into lines that fit a width, with a TrueType font.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Font;
}

namespace engine::ui {

std::string EncodeUtf8(const std::vector<uint32_t>& codepoints);
// Removes the last character (not the last byte) of UTF-8 text.
void PopUtf8(std::string& text);

// Lines no wider than maxWidth at fontSize: breaks at spaces, and between characters
// inside a word that is wider than a line. Line breaks in the text always break.
// maxWidth <= 0 breaks only at line breaks.
std::vector<std::string> WrapText(const Font& font, std::string_view utf8, float fontSize,
                                  float maxWidth);

}  // namespace engine::ui
