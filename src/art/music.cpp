/*
 * Synthesises two looping tunes sample by sample, with nothing loaded from disk. Note lists,
 * arpeggios and step patterns are written in beats; Timing turns beats into frames, VoiceNote or
 * Hit makes the samples, and both add them to a wrapping buffer. Mix renders a loop's parts in
 * separate buffers, sums them in list order and converts the sum to sound. Because the buffers
 * wrap, echoes and releases that run past the last bar sound at the first one, which keeps the
 * loop seamless. Noise comes from fixed seeds, so a rebuild gives the same samples.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "art/parallel.hpp"
#include "art/sound.hpp"
#include "art/synth.hpp"

namespace art {
namespace {

using engine::kSampleRate;
using synth::kTwoPi;

// The bass and kick busses are high-passed: small speakers play little below these, and
// energy down there only muddies what they do play.
constexpr float kBassHighPass = 150, kKickHighPass = 110;

struct Note {
  // Beat and length are in beats counted from the loop's start. The pitch is a float so that
  // semitone offsets can simply be added to it.
  float beat, length, midi;
};

// A loop's timing: whole samples per beat so the loop is a whole number of samples.
struct Timing {
  int bpm, bars;
  // Rounded down once here; Frames and At both build on this value, so bar lines and the loop's
  // end fall on the same grid. In an 8-bar loop, At(32) equals Frames().
  size_t BeatFrames() const { return static_cast<size_t>(kSampleRate * 60 / bpm); }
  size_t Frames() const { return BeatFrames() * 4 * static_cast<size_t>(bars); }
  size_t At(float beat) const {
    return static_cast<size_t>(beat * static_cast<float>(BeatFrames()));
  }
  // Unrounded, and used only for how long a note is held; positions must come from At, or they
  // would drift off the frame grid.
  float BeatSeconds() const { return 60.0f / static_cast<float>(bpm); }
};

enum class Tone { Lead, Flute, Bass, Pluck, Pad };

// One sample of a tone's waveform at phase p in radians, t seconds into the note. The multiples of
// p are whole numbers, which VoiceNote relies on when it wraps the phase. Only Pluck uses t, to
// let its overtones die away before the fundamental does.
float Wave(Tone tone, float p, float t) {
  switch (tone) {
    case Tone::Lead:
      return synth::SoftSquare(p, 5) * 0.45f + synth::Triangle(p) * 0.4f;
    case Tone::Flute:
      return synth::Sin(p) * 0.6f + synth::Triangle(p) * 0.35f + 0.15f * synth::Sin(2 * p) +
             0.08f * synth::Sin(3 * p);
    case Tone::Bass:
      // Harmonics over the fundamental, which the bass bus's high-pass thins out: small
      // speakers that cannot move the fundamental still carry the line.
      return synth::Triangle(p) * 0.45f + synth::SoftSquare(p, 5) * 0.4f + synth::Sin(2 * p) * 0.2f;
    case Tone::Pluck: {
      float ring = std::exp(-t / 0.15f), click = ring * ring * ring;  // decays in 0.05 s
      return synth::Sin(p) + 0.35f * synth::Sin(2 * p) * ring + 0.3f * synth::Sin(4 * p) * click;
    }
    case Tone::Pad:
      return synth::Sin(p) * 0.5f + synth::Sin(2 * p) * 0.3f + synth::Sin(3 * p) * 0.18f +
             synth::Sin(4 * p) * 0.08f;
  }
  return 0;
}

// VoiceNote takes both the sample count and the gain curve from this one envelope, so changing a
// tone's numbers also changes how long its notes ring.
synth::Envelope EnvelopeOf(Tone tone) {
  switch (tone) {
    case Tone::Lead:
      return {0.008f, 0.12f, 0.65f, 0.1f};
    case Tone::Flute:
      return {0.03f, 0.2f, 0.7f, 0.18f};
    case Tone::Bass:
      return {0.004f, 0.18f, 0.55f, 0.05f};
    case Tone::Pluck:
      return {0.002f, 0.25f, 0.0f, 0.08f};
    case Tone::Pad:
      return {0.15f, 0.3f, 0.7f, 0.4f};
  }
  return {};
}

// One note's samples before its level and pan.
std::vector<float> VoiceNote(const Timing& timing, const Note& n, Tone tone, float vibrato) {
  synth::Envelope env = EnvelopeOf(tone);
  float hz = synth::MidiToHz(n.midi);
  // Holding 92% of the written length leaves a small gap that separates repeated notes. One beat
  // at 105 bpm lasts 0.571 s, so it is held for about 0.526 s.
  float held = n.length * timing.BeatSeconds() * 0.92f;
  std::vector<float> samples(static_cast<size_t>(env.Length(held) * kSampleRate));
  float phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // Vibrato is a fraction of the pitch: 0.006 swings it by 0.6% either way, 5.5 times a second.
    // It waits 0.18 s so short notes stay steady, and since 0.18 * 5.5 is 0.99 of a cycle, the
    // sine is near zero when it enters and the pitch does not jump.
    float wobble = vibrato > 0 && t > 0.18f ? 1 + vibrato * synth::Sin(t * kTwoPi * 5.5f) : 1;
    samples[i] = Wave(tone, phase, t) * env.At(t, held);
    // The phase is accumulated rather than computed from t, so a changing pitch bends the wave
    // without breaking it.
    phase += kTwoPi * hz * wobble / kSampleRate;
    // Dropping 64 whole turns leaves every harmonic where it was, and keeps the phase small enough
    // for a float to hold finely on long notes.
    if (phase > kTwoPi * 64) phase -= kTwoPi * 64;
  }
  return samples;
}

// Adds a voiced note at a beat to the wrapping mix; what rings past the end continues at
// the start.
void Place(synth::Buffer& mix, const Timing& timing, float beat, const std::vector<float>& samples,
           float level, synth::Pan gains) {
  // May lie beyond the last frame for late echo taps; the buffer does the wrapping, so no clamp is
  // needed here.
  size_t first = timing.At(beat);
  for (size_t i = 0; i < samples.size(); ++i)
    mix.Add(first + i, samples[i] * level, gains);
}

// Voices each note as it is placed and keeps nothing, which suits parts heard once. A part that is
// repeated by echo taps goes through Echoed instead.
void Play(synth::Buffer& mix, const Timing& timing, const std::vector<Note>& notes, Tone tone,
          float level, float pan, float vibrato = 0) {
  synth::Pan gains = synth::Pan::At(pan);
  for (const Note& n : notes)
    Place(mix, timing, n.beat, VoiceNote(timing, n, tone, vibrato), level, gains);
}

// A part whose notes are voiced once for the echo taps that repeat it.
struct Echoed {
  std::vector<Note> notes;
  // Same order and count as notes; PlayEchoTap pairs the two by index, so neither list may change
  // alone.
  std::vector<std::vector<float>> voiced;  // by note

  Echoed(const Timing& timing, std::vector<Note> part, Tone tone, float vibrato)
      : notes(std::move(part)) {
    for (const Note& n : notes)
      voiced.push_back(VoiceNote(timing, n, tone, vibrato));
  }
};

// A one-beat-behind echo of a part, kept inside the loop: tap 0 is the part itself, taps
// 1 and 2 follow delayBeats apart, each quieter by feedback and panned across.
void PlayEchoTap(synth::Buffer& mix, const Timing& timing, const Echoed& part, float level,
                 float pan, float delayBeats, float feedback, int tap) {
  // Ends up as feedback to the power of tap. With level 0.4 and feedback 0.3, tap 1 plays at 0.12
  // and tap 2 at 0.036.
  float gain = 1;
  for (int t = 1; t <= tap; ++t)
    gain *= feedback;
  // The comma puts both assignments under the if, so tap 0 keeps its own level and pan. A part at
  // pan 0.1 echoes at 0.32 and then at -0.48, on alternate sides.
  if (tap > 0) level *= gain, pan = -pan * 0.8f + (tap == 1 ? 0.4f : -0.4f);
  synth::Pan gains = synth::Pan::At(pan);
  for (size_t k = 0; k < part.notes.size(); ++k) {
    float beat = part.notes[k].beat;
    // The last melody notes pass the loop's end here: a note at beat 31.5 with two delays of 0.75
    // lands on beat 33, heard as beat 1 of the next round.
    for (int t = 1; t <= tap; ++t)
      beat += delayBeats;
    Place(mix, timing, beat, part.voiced[k], level, gains);
  }
}

enum class Drum { Kick, Snare, Hat, OpenHat, Shaker, Clap };

// Synthesises one drum stroke from seeded noise, plus a sine for kick and snare, and adds it from
// frame start onward. The same drum, level and seed give the same stroke.
void Hit(synth::Buffer& mix, size_t start, Drum drum, float level, uint64_t seed) {
  Rng rng(seed);
  float length = drum == Drum::Kick      ? 0.35f
                 : drum == Drum::OpenHat ? 0.3f
                 : drum == Drum::Snare   ? 0.25f
                                         : 0.12f;
  size_t count = static_cast<size_t>(length * kSampleRate);
  float low = 0, phase = 0;
  float cutoff = drum == Drum::Snare || drum == Drum::Clap ? 1800.0f : 6000.0f;
  // Coefficient of a one-pole low-pass at the cutoff. Below, low is the noise under the cutoff and
  // white - low is what remains above it; the clap uses the first, the other drums the second.
  float k = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
  synth::Pan pan = synth::Pan::At(drum == Drum::Hat || drum == Drum::OpenHat ? 0.3f
                                  : drum == Drum::Shaker                     ? -0.35f
                                                                             : 0);
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float white = rng.Float() * 2 - 1;
    low += (white - low) * k;
    // A 1.5 ms fade-in and a 10 ms fade-out bring both ends to zero. Without the fade-out an open
    // hat would be cut off while its decay is still at about 5%, which clicks.
    float attack = std::min(t / 0.0015f, 1.0f);
    float tail = std::min((length - t) / 0.01f, 1.0f);
    float v = 0;
    switch (drum) {
      case Drum::Kick: {
        // The pitch drops from 155 Hz at the start towards 45 Hz, and is near 85 Hz after 35 ms.
        // Summing the phase keeps the sine continuous during the fall.
        float hz = 45 + 110 * std::exp(-t / 0.035f);
        phase += kTwoPi * hz / kSampleRate;
        // The beater's click carries the kick on speakers without low end.
        v = synth::Sin(phase) * std::exp(-t / 0.09f) * 1.2f +
            (white - low) * 0.5f * std::exp(-t / 0.005f);
        break;
      }
      case Drum::Snare:
        phase += kTwoPi * 210 / kSampleRate;
        v = (white - low) * 0.75f * std::exp(-t / 0.08f) +
            synth::Sin(phase) * 0.38f * std::exp(-t / 0.04f);
        break;
      case Drum::Clap:
        // The second term peaks 12 ms in, giving a second burst on top of the first decay, like
        // hands that do not quite meet together.
        v = low * 1.6f * (std::exp(-t / 0.05f) + 0.6f * std::exp(-std::abs(t - 0.012f) / 0.004f));
        break;
      case Drum::Hat:
        v = (white - low) * std::exp(-t / 0.022f);
        break;
      case Drum::OpenHat:
        v = (white - low) * std::exp(-t / 0.1f) * 0.8f;
        break;
      case Drum::Shaker:
        // The extra 12 ms rise softens the start, so it swishes where the hat ticks.
        v = (white - low) * std::min(t / 0.012f, 1.0f) * std::exp(-t / 0.035f) * 0.8f;
        break;
    }
    mix.Add(start + i, v * level * attack * tail, pan);
  }
}

// One bar of 16 steps per string: 'x' a hit, 'X' an accent, anything else a rest.
void Pattern(synth::Buffer& mix, const Timing& timing, Drum drum, const std::string& steps,
             float level, uint64_t seed) {
  for (int bar = 0; bar < timing.bars; ++bar) {
    for (size_t s = 0; s < steps.size(); ++s) {
      if (steps[s] != 'x' && steps[s] != 'X') continue;
      // Four beats to a bar and four steps to a beat: step 6 of bar 2 is beat 8 + 1.5 = 9.5.
      float beat = static_cast<float>(bar * 4) + static_cast<float>(s) * 0.25f;
      float accent = steps[s] == 'X' ? 1.0f : 0.7f;
      // Each step of a pattern has its own seed, so repeated hits differ slightly in their noise
      // yet come out the same on every run. The factor 16 assumes strings of at most 16 steps;
      // longer ones would reuse seeds and run into the next bar.
      Hit(mix, timing.At(beat), drum, level * accent, seed + static_cast<uint64_t>(bar * 16 + s));
    }
  }
}

// Chord tones arpeggiated in steps of `step` beats across each chord's bar, moved by
// `transpose` semitones.
std::vector<Note> Arpeggio(const std::vector<std::vector<float>>& chords, float step,
                           int barsPerChord, int repeats, float transpose) {
  std::vector<Note> notes;
  float beat = 0;
  for (int r = 0; r < repeats; ++r) {
    for (const auto& chord : chords) {
      // One bar in steps of 0.5 gives 8 notes, in steps of 0.25 gives 16. The step must be above
      // zero. To fill a loop, chords times barsPerChord times repeats should equal its bars: here
      // 4 * 1 * 2 = 8.
      int steps = static_cast<int>(4.0f * barsPerChord / step);
      for (int i = 0; i < steps; ++i) {
        // Cycles through tones 0, 1, 2, 1, up and back down. The modulo in the next line lets a
        // two-note chord work, but a chord must have at least one note.
        size_t pick = static_cast<size_t>(i % 4 == 3 ? 1 : i % 4);
        notes.push_back({beat + step * i, step, chord[pick % chord.size()] + transpose});
      }
      beat += 4.0f * barsPerChord;
    }
  }
  return notes;
}

// A loop's parts each render into a buffer of their own on a worker thread; the buffers
// are added in the parts' order, so the mix is the same on every run.
using LoopPart = std::function<void(synth::Buffer&)>;
engine::SoundSamples Mix(const Timing& timing, const std::vector<LoopPart>& parts) {
  // Each part takes a whole loop of float samples: one at a time keeps the memory small,
  // and the loops are made while the menu runs, beside the other late parts.
  constexpr size_t kPartsAtOnce = 1;
  std::optional<synth::Buffer> mix;
  // In a sliced run, EachInParallel finds earlier results by the order of calls, so the list of
  // parts and its order must be the same each time a loop is built again. With batches of one,
  // work can pause between any two parts.
  for (size_t first = 0; first < parts.size(); first += kPartsAtOnce) {
    const size_t count = std::min(kPartsAtOnce, parts.size() - first);
    std::vector<synth::Buffer> rendered = EachInParallel(count, [&](size_t i) {
      synth::Buffer part(timing.Frames(), 2, true);
      parts[first + i](part);
      return part;
    });
    for (synth::Buffer& part : rendered) {
      if (mix) {
        mix->Add(part);
      } else {
        // The first buffer becomes the mix itself, which saves allocating and adding into an empty
        // one.
        mix.emplace(std::move(part));
      }
    }
  }
  // An empty list of parts never creates a mix and gives a default sound.
  return mix ? mix->ToSound(0.8f, true) : engine::SoundSamples{};
}

engine::SoundSamples MenuLoop() {
  // Eight bars are 32 beats, about 18.3 s at 105 bpm. The melody below is written to fill exactly
  // that span.
  Timing timing{105, 8};
  // F  Dm  Bb  C, twice.
  const std::vector<Note> melody = {
      {0, 1, 69},  {1, 1, 72},     {2, 1.5f, 77},     {3.5f, 0.5f, 76},  {4, 1, 74},
      {5, 1, 77},  {6, 2, 81},     {8, 1, 79},        {9, 0.5f, 77},     {9.5f, 0.5f, 74},
      {10, 1, 70}, {11, 1, 74},    {12, 1.5f, 72},    {13.5f, 0.5f, 76}, {14, 2, 79},
      {16, 1, 81}, {17, 0.5f, 79}, {17.5f, 0.5f, 77}, {18, 1.5f, 72},    {19.5f, 0.5f, 74},
      {20, 1, 77}, {21, 0.5f, 76}, {21.5f, 0.5f, 74}, {22, 2, 69},       {24, 1, 70},
      {25, 1, 74}, {26, 1, 77},    {27, 1, 79},       {28, 1.5f, 76},    {29.5f, 0.5f, 74},
      {30, 1, 72}, {31, 0.5f, 76}, {31.5f, 0.5f, 79}};
  const std::vector<std::vector<float>> chords = {
      {65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}};
  // One root per chord, in the same order and an octave below the chord's first tone. Edit chords
  // and roots together, or the bass will clash with the pad.
  const float roots[] = {53, 50, 46, 48};
  std::vector<Note> bass, pad;
  for (int bar = 0; bar < timing.bars; ++bar) {
    float root = roots[bar % 4], b = static_cast<float>(bar * 4);
    // Root, octave, fifth, octave across the bar; the first bar plays 53, 65, 60, 65.
    bass.insert(bass.end(), {{b, 1.5f, root},
                             {b + 1.5f, 0.5f, root + 12},
                             {b + 2, 1, root + 7},
                             {b + 3, 1, root + 12}});
    for (float n : chords[static_cast<size_t>(bar % 4)])
      pad.push_back({b, 3.8f, n});
  }
  // Voiced before Mix starts and only read afterwards, so the three taps can share it even if they
  // render on different threads.
  const Echoed lead(timing, melody, Tone::Flute, 0.006f);
  auto melodyTap = [&](synth::Buffer& mix, int tap) {
    PlayEchoTap(mix, timing, lead, 0.4f, 0.1f, 0.75f, 0.3f, tap);
  };
  // The lambdas hold references to locals, which is fine because Mix runs them all before it
  // returns. Bass and kick have parts of their own since HighPass filters a whole buffer,
  // including anything else played into it.
  return Mix(timing, {[&](synth::Buffer& mix) { melodyTap(mix, 0); },
                      [&](synth::Buffer& mix) { melodyTap(mix, 1); },
                      [&](synth::Buffer& mix) { melodyTap(mix, 2); },
                      [&](synth::Buffer& mix) {
                        Play(mix, timing, bass, Tone::Bass, 0.28f, 0);
                        mix.HighPass(kBassHighPass, kSampleRate);
                      },
                      [&](synth::Buffer& mix) {
                        Play(mix, timing, pad, Tone::Pad, 0.08f, -0.2f);
                        Play(mix, timing, Arpeggio(chords, 0.5f, 1, 2, 12), Tone::Pluck, 0.18f,
                             -0.45f);
                      },
                      [&](synth::Buffer& mix) {
                        Pattern(mix, timing, Drum::Kick, "X.......x.x.....", 0.42f, 100);
                        mix.HighPass(kKickHighPass, kSampleRate);
                      },
                      [&](synth::Buffer& mix) {
                        Pattern(mix, timing, Drum::Clap, "....x.......x...", 0.4f, 200);
                        Pattern(mix, timing, Drum::Shaker, "x.x.x.x.x.x.x.xx", 0.3f, 300);
                      }});
}

engine::SoundSamples GamePlayLoop() {
  // The same 32 beats at 140 bpm last about 13.7 s.
  Timing timing{140, 8};
  // C  G  Am  F, twice.
  const std::vector<Note> melody = {
      {0, 0.5f, 76},     {0.5f, 0.5f, 79},  {1, 1, 84},        {2, 0.5f, 83},     {2.5f, 0.5f, 79},
      {3, 1, 76},        {4, 0.5f, 74},     {4.5f, 0.5f, 79},  {5, 1, 83},        {6, 0.5f, 81},
      {6.5f, 0.5f, 79},  {7, 1, 74},        {8, 0.5f, 72},     {8.5f, 0.5f, 76},  {9, 1, 81},
      {10, 0.5f, 79},    {10.5f, 0.5f, 76}, {11, 1, 72},       {12, 1, 77},       {13, 0.5f, 81},
      {13.5f, 0.5f, 79}, {14, 0.5f, 77},    {14.5f, 0.5f, 76}, {15, 1, 74},       {16, 0.5f, 76},
      {16.5f, 0.5f, 79}, {17, 0.5f, 84},    {17.5f, 0.5f, 86}, {18, 1, 88},       {19, 1, 84},
      {20, 0.5f, 83},    {20.5f, 0.5f, 86}, {21, 0.5f, 83},    {21.5f, 0.5f, 79}, {22, 1, 74},
      {23, 1, 79},       {24, 0.5f, 81},    {24.5f, 0.5f, 84}, {25, 1, 88},       {26, 0.5f, 86},
      {26.5f, 0.5f, 84}, {27, 1, 81},       {28, 0.5f, 77},    {28.5f, 0.5f, 81}, {29, 1, 84},
      {30, 0.5f, 83},    {30.5f, 0.5f, 79}, {31, 1, 74}};
  const std::vector<std::vector<float>> chords = {
      {60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
  const float roots[] = {48, 43, 45, 41};
  std::vector<Note> bass;
  for (int bar = 0; bar < timing.bars; ++bar) {
    float root = roots[bar % 4];
    for (int e = 0; e < 8; ++e) {
      // Eighth notes slightly shorter than their half-beat slot, with the third and seventh an
      // octave up: 48, 48, 60, 48, then the same again in the first bar.
      bass.push_back(
          {static_cast<float>(bar * 4) + 0.5f * e, 0.45f, root + (e % 4 == 2 ? 12.0f : 0.0f)});
    }
  }
  const Echoed lead(timing, melody, Tone::Lead, 0.004f);
  auto melodyTap = [&](synth::Buffer& mix, int tap) {
    PlayEchoTap(mix, timing, lead, 0.36f, 0.15f, 0.75f, 0.28f, tap);
  };
  return Mix(timing, {[&](synth::Buffer& mix) { melodyTap(mix, 0); },
                      [&](synth::Buffer& mix) { melodyTap(mix, 1); },
                      [&](synth::Buffer& mix) { melodyTap(mix, 2); },
                      [&](synth::Buffer& mix) {
                        Play(mix, timing, bass, Tone::Bass, 0.26f, 0);
                        mix.HighPass(kBassHighPass, kSampleRate);
                      },
                      [&](synth::Buffer& mix) {
                        Play(mix, timing, Arpeggio(chords, 0.25f, 1, 2, 12), Tone::Pluck, 0.17f,
                             -0.4f);
                      },
                      [&](synth::Buffer& mix) {
                        Pattern(mix, timing, Drum::Kick, "X...x...X...x...", 0.4f, 400);
                        mix.HighPass(kKickHighPass, kSampleRate);
                      },
                      [&](synth::Buffer& mix) {
                        Pattern(mix, timing, Drum::Snare, "....X.......X..x", 0.55f, 500);
                        Pattern(mix, timing, Drum::Hat, "x.x.x.x.x.x.x.x.", 0.36f, 600);
                        // Falls on the off-beat eighths, where the closed hat also plays, so the
                        // two ring together there.
                        Pattern(mix, timing, Drum::OpenHat, "..x...x...x...x.", 0.2f, 700);
                      }});
}

}  // namespace

std::vector<engine::NamedSound> GenerateMusic() {
  // One loop after the other, each mixing its parts a few at a time.
  std::vector<engine::NamedSound> music = MusicSlots();
  // Indexes follow the order in MusicSlots; reordering the names there would attach each loop to
  // the wrong one.
  music[0].sound = MenuLoop();
  music[1].sound = GamePlayLoop();
  return music;
}

// Names with empty sounds, available without rendering anything.
std::vector<engine::NamedSound> MusicSlots() {
  return {{"BGMenu", {}}, {"BGGamePlay", {}}};
}

}  // namespace art
