/*
 * Synthesises the game's short sound effects: countdown beeps, five knocks, win and lose jingles,
 * a click and an unlock chime. Each builder sizes a buffer, lays voices and filtered noise over
 * one another in it by start time, and turns it into samples with ToSound. A voice is three
 * functions, for pitch, loudness and waveform, and small factories supply the common pitch curves
 * and envelopes. Noise seeds are constants, so the noise repeats from run to run. GenerateEffects
 * runs the builders and pairs each result with its name.
 */
#include <cmath>
#include <functional>

#include "art/sound.hpp"
#include "art/synth.hpp"

namespace art {
namespace {

using engine::kSampleRate;
using synth::kTwoPi;

// Renders `seconds` of a voice given as a function of time, integrating its frequency
// so pitch sweeps stay smooth.
struct Voice {
  std::function<float(float t)> hz;
  std::function<float(float t)> amp;
  // Takes the phase in radians and the time since this voice started, not since the buffer did, so
  // a changing timbre starts afresh with each note.
  std::function<float(float phase, float t)> wave;
};

// Start and length are cut to whole samples. Callers size their buffers to hold start + seconds of
// the longest voice.
void Render(synth::Buffer& out, float start, float seconds, const Voice& v) {
  size_t first = static_cast<size_t>(start * kSampleRate);
  size_t count = static_cast<size_t>(seconds * kSampleRate);
  float phase = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    out.Add(first + i, v.wave(phase, t) * v.amp(t));
    phase += kTwoPi * v.hz(t) / kSampleRate;
    // Dropping whole turns keeps the float phase small and precise. It has to be 64 turns, not
    // one: the bell in Unlock multiplies the phase by 3.5, and 3.5 * 64 = 224 is whole, while a
    // wrap after one turn would make it jump half a turn.
    if (phase > kTwoPi * 64) phase -= kTwoPi * 64;
  }
}

// Noise through a one-pole low-pass of the given cutoff, shaped by `amp`.
void Noise(synth::Buffer& out, float start, float seconds, float cutoff, uint64_t seed,
           const std::function<float(float)>& amp, bool highPass = false) {
  Rng rng(seed);
  // The share of the gap to the new sample that the filter closes per step: near 0 for a low
  // cutoff, nearing 1 for a high one. The high-pass output is what the low-pass leaves over, white
  // - low.
  float k = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
  float low = 0;
  size_t first = static_cast<size_t>(start * kSampleRate);
  size_t count = static_cast<size_t>(seconds * kSampleRate);
  for (size_t i = 0; i < count; ++i) {
    float white = rng.Float() * 2 - 1;
    low += (white - low) * k;
    float t = static_cast<float>(i) / kSampleRate;
    out.Add(first + i, (highPass ? white - low : low) * amp(t));
  }
}

// Linear rise to 1 over `attack`, then an exponential fall that is down to 37% after `tau`. The
// last 10 ms are also faded to zero, since a cut at a level above zero would click: with length
// 0.22 the factor at t = 0.215 is 0.5.
std::function<float(float)> Decay(float attack, float tau, float length) {
  return [=](float t) {
    if (t < attack) return t / attack;
    float fade = t > length - 0.01f ? std::max(0.0f, (length - t) / 0.01f) : 1.0f;
    return std::exp(-(t - attack) / tau) * fade;
  };
}

std::function<float(float)> Constant(float hz) {
  return [hz](float) { return hz; };
}

// Starts at `from` and closes in on `to`, with 37% of the distance left after `tau`: 440 to 140
// with tau 0.04 is at about 250 Hz after 40 ms.
std::function<float(float)> Sweep(float from, float to, float tau) {
  return [=](float t) { return to + (from - to) * std::exp(-t / tau); };
}

float Sine(float phase, float) {
  return std::sin(phase);
}

// A clean beep with a touch of third harmonic.
engine::SoundSamples Beep(float hz, float seconds, bool sparkle) {
  synth::Buffer b(static_cast<size_t>((seconds + 0.05f) * kSampleRate), 1, false);
  auto wave = [](float phase, float) { return std::sin(phase) + 0.25f * std::sin(3 * phase); };
  Render(b, 0, seconds, {Constant(hz), Decay(0.004f, seconds * 0.45f, seconds), wave});
  // Adds the fifth (1.5x) and the octave (2x) above the note. The higher the layer, the sooner it
  // decays, so the sound starts bright and ends plain.
  if (sparkle) {
    Render(b, 0, seconds, {Constant(hz * 1.5f), Decay(0.004f, seconds * 0.3f, seconds), Sine});
    Render(b, 0.0f, seconds,
           {Constant(hz * 2), Decay(0.004f, seconds * 0.2f, seconds),
            [](float p, float) { return 0.4f * std::sin(p); }});
  }
  return b.ToSound(0.8f, false);
}

// Cutoff in Hz. The thud's sweep from 190 down to 62 Hz passes it after about 40 ms, so its onset
// keeps more weight than its tail.
constexpr float kImpactHighPass = 120;

engine::SoundSamples Impact(int kind) {
  synth::Buffer b(static_cast<size_t>(0.45f * kSampleRate), 1, false);
  switch (kind) {
    case 1:  // bonk
      Render(b, 0, 0.22f, {Sweep(440, 140, 0.04f), Decay(0.002f, 0.06f, 0.22f), Sine});
      Noise(b, 0, 0.03f, 5000, 11, Decay(0.001f, 0.008f, 0.03f));
      break;
    case 2:  // thud
      Render(b, 0, 0.3f, {Sweep(190, 62, 0.05f), Decay(0.003f, 0.08f, 0.3f), Sine});
      Noise(b, 0, 0.18f, 1400, 12, Decay(0.002f, 0.04f, 0.18f));
      break;
    case 3:  // boing
      Render(
          b, 0, 0.42f,
          {[](float t) { return 260 + 220 * std::exp(-t / 0.12f) * std::sin(t * 70); },
           Decay(0.003f, 0.14f, 0.42f), [](float p, float) { return synth::Triangle(p) * 0.9f; }});
      break;
    case 4:  // smack
      Noise(b, 0, 0.1f, 2500, 14, Decay(0.001f, 0.025f, 0.1f), true);
      Render(b, 0, 0.12f, {Sweep(900, 220, 0.02f), Decay(0.001f, 0.03f, 0.12f), Sine});
      break;
    // GenerateEffects reaches this with kind 5; a kind outside 1 to 4 lands here too.
    default:  // whack
      Render(b, 0, 0.25f, {Sweep(560, 130, 0.05f), Decay(0.002f, 0.06f, 0.25f), [](float p, float) {
                             return synth::SoftSquare(p, 4) * 0.6f;
                           }});
      Noise(b, 0, 0.08f, 3000, 15, Decay(0.001f, 0.02f, 0.08f));
      break;
  }
  // Below this a knock only booms on big speakers and is lost on small ones.
  b.HighPass(kImpactHighPass, kSampleRate);
  return b.ToSound(0.85f, false);
}

// Tone of a note in the jingles: soft square lead with a bell on top.
void JingleNote(synth::Buffer& b, float start, float seconds, float midi, float level) {
  float hz = synth::MidiToHz(midi);
  Render(b, start, seconds,
         {Constant(hz), [=](float t) { return level * Decay(0.005f, seconds * 0.3f, seconds)(t); },
          [](float p, float) { return synth::SoftSquare(p, 4) * 0.5f + std::sin(p) * 0.5f; }});
  // The bell sounds an octave up and dies with a fixed 0.08 s, however long the note is.
  Render(b, start, seconds * 0.8f,
         {Constant(hz * 2),
          [=](float t) { return 0.3f * level * Decay(0.002f, 0.08f, seconds * 0.8f)(t); }, Sine});
}

engine::SoundSamples Win() {
  synth::Buffer b(static_cast<size_t>(1.9f * kSampleRate), 1, false);
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    JingleNote(b, 0.11f * i, 0.2f, notes[i], 1);
  // The chord comes in at 0.5 s, while the last run note (0.33 to 0.53 s) is still fading. Five
  // notes sound together, hence the lower level for each.
  for (float n : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f})
    JingleNote(b, 0.5f, 1.3f, n, 0.55f);
  Noise(
      b, 0.5f, 1.2f, 7000, 21,
      [](float t) { return 0.08f * std::exp(-t / 0.4f) * (t < 0.01f ? t / 0.01f : 1); }, true);
  return b.ToSound(0.85f, false);
}

engine::SoundSamples Lose() {
  synth::Buffer b(static_cast<size_t>(1.9f * kSampleRate), 1, false);
  const float notes[] = {67, 66, 65};
  auto wah = [](float p, float t) {
    // Opens and closes the tone: `open` runs from 0 to 1, giving SoftSquare a whole number from 2
    // to 6. A note starts in the middle, at 4.
    float open = 0.5f + 0.5f * std::sin(t * 9);
    return synth::SoftSquare(p, 2 + static_cast<int>(open * 4)) * 0.6f;
  };
  for (int i = 0; i < 3; ++i) {
    float hz = synth::MidiToHz(notes[i]);
    Render(b, 0.34f * i, 0.32f, {Constant(hz), Decay(0.01f, 0.25f, 0.32f), wah});
  }
  float low = synth::MidiToHz(64);
  Render(b, 1.02f, 0.85f,
         {[=](float t) {
            // Vibrato of 2% that takes a third of a second to reach full depth, on a pitch sagging
            // 12 Hz a second, about 10 Hz by the end of the note.
            return low * (1 + 0.02f * std::sin(t * 30) * std::min(t * 3, 1.0f)) - t * 12;
          },
          Decay(0.01f, 0.45f, 0.85f), wah});
  return b.ToSound(0.8f, false);
}

engine::SoundSamples Click() {
  synth::Buffer b(static_cast<size_t>(0.06f * kSampleRate), 1, false);
  Render(b, 0, 0.05f, {Sweep(1800, 900, 0.01f), Decay(0.001f, 0.012f, 0.05f), Sine});
  Noise(b, 0, 0.01f, 8000, 31, Decay(0.0005f, 0.002f, 0.01f));
  return b.ToSound(0.7f, false);
}

engine::SoundSamples Unlock() {
  synth::Buffer b(static_cast<size_t>(1.5f * kSampleRate), 1, false);
  const float notes[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) {
    float hz = synth::MidiToHz(notes[i]);
    // Bell: a sine modulated by a sine at 3.5x the pitch.
    Render(b, 0.07f * i, 0.9f,
           {Constant(hz), Decay(0.002f, 0.25f, 0.9f), [](float p, float t) {
              // The modulation fades faster (0.15 s) than the loudness (0.25 s), so a metallic
              // strike rings out as a nearly pure sine.
              return std::sin(p + 1.2f * std::exp(-t / 0.15f) * std::sin(3.5f * p));
            }});
  }
  Noise(
      b, 0.3f, 1.1f, 9000, 41,
      [](float t) { return 0.1f * std::exp(-t / 0.35f) * std::min(t * 60, 1.0f); }, true);
  return b.ToSound(0.8f, false);
}

}  // namespace

// Library::FindSound compares these names exactly, so a renamed effect is no longer found under
// its old name.
std::vector<engine::NamedSound> GenerateEffects() {
  std::vector<engine::NamedSound> sounds;
  sounds.push_back({"sfxCountDown3", Beep(synth::MidiToHz(79), 0.28f, false)});
  sounds.push_back({"sfxCountDown2", Beep(synth::MidiToHz(81), 0.28f, false)});
  sounds.push_back({"sfxCoundDown1", Beep(synth::MidiToHz(86), 0.6f, true)});
  for (int i = 1; i <= 5; ++i)
    sounds.push_back({"sfxImpact" + std::to_string(i), Impact(i)});
  sounds.push_back({"sfxWin", Win()});
  sounds.push_back({"sfxLose", Lose()});
  sounds.push_back({"sfxClick", Click()});
  sounds.push_back({"sfxUnlockSkin", Unlock()});
  return sounds;
}

}  // namespace art
