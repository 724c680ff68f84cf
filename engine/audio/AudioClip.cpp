#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/content/Content.h"

namespace engine {

namespace {
bool _Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Converts any SDL sample buffer to float stereo at the mixer's rate.
bool _Convert(const Uint8* data, Uint32 len, SDL_AudioFormat fmt, Uint8 channels, int rate, std::vector<float>& out,
              std::string* error) {
  SDL_AudioStream* st = SDL_NewAudioStream(fmt, channels, rate, AUDIO_F32SYS, 2, AudioClip::kSampleRate);
  if (!st) return _Fail(error, std::string("unsupported sample format: ") + SDL_GetError());
  // SDL's resampler keeps its filter tail back even on flush: feed silence after the sound
  // and cut the result to the exact converted length.
  int frameBytes = SDL_AUDIO_BITSIZE(fmt) / 8 * channels;
  int64_t inFrames = frameBytes > 0 ? len / frameBytes : 0;
  size_t want = static_cast<size_t>(inFrames * AudioClip::kSampleRate / std::max(1, rate)) * 2;
  std::vector<Uint8> pad(static_cast<size_t>(frameBytes) * 4096, SDL_AUDIO_ISSIGNED(fmt) ? 0 : 0x80);
  bool ok = SDL_AudioStreamPut(st, data, static_cast<int>(len)) == 0 &&
            SDL_AudioStreamPut(st, pad.data(), static_cast<int>(pad.size())) == 0 && SDL_AudioStreamFlush(st) == 0;
  out.clear();
  std::vector<float> chunk(8192);
  // The resampler may hold back samples that only a further read releases.
  while (ok) {
    int got = SDL_AudioStreamGet(st, chunk.data(), static_cast<int>(chunk.size() * sizeof(float)));
    if (got < 0) ok = false;
    if (got <= 0) break;
    out.insert(out.end(), chunk.begin(), chunk.begin() + got / static_cast<int>(sizeof(float)));
  }
  out.resize(std::min(out.size(), want));
  SDL_FreeAudioStream(st);
  return ok || _Fail(error, std::string("conversion failed: ") + SDL_GetError());
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  if (channels == 1) {
    c->samples.reserve(samples.size() * 2);
    for (float s : samples) c->samples.insert(c->samples.end(), {s, s});
  } else {
    c->samples = std::move(samples);
    if (c->samples.size() % 2) c->samples.pop_back();
  }
  return c;
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::string& name, const std::vector<unsigned char>& bytes,
                                                   std::string* error) {
  if (bytes.empty()) return _Fail(error, name + ": empty sound file"), nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  // WAV through SDL itself (no audio device needed); everything else through SDL_mixer.
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) {
    bool ok = _Convert(buf, len, wav.format, wav.channels, wav.freq, clip->samples, error);
    SDL_FreeWAV(buf);
    if (!ok) return *error = name + ": " + *error, nullptr;
    return clip;
  }
  std::string why;
  if (!AudioDevice::EnsureDecoder(&why)) return _Fail(error, name + ": cannot decode: " + why), nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return _Fail(error, name + ": not a sound file SDL_mixer can read: " + Mix_GetError()), nullptr;
  int freq = 0, channels = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &channels);
  bool ok = _Convert(chunk->abuf, chunk->alen, fmt, static_cast<Uint8>(channels), freq, clip->samples, error);
  Mix_FreeChunk(chunk);
  if (!ok) return *error = name + ": " + *error, nullptr;
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& contentPath, std::string* error) {
  static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
  if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
  std::ifstream in(Content::AssetFile(contentPath), std::ios::binary);
  if (!in) return _Fail(error, contentPath + ": cannot open the sound file"), nullptr;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = Decode(contentPath, bytes, error);
  if (clip) cache[contentPath] = clip;
  return clip;
}

bool FieldCodec<AudioClipHandle>::Read(AudioClipHandle& out, const Json& j, FieldContext&, std::string* err) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    *err = std::string("expected a sound path, got ") + JsonTypeName(j);
    return false;
  }
  auto c = AudioClip::Load(j.get<std::string>(), err);
  if (!c) return false;
  out = c;
  return true;
}

}  // namespace engine
