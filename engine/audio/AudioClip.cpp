/*
 * Turns sound files into stereo floats at one fixed rate, by one of three routes chosen in
 * `_Decode`. A 16-bit WAV already at that rate is only measured and keeps its bytes until
 * samples() widens them; a long Ogg at that rate stays encoded and is read through AudioStream;
 * anything else is converted at once. Load caches the resulting clip by path. Each AudioStream has
 * its own decoder and position, while the encoded bytes are shared through the clip.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/content/Content.h"

namespace engine {

namespace {
// Returns false so that a caller can report and return in one expression; functions returning a
// pointer add `, nullptr` after it.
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
  // One second of 22050 Hz mono 16-bit sound is 44100 bytes, so 22050 frames in, 44100 frames out
  // and `want` is 88200 floats.
  size_t want = static_cast<size_t>(inFrames * AudioClip::kSampleRate / std::max(1, rate)) * 2;
  // Unsigned formats rest at mid-scale, so zero bytes there would be a loud offset, not silence.
  std::vector<Uint8> pad(static_cast<size_t>(frameBytes) * 4096, SDL_AUDIO_ISSIGNED(fmt) ? 0 : 0x80);
  bool ok = SDL_AudioStreamPut(st, data, static_cast<int>(len)) == 0 &&
            SDL_AudioStreamPut(st, pad.data(), static_cast<int>(pad.size())) == 0 && SDL_AudioStreamFlush(st) == 0;
  out.clear();
  std::vector<float> chunk(8192);
  // The resampler may hold back samples that only a further read releases.
  while (ok) {
    // SDL counts in bytes here, hence the division before copying floats. Zero means the stream is
    // drained, a negative value an error.
    int got = SDL_AudioStreamGet(st, chunk.data(), static_cast<int>(chunk.size() * sizeof(float)));
    if (got < 0) ok = false;
    if (got <= 0) break;
    out.insert(out.end(), chunk.begin(), chunk.begin() + got / static_cast<int>(sizeof(float)));
  }
  // Only cuts the padding; a result shorter than `want` keeps its length.
  out.resize(std::min(out.size(), want));
  SDL_FreeAudioStream(st);
  return ok || _Fail(error, std::string("conversion failed: ") + SDL_GetError());
}
// 16-bit sound already at the mixer's rate (every effect the game ships) needs no resampler: each
// sample scaled to a float as SDL's converter scales it, mono doubled to both sides.
bool _Widens(const SDL_AudioSpec& wav) {
  return wav.freq == AudioClip::kSampleRate && wav.format == AUDIO_S16LSB && (wav.channels == 1 || wav.channels == 2);
}
bool _Widen(const Uint8* data, Uint32 len, const SDL_AudioSpec& wav, std::vector<float>& out) {
  if (!_Widens(wav)) return false;
  const size_t count = len / 2;
  // Whole frames only: a trailing half frame is dropped.
  const size_t frames = count / wav.channels;
  out.resize(frames * 2);
  for (size_t i = 0; i < frames * wav.channels; ++i) {
    // Low byte first, whatever the machine's byte order. Bytes 00 80 make -32768 and so -1.0; FF
    // 7F make 32767, just under 1.0.
    const auto v = static_cast<Sint16>(data[2 * i] | (data[2 * i + 1] << 8));
    const float f = static_cast<float>(v) * (1.f / 32768.f);
    if (wav.channels == 1) out[2 * i] = out[2 * i + 1] = f;
    else out[i] = f;
  }
  return true;
}

// An Ogg file read from memory.
struct _OggMemory {
  const std::vector<unsigned char>* bytes = nullptr;
  size_t pos = 0;
};

// Follows fread: it returns whole items, fewer near the end and 0 once nothing is left, which
// vorbisfile takes as the end of the file.
size_t _OggRead(void* ptr, size_t size, size_t count, void* src) {
  auto* m = static_cast<_OggMemory*>(src);
  size_t want = size * count, left = m->bytes->size() - m->pos;
  size_t n = std::min(want, left);
  std::memcpy(ptr, m->bytes->data() + m->pos, n);
  m->pos += n;
  return size ? n / size : 0;
}

// A target outside the data is refused and leaves `pos` alone. The end itself is allowed, since
// vorbisfile seeks there to measure the file.
int _OggSeek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<_OggMemory*>(src);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(m->pos)
                                                             : static_cast<int64_t>(m->bytes->size());
  int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(m->bytes->size())) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}

long _OggTell(void* src) { return static_cast<long>(static_cast<_OggMemory*>(src)->pos); }

// No close callback, because the clip owns the bytes.
const ov_callbacks kOggMemoryCallbacks = {_OggRead, _OggSeek, nullptr, _OggTell};
}  // namespace

// State of one voice. `clip` keeps alive the bytes that `source` points to, and `buffer` covers
// frames from `start` up to, not including, end(). vorbisfile holds the address of `source`, so a
// Decoder must not move once opened.
struct AudioStream::Decoder {
  AudioClipHandle clip;
  _OggMemory source;
  OggVorbis_File file{};
  bool open = false;
  int channels = 2;
  std::vector<float> buffer;  // interleaved stereo frames from `start`
  int64_t start = 0;
  float first[2] = {0, 0};

  int64_t end() const { return start + static_cast<int64_t>(buffer.size() / 2); }

  // Replaces the buffer with the next decoded block; false at the end of the data.
  bool Next() {
    // Must come before the clear, as end() is computed from the buffer's size: a block of 4096
    // frames at 4096 makes the next one start at 8192.
    start = end();
    buffer.clear();
    float** pcm = nullptr;
    int section = 0;
    long got = ov_read_float(&file, &pcm, 4096, &section);
    if (got <= 0) return false;
    buffer.resize(static_cast<size_t>(got) * 2);
    for (long f = 0; f < got; ++f) {
      buffer[2 * f] = pcm[0][f];
      // Mono has only `pcm[0]`, so it feeds both sides.
      buffer[2 * f + 1] = pcm[channels > 1 ? 1 : 0][f];
    }
    return true;
  }

  void Seek(int64_t i) {
    buffer.clear();
    start = i;
    if (ov_pcm_seek(&file, i) != 0) start = clip->frames();  // reads as silence
  }
};

AudioStream::AudioStream(AudioClipHandle clip) : _d(std::make_unique<Decoder>()) {
  _d->clip = std::move(clip);
  // For a clip that is not streamed `open` stays false, and Frame then gives silence.
  if (!_d->clip || !_d->clip->_encoded) return;
  _d->source.bytes = _d->clip->_encoded.get();
  _d->channels = _d->clip->_streamChannels;
  _d->open = ov_open_callbacks(&_d->source, &_d->file, nullptr, 0, kOggMemoryCallbacks) == 0;
  // Decodes the first block now, so that frame 0 can be remembered for the loop blend in Frame.
  if (_d->open && _d->Next() && !_d->buffer.empty()) {
    _d->first[0] = _d->buffer[0];
    _d->first[1] = _d->buffer[1];
  }
}

AudioStream::~AudioStream() {
  if (_d->open) ov_clear(&_d->file);
}

void AudioStream::Frame(int64_t i, float& left, float& right) {
  Decoder& d = *_d;
  left = right = 0;
  if (!d.open || i < 0 || i >= d.clip->frames()) return;
  // A loop's last frame blends into its first: answer that without seeking back.
  if (i == 0 && d.start != 0) {
    left = d.first[0];
    right = d.first[1];
    return;
  }
  // Up to a second ahead is reached by decoding through the gap instead of seeking. With the
  // buffer ending at 4096, frame 10000 is decoded towards, while 50000 is past 48196 and seeks.
  constexpr int64_t kSeekAhead = AudioClip::kSampleRate;
  if (i < d.start || i >= d.end() + kSeekAhead) d.Seek(i);
  while (i >= d.end())
    if (!d.Next()) return;
  left = d.buffer[2 * (i - d.start)];
  right = d.buffer[2 * (i - d.start) + 1];
}

const std::vector<float>& AudioClip::samples() const {
  if (_lazy) {
    // Voices on several threads may ask at once: one decodes and the others wait here until it has
    // finished.
    std::call_once(_decodeOnce, [this] {
      // The file was read as a WAV of this kind at load, so it reads the same way again.
      SDL_AudioSpec wav;
      Uint8* buf = nullptr;
      Uint32 len = 0;
      if (SDL_LoadWAV_RW(SDL_RWFromConstMem(_wav->data(), static_cast<int>(_wav->size())), 1, &wav, &buf, &len)) {
        _Widen(buf, len, wav, _samples);
        SDL_FreeWAV(buf);
      }
      // Holds the size to what frames() has promised since load, filling with silence if the read
      // came up short.
      _samples.resize(static_cast<size_t>(_wavFrames) * 2);
      _wav.reset();
      // Comes last: the release pairs with the acquire in decoded(), so a thread that sees true
      // also sees the filled `_samples`.
      _decodedLazy.store(true, std::memory_order_release);
    });
  }
  return _samples;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  if (channels == 1) {
    c->_samples.reserve(samples.size() * 2);
    for (float s : samples) c->_samples.insert(c->_samples.end(), {s, s});
  } else {
    c->_samples = std::move(samples);
    // An odd last sample has no partner, and dropping it keeps the data in whole frames.
    if (c->_samples.size() % 2) c->_samples.pop_back();
  }
  return c;
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::string& name, const std::vector<unsigned char>& bytes,
                                                   std::string* error) {
  // Copies the bytes because the clip may keep them after the caller's vector is gone.
  return _Decode(name, std::make_shared<const std::vector<unsigned char>>(bytes), error);
}

std::shared_ptr<const AudioClip> AudioClip::_Decode(const std::string& name,
                                                    std::shared_ptr<const std::vector<unsigned char>> encoded,
                                                    std::string* error) {
  const std::vector<unsigned char>& bytes = *encoded;
  if (bytes.empty()) return _Fail(error, name + ": empty sound file"), nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  // WAV through SDL itself (no audio device needed); everything else through SDL_mixer.
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close `rw` whether or not this is a WAV, so the SDL_mixer route below opens
  // the bytes anew.
  if (SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) {
    if (_Widens(wav)) {
      clip->_lazy = true;
      clip->_wav = std::move(encoded);
      // Bytes to samples to frames: 88200 bytes of stereo are 44100 samples, or 22050 frames.
      clip->_wavFrames = static_cast<int>(len / 2 / wav.channels);
      SDL_FreeWAV(buf);
      return clip;
    }
    bool ok = _Convert(buf, len, wav.format, wav.channels, wav.freq, clip->_samples, error);
    SDL_FreeWAV(buf);
    if (!ok) return *error = name + ": " + *error, nullptr;
    return clip;
  }
  {
    // A long Ogg file at our rate stays encoded; its voices decode it as they play.
    _OggMemory probe{encoded.get(), 0};
    OggVorbis_File file;
    if (ov_open_callbacks(&probe, &file, nullptr, 0, kOggMemoryCallbacks) == 0) {
      const vorbis_info* info = ov_info(&file, -1);
      ogg_int64_t total = ov_pcm_total(&file, -1);
      // Streaming does no resampling, so the rate must match, and frames() returns an int, so the
      // total must fit one. The limit is 441000 frames: exactly that many are still decoded whole.
      bool stream = info && info->rate == kSampleRate && (info->channels == 1 || info->channels == 2) &&
                    total > kStreamAboveSeconds * kSampleRate && total < INT32_MAX;
      if (stream) {
        clip->_encoded = encoded;
        clip->_streamFrames = static_cast<int>(total);
        // Read before ov_clear, which frees what `info` points to.
        clip->_streamChannels = info->channels;
      }
      ov_clear(&file);
      if (stream) return clip;
    }
  }
  std::string why;
  if (!AudioDevice::EnsureDecoder(&why)) return _Fail(error, name + ": cannot decode: " + why), nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!chunk) return _Fail(error, name + ": not a sound file SDL_mixer can read: " + Mix_GetError()), nullptr;
  int freq = 0, channels = 0;
  Uint16 fmt = 0;
  // SDL_mixer converts a chunk to the opened device's format on loading, so that format, not the
  // file's, describes the buffer.
  Mix_QuerySpec(&freq, &fmt, &channels);
  bool ok = _Convert(chunk->abuf, chunk->alen, fmt, static_cast<Uint8>(channels), freq, clip->_samples, error);
  Mix_FreeChunk(chunk);
  if (!ok) return *error = name + ": " + *error, nullptr;
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& contentPath, std::string* error) {
  static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
  if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
  std::ifstream in(Content::AssetFile(contentPath), std::ios::binary);
  if (!in) return _Fail(error, contentPath + ": cannot open the sound file"), nullptr;
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which becomes an empty buffer that `_Decode` reports as an empty
  // file.
  auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  bytes->resize(static_cast<size_t>(in.gcount()));
  auto clip = _Decode(contentPath, std::move(bytes), error);
  // Failures are not cached, so a later Load of the same path tries the file again.
  if (clip) cache[contentPath] = clip;
  return clip;
}

// Null or an empty path clears the handle; on an error `out` keeps its earlier clip.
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
