#include "engine/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/master_limiter.hpp"
#include "engine/audio/voice_fade.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/stderr_capture.hpp"
#include "engine/core/trace.hpp"

namespace engine {
namespace {

struct FreeChunk {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// The clip converted to the device's format; the chunk points into `bytes`.
struct Clip {
  std::string name;
  double seconds = 0;
  std::vector<uint8_t> bytes;
  // Declared after bytes, so it is destroyed first: Mix_FreeChunk halts channels still playing the
  // chunk while its samples exist.
  std::unique_ptr<Mix_Chunk, FreeChunk> chunk;
};

// Every voice is turned down by the master gain before the channels add up, so a few
// loud sounds at once stay under full scale; the limiter takes care of the rest.
int MixerVolume(float volume) {
  // Volume 1 gives 1 * 0.6 * 128 = 76.8, rounded to 77 of the mixer's 128.
  return static_cast<int>(
      std::lround(std::clamp(volume, 0.0f, 1.0f) * Audio::kMasterGain * MIX_MAX_VOLUME));
}

}  // namespace

struct Audio::Impl {
  bool device = false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  std::vector<Clip> clips;  // index id - 1
  std::map<std::string, AudioClip, std::less<>> names;
  std::array<uint64_t, kChannels> channelSerial{};
  // Each channel's fade, applied to its sound on the mixer's thread before the channels
  // add up. Guarded by fadeLock; never call into the mixer while holding it (the mixer
  // holds its own lock while it asks for the fades).
  std::mutex fadeLock;
  std::array<VoiceFade, kChannels> fades;
  // Main thread only: channels fading out to end, and channels a pause holds.
  std::array<bool, kChannels> stopping{}, held{};
  // Runs on the mixer's thread, on the finished mix of every channel.
  std::unique_ptr<MasterLimiter> limiter;
  uint64_t nextSerial = 1;
  bool outOfChannelsLogged = false;

  // The drivers' own chatter (ALSA prints to stderr as it probes) and the outcome go to
  // the log file only: a machine without sound plays on silently.
  bool Open() {
    StderrCapture driverNoise;
    std::string failure;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      failure = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    for (const std::string& line : driverNoise.Finish())
      LogDebug("sound driver: ", line);
    if (!failure.empty()) {
      LogDebug("no sound: ", failure);
      return false;
    }
    // The device may settle on another rate or channel count than requested, so Convert and the
    // limiter work from what was actually opened.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    if (format == AUDIO_S16SYS) {
      // The limiter must exist before the callback is registered, since Limit dereferences it
      // unchecked. It takes 16-bit samples, hence the format test.
      limiter = std::make_unique<MasterLimiter>(frequency, channels);
      Mix_SetPostMix(&Impl::Limit, this);
    } else {
      Log("sound: the device's sample format ", format, " has no limiter");
    }
    LogDebug("sound on ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", " at ",
             frequency, " Hz, ", channels, " channels");
    return true;
  }

  static void Fade(int channel, void* stream, int bytes, void* self) {
    auto* impl = static_cast<Impl*>(self);
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard lock(impl->fadeLock);
    impl->fades[static_cast<size_t>(channel)].Apply(static_cast<int16_t*>(stream),
                                                    static_cast<size_t>(bytes) / sizeof(int16_t),
                                                    impl->channels);
  }

  // Fades (and the limiter) work on the 16-bit samples the mixer is asked for; a device
  // that gave another format starts and stops sounds at once.
  bool CanFade() const { return format == AUDIO_S16SYS; }

  // The first channel with nothing on it; -1 when every one is busy.
  static int FreeChannel() {
    for (int c = 0; c < kChannels; ++c)
      if (!Mix_Playing(c)) return c;
    return -1;
  }

  // The channel's fade is set before its sound starts, so not one sample of it is
  // mixed without the fade.
  void Prepare(int channel, float fadeInSeconds) {
    held[static_cast<size_t>(channel)] = stopping[static_cast<size_t>(channel)] = false;
    {
      std::lock_guard lock(fadeLock);
      VoiceFade& fade = fades[static_cast<size_t>(channel)];
      fade = VoiceFade(fadeInSeconds > 0 ? 0 : 1);
      fade.Begin(1, fadeInSeconds, frequency);
    }
    if (!CanFade()) return;
    Mix_UnregisterEffect(channel, &Impl::Fade);
    Mix_RegisterEffect(channel, &Impl::Fade, nullptr, this);
  }

  void FadeTo(int channel, float gain, float seconds) {
    std::lock_guard lock(fadeLock);
    fades[static_cast<size_t>(channel)].Begin(gain, seconds, frequency);
  }

  void Stop(int channel, float fadeOutSeconds) {
    const auto c = static_cast<size_t>(channel);
    held[c] = false;
    if (fadeOutSeconds > 0 && CanFade() && !Mix_Paused(channel)) {
      stopping[c] = true;
      FadeTo(channel, 0, fadeOutSeconds);
    } else {
      Mix_HaltChannel(channel);
    }
  }

  // A pause fades every sounding voice out and holds it where it is once it is silent;
  // a voice that was stopping goes on fading and ends.
  void Hold() {
    for (int c = 0; c < kChannels; ++c) {
      const auto i = static_cast<size_t>(c);
      if (stopping[i] || !Mix_Playing(c) || Mix_Paused(c)) continue;
      held[i] = true;
      if (CanFade()) {
        FadeTo(c, 0, kPauseFadeSeconds);
      } else {
        Mix_Pause(c);
      }
    }
  }

  void Release() {
    for (int c = 0; c < kChannels; ++c) {
      const auto i = static_cast<size_t>(c);
      if (!held[i]) continue;
      held[i] = false;
      if (Mix_Paused(c)) Mix_Resume(c);
      FadeTo(c, 1, kPauseFadeSeconds);
    }
  }

  // Voices that have faded all the way: held ones pause, the others end.
  void Settle() {
    std::array<bool, kChannels> silent{};
    {
      std::lock_guard lock(fadeLock);
      for (size_t c = 0; c < fades.size(); ++c)
        silent[c] = fades[c].silent();
    }
    for (int c = 0; c < kChannels; ++c) {
      const auto i = static_cast<size_t>(c);
      if (!silent[i] || !Mix_Playing(c)) continue;
      if (!held[i]) {
        Mix_HaltChannel(c);
      } else if (!Mix_Paused(c)) {
        Mix_Pause(c);
      }
    }
  }

  static void Limit(void* self, Uint8* stream, int bytes) {
    auto* impl = static_cast<Impl*>(self);
    impl->limiter->Process(reinterpret_cast<int16_t*>(stream),
                           static_cast<size_t>(bytes) / sizeof(int16_t));
  }

  bool Convert(const SoundSamples& sound, Clip& clip) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(sound.channels), sound.sampleRate,
                          format, static_cast<Uint8>(channels), frequency) < 0) {
      Log("sound \"", clip.name, "\" cannot be converted: ", SDL_GetError());
      return false;
    }
    size_t in = sound.samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer is first sized for the largest intermediate result, the
    // input length times len_mult.
    clip.bytes.resize(in * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(clip.bytes.data(), sound.samples.data(), in);
    cvt.buf = clip.bytes.data();
    cvt.len = static_cast<int>(in);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      Log("sound \"", clip.name, "\" cannot be converted: ", SDL_GetError());
      return false;
    }
    // len_cvt is filled in by a conversion; when none was needed the input length stands. The cut
    // comes before the chunk is made, because Mix_QuickLoad_RAW keeps the pointer and length
    // instead of copying.
    clip.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    clip.chunk.reset(Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(clip.bytes.size())));
    return clip.chunk != nullptr;
  }
};

Audio::Audio(Engine& engine, bool openDevice) : engine_(engine), impl_(std::make_unique<Impl>()) {
  if (openDevice) impl_->device = impl_->Open();
}

Audio::~Audio() {
  if (!impl_->device) return;
  // The callback holds a pointer to Impl, so it is removed before Impl goes away. The chunks are
  // freed while the mixer is still open.
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  impl_->clips.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Audio* Audio::Of(const Engine& engine) {
  return engine.GetSystem<Audio>();
}

bool Audio::hasDevice() const {
  return impl_->device;
}

int Audio::clipCount() const {
  return static_cast<int>(impl_->names.size());
}

AudioClip Audio::AddClip(std::string_view name, const SoundSamples& sound) {
  if (sound.samples.empty() || (sound.channels != 1 && sound.channels != 2) ||
      sound.sampleRate <= 0 || sound.samples.size() % static_cast<size_t>(sound.channels) != 0) {
    Log("sound \"", name, "\" ignored: ", sound.samples.size(), " samples, ", sound.channels,
        " channels at ", sound.sampleRate, " Hz");
    return {};
  }
  Clip clip;
  clip.name = std::string(name);
  clip.seconds = sound.Seconds();
  // Conversion comes before the table is touched, so a failure leaves a clip already registered
  // under this name in place. When silent, the clip has a name and length but no chunk.
  if (impl_->device && !impl_->Convert(sound, clip)) return {};
  auto it = impl_->names.find(name);
  if (it != impl_->names.end()) {
    // The id stays the same, so handles given out earlier now mean the new sound.
    impl_->clips[it->second.id - 1] = std::move(clip);
    return it->second;
  }
  // Growing the vector moves the clips, but a moved byte vector keeps its heap buffer, so the
  // chunks' pointers stay valid.
  impl_->clips.push_back(std::move(clip));
  AudioClip id{static_cast<uint32_t>(impl_->clips.size())};
  impl_->names.emplace(std::string(name), id);
  return id;
}

void Audio::AddClips(const std::vector<NamedSound>& sounds) {
  for (const NamedSound& s : sounds)
    AddClip(s.name, s.sound);
}

AudioClip Audio::ReserveClip(std::string_view name) {
  if (AudioClip found = FindClip(name)) return found;
  Clip clip;
  clip.name = std::string(name);
  impl_->clips.push_back(std::move(clip));
  AudioClip id{static_cast<uint32_t>(impl_->clips.size())};
  impl_->names.emplace(std::string(name), id);
  return id;
}

bool Audio::Audible(AudioClip clip) const {
  return impl_->device && clip && clip.id <= impl_->clips.size() &&
         impl_->clips[clip.id - 1].chunk != nullptr;
}

AudioClip Audio::FindClip(std::string_view name) const {
  auto it = impl_->names.find(name);
  return it == impl_->names.end() ? AudioClip{} : it->second;
}

std::string Audio::ClipName(AudioClip clip) const {
  if (!clip || clip.id > impl_->clips.size()) return {};
  return impl_->clips[clip.id - 1].name;
}

double Audio::ClipLength(AudioClip clip) const {
  if (!clip || clip.id > impl_->clips.size()) return 0;
  return impl_->clips[clip.id - 1].seconds;
}

Voice Audio::Play(AudioClip clip, bool loop, float volume, float fadeInSeconds) {
  if (!clip || clip.id > impl_->clips.size()) {
    Log("Play: no clip ", clip.id);
    return {};
  }
  Trace::Emit("sound", json::Value::Object({{"clip", impl_->clips[clip.id - 1].name}}));
  return Resume(clip, loop, volume, fadeInSeconds);
}

Voice Audio::Resume(AudioClip clip, bool loop, float volume, float fadeInSeconds) {
  if (!clip || clip.id > impl_->clips.size()) return {};
  Clip& c = impl_->clips[clip.id - 1];
  if (!impl_->device || !c.chunk) return {};
  impl_->Settle();
  int channel = Impl::FreeChannel();
  if (channel < 0) {
    if (!impl_->outOfChannelsLogged) Log("sound \"", c.name, "\" not played: no free channel");
    impl_->outOfChannelsLogged = true;
    return {};
  }
  impl_->Prepare(channel, fadeInSeconds);
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, c.chunk.get(), loop ? -1 : 0) != channel) {
    Log("sound \"", c.name, "\" not played: ", Mix_GetError());
    return {};
  }
  Voice v{channel, impl_->nextSerial++};
  impl_->channelSerial[static_cast<size_t>(channel)] = v.serial;
  return v;
}

void Audio::Stop(Voice voice, float fadeOutSeconds) {
  if (!impl_->device || voice.channel < 0 || voice.channel >= kChannels) return;
  // A channel that finished may already carry someone else's sound.
  if (impl_->channelSerial[static_cast<size_t>(voice.channel)] != voice.serial) return;
  impl_->Stop(voice.channel, fadeOutSeconds);
}

void Audio::ProcessInput() {
  if (impl_->device) impl_->Settle();
}

void Audio::SetVolume(Voice voice, float volume) {
  if (!impl_->device || voice.channel < 0 || voice.channel >= kChannels) return;
  if (impl_->channelSerial[static_cast<size_t>(voice.channel)] != voice.serial) return;
  Mix_Volume(voice.channel, MixerVolume(volume));
}

void Audio::SetPaused(bool paused) {
  const bool was = pauses_ > 0;
  pauses_ = std::max(0, pauses_ + (paused ? 1 : -1));
  if (!impl_->device || was == (pauses_ > 0)) return;
  if (pauses_ > 0) {
    impl_->Hold();
  } else {
    impl_->Release();
  }
}

}  // namespace engine
