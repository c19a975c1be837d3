/*
 * Gives the art tests a common library, a way to reduce its content to a 64-bit hash, and measures
 * for comparing images. The library is built once and handed out as const, while the image
 * functions are pure and read tightly packed RGBA bytes. LogCapture is different: it changes the
 * process-wide trace listener and stderr setting for as long as it lives.
 */
#pragma once
// Shared helpers for the art tests: one generated library, hashes and image measures.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "art/library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"

namespace art::test {

// Generating takes a moment; most tests read the same library.
inline const Library& SharedLibrary() {
  // A function-local static is built on the first call, even if several threads arrive together,
  // and later calls return the same object.
  static const Library library = GenerateLibrary();
  return library;
}

class Hasher {
 public:
  // Each byte is mixed into the running value, which wraps modulo 2^64, so the order of calls
  // matters and successive calls chain into one hash.
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
      value_ = (value_ ^ p[i]) * 1099511628211ull;
  }
  // Hashes the object's own memory, so it suits plain values. A type that points to its content,
  // such as std::string, needs its own method like Text.
  template <class T>
  void Pod(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) { Bytes(s.data(), s.size()); }
  void Add(const engine::Image& image) {
    // The dimensions go in first so that a 2 x 8 and a 4 x 4 image with identical bytes hash
    // differently.
    Pod(image.width), Pod(image.height), Bytes(image.rgba.data(), image.rgba.size());
  }
  void Add(const engine::MeshData& mesh) {
    Bytes(mesh.vertices.data(), mesh.vertices.size() * sizeof(engine::Vertex));
    Bytes(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
  }
  void Add(const engine::SoundSamples& sound) {
    Pod(sound.sampleRate), Pod(sound.channels), Pod(sound.loops);
    Bytes(sound.samples.data(), sound.samples.size() * sizeof(int16_t));
  }
  void Add(const Part& p) {
    Pod(p.primitive), Pod(p.position), Pod(p.size), Pod(p.rotation), Pod(p.color), Pod(p.emissive),
        Pod(p.param);
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 1469598103934665603ull;
};

inline uint64_t HashOf(const engine::Image& image) {
  Hasher h;
  h.Add(image);
  return h.value();
}

// Mean absolute difference of premultiplied RGBA, 0..1.
inline double MeanDifference(const engine::Image& a, const engine::Image& b) {
  // Both images must have the same size, since the loop runs over a and indexes b alike, and must
  // not be empty. Weighting by alpha keeps the hidden colour of transparent pixels out of the
  // result. Opaque white against full transparency adds 3 for colour and 1 for alpha per pixel,
  // and 4 / 4 gives 1.
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    double aa = a.rgba[i + 3] / 255.0, ba = b.rgba[i + 3] / 255.0;
    for (int c = 0; c < 3; ++c)
      sum += std::abs(a.rgba[i + c] / 255.0 * aa - b.rgba[i + c] / 255.0 * ba);
    sum += std::abs(aa - ba);
  }
  return sum / static_cast<double>(a.rgba.size());
}

// Overlap of the opaque parts (alpha > half): intersection over union, 0..1.
inline double SilhouetteOverlap(const engine::Image& a, const engine::Image& b) {
  // Starts at byte 3, the first alpha. With 30 pixels opaque in both and 40 in at least one, the
  // result is 0.75; two images without opaque pixels count as equal, 1.
  size_t both = 0, either = 0;
  for (size_t i = 3; i < a.rgba.size(); i += 4) {
    bool pa = a.rgba[i] > 127, pb = b.rgba[i] > 127;
    both += pa && pb;
    either += pa || pb;
  }
  return either ? static_cast<double>(both) / static_cast<double>(either) : 1.0;
}

// Alpha-weighted mean colour.
inline Color MeanColour(const engine::Image& image) {
  double r = 0, g = 0, b = 0, w = 0;
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    double a = image.rgba[i + 3] / 255.0;
    r += image.rgba[i] / 255.0 * a, g += image.rgba[i + 1] / 255.0 * a,
        b += image.rgba[i + 2] / 255.0 * a;
    w += a;
  }
  // With no visible pixel there is no mean, and dividing by w would give NaN.
  if (w <= 0) return Color::clear();
  return {static_cast<float>(r / w), static_cast<float>(g / w), static_cast<float>(b / w), 1};
}

// Straight-line distance in RGB; alpha is ignored. Black to white is sqrt(3), about 1.73.
inline float ColourDistance(Color a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// x and y must lie inside the image; nothing checks them here.
inline uint8_t AlphaAt(const engine::Image& image, int x, int y) {
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

// Collects diagnostic log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    engine::log::SetStderr(false);
    // The listener keeps a pointer to this object, so the capture has to stay where it was built
    // until its destructor detaches it.
    engine::Trace::SetListener([this](const engine::json::Value& line) {
      const engine::json::Value* ev = line.Find("ev");
      const engine::json::Value* text = line.Find("line");
      if (ev && ev->AsString() == "log" && text) {
        std::lock_guard<std::mutex> lock(mutex_);  // generation logs from worker threads too
        lines.push_back(text->AsString());
      }
    });
  }
  ~LogCapture() {
    // Clears the listener rather than putting back an earlier one, so captures can't be nested.
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  bool Contains(const std::string& part) const {
    for (const std::string& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  std::mutex mutex_;
};

}  // namespace art::test
