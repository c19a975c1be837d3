/*
 * Splits text at its line breaks, then fills each line with as many characters as fit, going back
 * to the last space where there is one. The work is done on decoded code points, so a break can't
 * fall inside a UTF-8 sequence, and each line is encoded again at the end.
 */
#include "engine/ui/text_layout.hpp"

#include "engine/render/font.hpp"

namespace engine::ui {
namespace {

using Codepoints = std::vector<uint32_t>;

float Width(const Font& font, const Codepoints& cps, size_t from, size_t to, float size) {
  return font.LineWidth(Codepoints(cps.begin() + from, cps.begin() + to), size);
}

void WrapParagraph(const Font& font, const Codepoints& para, float size, float maxWidth,
                   std::vector<std::string>& out) {
  size_t start = 0;
  const size_t n = para.size();
  if (n == 0) {
    out.emplace_back();
    return;
  }
  while (start < n) {
    // Takes one character even if it is wider than the line, so the loop always moves on.
    size_t end = start + 1;
    size_t lastSpace = 0;  // 0: none yet on this line
    while (end < n && Width(font, para, start, end + 1, size) <= maxWidth) {
      if (para[end] == ' ') lastSpace = end;
      ++end;
    }
    if (end < n) {
      if (para[end] == ' ') {
        lastSpace = end;  // the break falls on a space: the whole word fits
      }
      // For "ab cd" with room for four characters, end stops at 4 and lastSpace is 2, so the line
      // is "ab". With no space found, the break stays inside the word.
      if (lastSpace > start) end = lastSpace;
    }
    size_t lineEnd = end;
    while (lineEnd > start && para[lineEnd - 1] == ' ')
      --lineEnd;  // no trailing blanks at a break
    out.push_back(EncodeUtf8(Codepoints(para.begin() + start, para.begin() + lineEnd)));
    start = end;
    if (start < n) {
      // Skips the blanks at the break so the next line starts with a word; blanks that open the
      // paragraph are kept.
      while (start < n && para[start] == ' ')
        ++start;
    }
  }
}

}  // namespace

std::string EncodeUtf8(const std::vector<uint32_t>& codepoints) {
  std::string out;
  for (uint32_t cp : codepoints) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // Two bytes carry 5 and 6 bits: 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

void PopUtf8(std::string& text) {
  if (text.empty()) return;
  size_t i = text.size() - 1;
  // Continuation bytes have 10 as their top bits, so this steps back to the lead byte. For the
  // bytes 61 C3 A9, i goes from 2 to 1 and 61 is left.
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
    --i;
  text.erase(i);
}

std::vector<std::string> WrapText(const Font& font, std::string_view utf8, float fontSize,
                                  float maxWidth) {
  std::vector<std::string> lines;
  Codepoints para;
  auto flush = [&] {
    // A paragraph that fits is kept whole, trailing blanks included, unlike a wrapped line.
    if (maxWidth <= 0 || font.LineWidth(para, fontSize) <= maxWidth) {
      lines.push_back(EncodeUtf8(para));
    } else {
      WrapParagraph(font, para, fontSize, maxWidth, lines);
    }
    para.clear();
  };
  for (uint32_t cp : DecodeUtf8(utf8)) {
    if (cp == '\n') {
      flush();
    } else {
      para.push_back(cp);
    }
  }
  // Adds what follows the last line break, so empty text gives one empty line.
  flush();
  return lines;
}

}  // namespace engine::ui
