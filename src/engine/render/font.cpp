/*
 * Turns a TrueType file into text metrics and into glyph pictures packed in one atlas. Load reads
 * the bytes, and FromBytes parses them and prepares a blank atlas. Measuring sums advances in font
 * units and scales them, without touching the atlas. GetGlyph rasterises a codepoint on its first
 * request, packs it on the current shelf and bumps the atlas version.
 */
#include "engine/render/font.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/log.hpp"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {
namespace {

// Width and height of the square atlas in pixels. It does not grow: once the shelves reach the
// bottom, further glyphs stay invisible.
constexpr int kAtlasSize = 1024;
// Matches the field's slope: 16 steps per pixel over 8 pixels is 128, so the value falls from 128
// on the outline to 0 at the border.
constexpr int kPadding = 8;  // base pixels of distance field around each glyph
constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    if (extra < 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. E2 82 AC has extra = 2 and mask 0x0F: 2,
    // then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      // Steps over one byte only, so a valid character right after a cut sequence survives: E2 82
      // 41 gives U+FFFD, U+FFFD, 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log("font ", file.string(), " cannot be read");
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), file.stem().string());
}

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string name) {
  std::unique_ptr<Font> font(new Font());
  // The bytes must reach their final owner before stbtt_InitFont, which keeps a pointer into them
  // instead of a copy.
  font->bytes_ = std::move(bytes);
  font->name_ = std::move(name);
  font->info_ = std::make_unique<Info>();
  // Data shorter than a 12-byte font header gets offset -1 and takes the failure path below.
  int offset = font->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->bytes_.data(), offset)) {
    Log("font ", font->name_, " is not a TrueType font");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->info_->font, &font->ascent_, &font->descent_, &font->lineGap_);
  // This scale makes ascent minus descent exactly 48 pixels, so Ascent(24) - Descent(24) is 24.
  font->unitsToBase_ = stbtt_ScaleForPixelHeight(&font->info_->font, kBaseSize);
  font->atlas_.width = kAtlasSize;
  font->atlas_.height = kAtlasSize;
  font->atlas_.rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  // Colour stays white from here on; GetGlyph writes just the alpha channel, which holds the
  // distance field.
  for (size_t i = 0; i < font->atlas_.rgba.size(); i += 4) {
    font->atlas_.rgba[i] = font->atlas_.rgba[i + 1] = font->atlas_.rgba[i + 2] = 255;
  }
  return font;
}

// Defined here because Info is a complete type only in this file, and unique_ptr needs that to
// delete it.
Font::~Font() = default;

float Font::Ascent(float pixelSize) const {
  return ascent_ * unitsToBase_ * pixelSize / kBaseSize;
}

float Font::Descent(float pixelSize) const {
  return descent_ * unitsToBase_ * pixelSize / kBaseSize;
}

float Font::LineHeight(float pixelSize) const {
  return (ascent_ - descent_ + lineGap_) * unitsToBase_ * pixelSize / kBaseSize;
}

int Font::GlyphIndex(uint32_t codepoint) const {
  int g = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
  // Index 0 means the font lacks the character, so '?' stands in. If '?' is absent too, the font's
  // own missing-glyph shape is used.
  if (g == 0 && codepoint != '?') g = stbtt_FindGlyphIndex(&info_->font, '?');
  return g;
}

float Font::Advance(uint32_t codepoint, uint32_t next, float pixelSize) const {
  int g = GlyphIndex(codepoint);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, g, &advance, &bearing);
  float units = static_cast<float>(advance);
  // Kerning depends on the following character; 0 marks the end of a line and adds none.
  if (next)
    units += static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, g, GlyphIndex(next)));
  return units * unitsToBase_ * pixelSize / kBaseSize;
}

float Font::LineWidth(const std::vector<uint32_t>& line, float pixelSize) const {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, pixelSize);
  }
  return w;
}

Vector2 Font::Measure(std::string_view utf8, float pixelSize, float lineSpacing) const {
  std::vector<uint32_t> all = DecodeUtf8(utf8);
  float widest = 0;
  int lines = 1;
  std::vector<uint32_t> line;
  for (uint32_t cp : all) {
    if (cp == '\n') {
      widest = std::max(widest, LineWidth(line, pixelSize));
      line.clear();
      ++lines;
    } else {
      line.push_back(cp);
    }
  }
  // The last line has no newline to close it. Empty text therefore measures as one line of width
  // 0, and a trailing newline adds a line of height.
  widest = std::max(widest, LineWidth(line, pixelSize));
  float height = Ascent(pixelSize) - Descent(pixelSize) +
                 static_cast<float>(lines - 1) * LineHeight(pixelSize) * lineSpacing;
  return {widest, height};
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  // The entry is stored before rasterising, so blanks and glyphs that find no room are remembered
  // as invisible and not tried again.
  Glyph& glyph = glyphs_[codepoint];
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* field =
      stbtt_GetGlyphSDF(&info_->font, unitsToBase_, GlyphIndex(codepoint), kPadding, 128,
                        kFieldPerPixel * 255.0f, &w, &h, &xoff, &yoff);
  if (!field) return glyph;  // a blank
  // Starts a new shelf below the tallest glyph of this one: with shelfX_ at 1000, a glyph 40 wide
  // would end at 1040, past 1024.
  if (shelfX_ + w > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kAtlasSize || w > kAtlasSize) {
    if (!atlasFullLogged_) Log("font ", name_, ": glyph atlas full, some glyphs are not drawn");
    atlasFullLogged_ = true;
    stbtt_FreeSDF(field, nullptr);
    return glyph;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = (static_cast<size_t>(shelfY_ + y) * kAtlasSize + shelfX_ + x) * 4;
      atlas_.rgba[i + 3] = field[y * w + x];
    }
  }
  stbtt_FreeSDF(field, nullptr);
  glyph = {true, shelfX_, shelfY_, w, h, static_cast<float>(xoff), static_cast<float>(yoff)};
  // The one-pixel gap, here and between shelves, keeps linear filtering from picking up a
  // neighbouring glyph.
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  ++atlasVersion_;
  return glyph;
}

}  // namespace engine
