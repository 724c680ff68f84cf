/*
 * Keeps the playing voices in a map by id and steps them through their clips. Play adds a voice;
 * Mix and Advance run the voices that are not paused through _Run and erase those that have ended.
 * Mix adds sound into a buffer, while Advance passes no buffer and only moves positions. One lock
 * guards the voices, since the audio thread mixes while the game changes them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Mixer* g_current = nullptr;
}

Mixer::Mixer() {
  _previous = g_current;
  g_current = this;
}
Mixer::~Mixer() {
  // The newest mixer is current and hands back to the one before it, so nested mixers should be
  // destroyed newest first.
  if (g_current == this) g_current = _previous;
}
Mixer* Mixer::Current() { return g_current; }

Mixer::VoiceId Mixer::Play(AudioClipHandle clip, const VoiceParams& p, double startSeconds) {
  if (!clip || clip->frames() == 0) return 0;
  double start = std::clamp(startSeconds * AudioClip::kSampleRate, 0.0, static_cast<double>(clip->frames()));
  // Opened outside the lock: it reads the file's headers. A sound played for the first time is
  // decoded here too, on the thread that plays it, never in the mix.
  auto stream = clip->streamed() ? std::make_unique<AudioStream>(clip) : nullptr;
  if (!stream) clip->samples();
  std::lock_guard<std::mutex> g(_lock);
  // Ids count up from 1 and are not reused, so a stale id finds nothing instead of another sound,
  // and 0 is free to mean no voice.
  VoiceId id = _next++;
  _voices[id] = Voice{std::move(clip), p, start, std::move(stream)};
  return id;
}

void Mixer::Set(VoiceId id, const VoiceParams& p) {
  std::lock_guard<std::mutex> g(_lock);
  if (auto it = _voices.find(id); it != _voices.end()) it->second.p = p;
}

void Mixer::Stop(VoiceId id) {
  std::lock_guard<std::mutex> g(_lock);
  _voices.erase(id);
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> g(_lock);
  _voices.clear();
}

bool Mixer::IsPlaying(VoiceId id) const {
  std::lock_guard<std::mutex> g(_lock);
  return _voices.count(id) != 0;
}

double Mixer::Time(VoiceId id) const {
  std::lock_guard<std::mutex> g(_lock);
  auto it = _voices.find(id);
  return it == _voices.end() ? 0.0 : it->second.pos / AudioClip::kSampleRate;
}

void Mixer::SetTime(VoiceId id, double seconds) {
  std::lock_guard<std::mutex> g(_lock);
  // Seeking to the end leaves the voice in place; the next run ends it, or wraps it to the start
  // if it loops.
  if (auto it = _voices.find(id); it != _voices.end())
    it->second.pos = std::clamp(seconds * AudioClip::kSampleRate, 0.0, static_cast<double>(it->second.clip->frames()));
}

size_t Mixer::voiceCount() const {
  std::lock_guard<std::mutex> g(_lock);
  return _voices.size();
}

void Mixer::SetMasterVolume(float v) {
  std::lock_guard<std::mutex> g(_lock);
  _master = std::max(0.f, v);
}

void Mixer::SetGroupVolume(AudioGroup grp, float v) {
  std::lock_guard<std::mutex> g(_lock);
  _group[static_cast<int>(grp)] = std::max(0.f, v);
}

bool Mixer::_Run(Voice& v, float* out, int frames) const {
  const float* s = v.clip->samples().data();
  const int n = v.clip->frames();
  // A negative pitch becomes 0, which holds the position still.
  const double step = std::max(0.f, v.p.pitch);
  const float gain = v.p.volume * _group[static_cast<int>(v.p.group)] * _master;
  // Nothing to mix (headless): at the usual pitch from a whole frame the position moves by
  // whole frames, exactly, so where the frame by frame walk below ends follows at once.
  if (!out && step == 1.0 && v.pos == std::floor(v.pos) && v.pos <= n) {
    if (!v.p.loop) {
      v.pos += frames;
      return v.pos < n;
    }
    // The walk wraps before a step, not after it, so positions end in 1..n; the -1 and +1 keep
    // that. With n = 10, pos = 8 and 5 frames: fmod(12, 10) + 1 = 3, as 9, 10, 1, 2, 3.
    v.pos = std::fmod(v.pos + (frames - 1), static_cast<double>(n)) + 1;
    return true;
  }
  for (int i = 0; i < frames; ++i) {
    if (v.pos >= n) {
      if (!v.p.loop) return false;
      v.pos = std::fmod(v.pos, static_cast<double>(n));
    }
    if (out) {
      // Linear interpolation between neighbouring frames (wrapping for loops).
      int a = static_cast<int>(v.pos);
      // The last frame of a clip that does not loop blends with itself, which keeps the read
      // inside the samples.
      int b = a + 1 < n ? a + 1 : (v.p.loop ? 0 : a);
      float t = static_cast<float>(v.pos - a);
      float al, ar, bl, br;
      if (v.stream) {
        v.stream->Frame(a, al, ar);
        v.stream->Frame(b, bl, br);
      } else {
        al = s[2 * a], ar = s[2 * a + 1], bl = s[2 * b], br = s[2 * b + 1];
      }
      out[2 * i] += gain * (al + (bl - al) * t);
      out[2 * i + 1] += gain * (ar + (br - ar) * t);
    }
    v.pos += step;
  }
  // A voice that reached the end on its last step is reported now, so it is gone before the next
  // block.
  return v.p.loop || v.pos < n;
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.f);
  std::lock_guard<std::mutex> g(_lock);
  for (auto it = _voices.begin(); it != _voices.end();) {
    if (!it->second.p.paused && !_Run(it->second, out, frames)) it = _voices.erase(it);
    else ++it;
  }
  // Clamped after the sum, so the order of the voices does not change the result.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::Advance(int frames) {
  std::lock_guard<std::mutex> g(_lock);
  for (auto it = _voices.begin(); it != _voices.end();) {
    if (!it->second.p.paused && !_Run(it->second, nullptr, frames)) it = _voices.erase(it);
    else ++it;
  }
}

}  // namespace engine
