// Writes PNG contact sheets of the generated pictures into a folder:
//   art_sheet OUT_DIR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/library.hpp"
#include "art/materials.hpp"
#include "art/pictures.hpp"
#include "art/scenery.hpp"
#include "art/skins.hpp"
#include "art/ui_sprites.hpp"

namespace {

// Lays images out in a grid on a checkered grey background so transparency shows.
engine::Image Sheet(const std::vector<const engine::Image*>& images, int columns) {
  // Cells are square and as large as the longest side of any image, plus 8 for a margin of 4
  // pixels on each side.
  int cell = 0;
  for (const engine::Image* image : images)
    cell = std::max({cell, image->width, image->height});
  cell += 8;
  // Rounds up so a partly filled last row gets its space: 14 images in 5 columns give 18 / 5 = 3
  // rows.
  int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
  engine::Image sheet{columns * cell, rows * cell, {}};
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      uint8_t v = ((x / 16 + y / 16) % 2) ? 150 : 120;
      uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  for (size_t i = 0; i < images.size(); ++i) {
    const engine::Image& image = *images[i];
    // Top left corner of the image inside its cell. Image 7 in 5 columns goes to column 2, row 1;
    // smaller images are not centred.
    int ox = static_cast<int>(i % columns) * cell + 4,
        oy = static_cast<int>(i / columns) * cell + 4;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* s = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        uint8_t* d = &sheet.rgba[(static_cast<size_t>(y + oy) * sheet.width + x + ox) * 4];
        // Blends straight alpha over the checkerboard, with 0.5 added to round. A value of 200 at
        // alpha 128 over 120 becomes 160. The sheet's own alpha stays 255.
        float a = s[3] / 255.0f;
        for (int c = 0; c < 3; ++c)
          d[c] = static_cast<uint8_t>(s[c] * a + d[c] * (1 - a) + 0.5f);
      }
    }
  }
  return sheet;
}

// A failed write is reported and the run goes on, so one bad file doesn't cost the other sheets.
void Write(const std::filesystem::path& file, const engine::Image& image) {
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    std::fprintf(stderr, "art_sheet: cannot write %s\n", file.string().c_str());
  }
}

// A view of a scenery set around a stand-in 4 x 4 floor, on its sky gradient.
engine::Image SceneryPreview(const art::Scenery& scenery, const art::PlatformMaterial& material) {
  const int w = 480, h = 300;
  art::Camera camera{{0, 9, -18}, {0, -1, 6}, 50};
  art::Rasterizer raster(w, h, camera);
  engine::MeshData ground =
      art::mesh::Transformed(art::mesh::Plane(60), {0, scenery.groundHeight, 0}, {}, {120, 1, 120});
  art::mesh::SetColor(ground, scenery.ground);
  raster.Draw(ground, {}, 0);
  for (int i = 0; i < 16; ++i) {
    // The integer i / 4 picks the row and i % 4 the column, giving offsets of -3.9, -1.3, 1.3 and
    // 3.9. A spacing of 2.6 for tiles 2.4 wide leaves gaps of 0.2.
    art::Part tile{art::Primitive::RoundedBox,
                   {(i % 4 - 1.5f) * 2.6f, -0.5f, (i / 4 - 1.5f) * 2.6f},
                   {2.4f, 1, 2.4f},
                   {},
                   material.color,
                   0,
                   0.15f};
    raster.Draw(art::BuildPart(tile), {}, 0);
  }
  for (const art::PropPlacement& p : scenery.placements) {
    const art::Prop& prop = scenery.props[static_cast<size_t>(p.prop)];
    for (const art::Part& part : prop.parts) {
      // The part is built in the prop's space first, then the placement's scale, yaw and position
      // move it into the scene, so all parts of a prop stay together.
      engine::MeshData m = art::mesh::Transformed(art::BuildPart(part), p.position,
                                                  engine::Quaternion::Euler(0, p.yaw, 0),
                                                  {p.scale, p.scale, p.scale});
      raster.Draw(m, {}, part.emissive);
    }
  }
  art::Canvas sky(w, h);
  // The gradient must be complete before the composite below, which lays the rendered scene over
  // it. Dividing by float(h) matters, as integer division would give 0 in each row.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      sky.At(x, y) = engine::Color::Lerp(scenery.skyTop, scenery.skyBottom, y / float(h));
  }
  sky.Composite(raster.Resolve({0.16f, 0.14f, 0.25f, 1}, 1), 0, 0);
  return sky.ToImage();
}

// One strip per sound: the waveform's min and max per column, left channel.
engine::Image Waveforms(const std::vector<engine::NamedSound>& sounds) {
  const int w = 800, strip = 60;
  engine::Image image{w, strip * static_cast<int>(sounds.size()), {}};
  // Fills all four bytes, giving opaque white, so the drawing below sets colour bytes only.
  image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
  for (size_t k = 0; k < sounds.size(); ++k) {
    const engine::SoundSamples& s = sounds[k].sound;
    size_t frames = s.Frames();
    for (int x = 0; x < w; ++x) {
      // Frames covered by column x. With 1000 frames, column 3 covers 3 and 4. A sound with fewer
      // frames than columns would give empty ranges, so b is at least a + 1; the f < frames test
      // below then covers a sound with no frames.
      size_t a = frames * x / w, b = std::max(a + 1, frames * (x + 1) / w);
      // Starting both at 0 makes each bar touch the centre line, and silence draws as a flat line.
      int lo = 0, hi = 0;
      for (size_t f = a; f < b && f < frames; ++f) {
        int v = s.samples[f * s.channels];
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
      // Loud samples go up, so hi gives the upper end. The scale is 28 pixels for full range: a hi
      // of 16384 gives y0 = 30 - 14 = 16, and a lo of -32768 gives y1 = 58.
      int y0 = strip / 2 - hi * (strip / 2 - 2) / 32768,
          y1 = strip / 2 - lo * (strip / 2 - 2) / 32768;
      for (int y = y0; y <= y1; ++y) {
        uint8_t* p = &image.rgba[((k * strip + y) * w + x) * 4];
        p[0] = 40, p[1] = 60, p[2] = s.loops ? 200 : 120;
      }
    }
    // The separator uses row 59 of the strip, just below the lowest row a waveform can reach.
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &image.rgba[((k * strip + strip - 1) * w + x) * 4];
      p[0] = p[1] = p[2] = 180;
    }
  }
  return image;
}

// Writes a 44-byte PCM header and then the samples straight from memory. WAV is little-endian, so
// this relies on a little-endian machine. If the file can't be opened, it is skipped without a
// message.
void WriteWav(const std::filesystem::path& file, const engine::SoundSamples& s) {
  FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) return;
  auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t bytes = static_cast<uint32_t>(s.samples.size() * 2);
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
  // data chunk's header make 36, plus the samples.
  std::fwrite("RIFF", 1, 4, f), u32(36 + bytes), std::fwrite("WAVEfmt ", 1, 8, f);
  // The format chunk is 16 bytes long and format 1 is uncompressed PCM.
  u32(16), u16(1), u16(static_cast<uint16_t>(s.channels)), u32(static_cast<uint32_t>(s.sampleRate));
  // Bytes per second, then bytes per frame, then bits per sample. Stereo at 44100 gives 176400 and
  // 4.
  u32(static_cast<uint32_t>(s.sampleRate * s.channels * 2)),
      u16(static_cast<uint16_t>(s.channels * 2)), u16(16);
  std::fwrite("data", 1, 4, f), u32(bytes);
  std::fwrite(s.samples.data(), 2, s.samples.size(), f);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(out);
  std::vector<art::Picture> pictures = art::GeneratePictures();
  // Holds plain pointers and is reused for each sheet, so the vectors it points into must stay
  // alive and unchanged until Sheet has run.
  std::vector<const engine::Image*> list;
  for (const art::Picture& p : pictures)
    list.push_back(&p.billboard);
  for (const art::Picture& p : pictures)
    list.push_back(&p.floor);
  Write(out / "pictures.png", Sheet(list, 5));
  std::vector<engine::Image> numbers = art::GenerateCountdown();
  list.clear();
  for (const engine::Image& n : numbers)
    list.push_back(&n);
  Write(out / "countdown.png", Sheet(list, 3));
  std::vector<art::Skin> skins = art::GenerateSkins();
  list.clear();
  for (const art::Skin& skin : skins)
    list.push_back(&skin.icon);
  Write(out / "skin_icons.png", Sheet(list, 6));
  // Full figures per rarity: front three-quarter views above, back views below.
  for (int r = 0; r < art::kRarityCount; ++r) {
    std::vector<engine::Image> figures;
    // The turn is the outer loop, so all front views of a rarity come before its back views.
    for (float turn : {25.0f, 155.0f}) {
      for (const art::Skin& skin : skins) {
        if (static_cast<int>(skin.rarity) != r) continue;
        float a = turn * engine::kDeg2Rad;
        // The camera circles a point at height 0.95 and looks at it from slightly above; at 25
        // degrees its offset is about (2.1, 1.25, 4.5).
        art::Vector3 target{0, 0.95f, 0};
        art::Camera camera{target + art::Vector3{std::sin(a), 0.25f, std::cos(a)} * 5.0f, target,
                           24};
        figures.push_back(art::RenderSkin(skin, 200, 300, camera).ToImage());
      }
    }
    list.clear();
    // Pointers are taken only now that figures is complete, because a push_back may move its
    // elements.
    for (const engine::Image& f : figures)
      list.push_back(&f);
    Write(out / ("skins_" + std::string(art::RarityName(static_cast<art::Rarity>(r))) + ".png"),
          Sheet(list, 6));
  }
  std::vector<art::PlatformMaterial> materials = art::GeneratePlatformMaterials();
  list.clear();
  for (const art::PlatformMaterial& m : materials)
    list.push_back(&m.texture);
  std::vector<art::Scenery> sceneries = art::GenerateSceneries();
  for (const art::Scenery& s : sceneries)
    list.push_back(&s.groundTexture);
  Write(out / "materials.png", Sheet(list, 7));
  std::vector<engine::Image> previews;
  for (size_t i = 0; i < sceneries.size(); ++i) {
    // The modulo reuses materials from the start when there are more sceneries than materials.
    previews.push_back(SceneryPreview(sceneries[i], materials[i % materials.size()]));
  }
  list.clear();
  for (const engine::Image& p : previews)
    list.push_back(&p);
  Write(out / "sceneries.png", Sheet(list, 2));
  art::UiSprites ui = art::GenerateUiSprites();
  list = {&ui.joystickBase, &ui.joystickKnob, &ui.particle, &ui.shadow, &ui.panel, &ui.coin};
  Write(out / "ui.png", Sheet(list, 6));
  list.clear();
  for (const art::NamedImage& e : ui.emoji)
    list.push_back(&e.image);
  for (const art::NamedImage& e : ui.icons)
    list.push_back(&e.image);
  Write(out / "emoji_icons.png", Sheet(list, 10));
  std::vector<engine::NamedSound> sounds = art::GenerateEffects();
  // The loop keeps the returned vector alive until it ends, so its sounds can be moved out instead
  // of copied.
  for (engine::NamedSound& m : art::GenerateMusic())
    sounds.push_back(std::move(m));
  Write(out / "sounds.png", Waveforms(sounds));
  for (const engine::NamedSound& s : sounds)
    WriteWav(out / (s.name + ".wav"), s.sound);
  return 0;
}
