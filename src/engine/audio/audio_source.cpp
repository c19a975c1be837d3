/*
 * Keeps one main clip and a list of one-shots, each a voice paired with the unscaled time at which
 * it ends. Whether something plays is read from those times, not from the mixer. Awake must find
 * the audio system first; without it the playing calls and Update return early.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

double AudioSource::Now() const {
  return time().unscaledTime;
}

void AudioSource::Awake() {
  audio_ = Audio::Of(engine());
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (!audio_) return;
  if (main_) audio_->Stop(main_->voice, fadeSeconds);
  main_.reset();
  if (!clip) {
    Log("AudioSource on ", name(), ": Play with no clip");
    return;
  }
  // A 2 s clip started at 10 ends at 12; a loop's infinity keeps it playing until stopped or
  // replaced.
  double end = loop ? std::numeric_limits<double>::infinity() : Now() + audio_->ClipLength(clip);
  main_ = Playing{audio_->Play(clip, loop, volume, fadeSeconds), end};
  appliedVolume_ = volume;
}

void AudioSource::PlayOneShot(AudioClip shot, float volumeScale) {
  if (!audio_) return;
  if (!shot) {
    Log("AudioSource on ", name(), ": PlayOneShot with no clip");
    return;
  }
  // Drops ended one-shots so the list does not grow with every call.
  std::erase_if(shots_, [&](const Playing& p) { return p.end <= Now(); });
  shots_.push_back({audio_->Play(shot, false, volume * volumeScale),
                    Now() + audio_->ClipLength(shot), volumeScale});
}

void AudioSource::Stop() {
  if (!audio_) return;
  if (main_) audio_->Stop(main_->voice, fadeSeconds);
  main_.reset();
  for (const Playing& p : shots_)
    audio_->Stop(p.voice, fadeSeconds);
  shots_.clear();
}

bool AudioSource::isPlaying() const {
  double now = Now();
  if (main_ && main_->end > now) return true;
  return std::any_of(shots_.begin(), shots_.end(), [&](const Playing& p) { return p.end > now; });
}

void AudioSource::Update() {
  if (!audio_) return;
  // A loop asked for before its clip had a sound starts once it has one.
  if (main_ && loop && main_->voice.channel < 0 && audio_->Audible(clip)) {
    // Resume, because Play already wrote the trace event when the loop was asked for.
    main_->voice = audio_->Resume(clip, loop, volume, fadeSeconds);
  }
  if (volume == appliedVolume_) return;
  appliedVolume_ = volume;
  if (main_) audio_->SetVolume(main_->voice, volume);
  for (const Playing& p : shots_)
    audio_->SetVolume(p.voice, volume * p.scale);
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
