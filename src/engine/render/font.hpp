#pragma once
// A TrueType font: measuring strings on the CPU, and glyphs baked on demand as signed
// distance fields into one atlas picture, so text scales and takes outlines cleanly.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/image.hpp"

namespace engine {

inline constexpr const char* kDefaultFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Decodes UTF-8; a bad byte becomes U+FFFD and decoding goes on.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

class Font {
 public:
  // Null, with a log line, when the file cannot be read or is not a font.
  static std::unique_ptr<Font> Load(const std::filesystem::path& file);
  static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string name);
  ~Font();

  const std::string& name() const { return name_; }
  // Distances in pixels for text of `pixelSize` (the height from descent to ascent).
  float Ascent(float pixelSize) const;
  float Descent(float pixelSize) const;  // negative: below the baseline
  float LineHeight(float pixelSize) const;
  // Width of the widest line and height of the whole block.
  Vector2 Measure(std::string_view utf8, float pixelSize, float lineSpacing = 1) const;
  float LineWidth(const std::vector<uint32_t>& line, float pixelSize) const;
  float Advance(uint32_t codepoint, uint32_t next, float pixelSize) const;

  // One baked glyph; sizes and offsets are in pixels of the base size.
  struct Glyph {
    bool visible = false;                     // false for blanks and when the atlas is full
    int x = 0, y = 0, width = 0, height = 0;  // rectangle in the atlas
    float offsetX = 0, offsetY = 0;           // top-left corner from the pen, y down
  };
  const Glyph& GetGlyph(uint32_t codepoint);
  // Size of the glyph pictures: a glyph drawn at pixelSize scales by pixelSize / baseSize.
  static constexpr float kBaseSize = 48;
  // Distance field spread: one base pixel is this much of the 0..1 field value.
  static constexpr float kFieldPerPixel = 16.0f / 255.0f;

  const Image& atlas() const { return atlas_; }
  // Bumps whenever a glyph is added to the atlas.
  uint32_t atlasVersion() const { return atlasVersion_; }

 private:
  Font() = default;
  int GlyphIndex(uint32_t codepoint) const;

  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<unsigned char> bytes_;
  std::string name_;
  float unitsToBase_ = 1;  // font units to base pixels
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  Image atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint32_t atlasVersion_ = 0;
  bool atlasFullLogged_ = false;
};

}  // namespace engine
