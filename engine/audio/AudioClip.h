#pragma once
// A sound as float stereo samples at the mixer's rate. WAV and OGG files are decoded once
// (cached by path) through SDL and SDL_mixer's decoders; the mixing itself is ours. A long Ogg
// file at the mixer's rate (music) is kept encoded instead and decoded by each voice as it plays,
// so naming a track costs neither the decode nor tens of megabytes of samples. A 16-bit WAV at
// the mixer's rate (every effect the game ships) is checked when loaded but widened to floats only
// when first played, so a level names its sounds without paying for those it never plays.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // Ogg files longer than this many seconds are streamed.
  static constexpr double kStreamAboveSeconds = 10;

  std::string name;
  // Interleaved left, right; empty when streamed. Decodes a WAV kept for later on the first call.
  const std::vector<float>& samples() const;
  bool decoded() const { return !_lazy || _decodedLazy.load(std::memory_order_acquire); }
  int frames() const {
    return _encoded ? _streamFrames : _lazy ? _wavFrames : static_cast<int>(_samples.size() / 2);
  }
  bool streamed() const { return _encoded != nullptr; }
  float length() const { return static_cast<float>(frames()) / kSampleRate; }

  // From mono or stereo samples at the mixer's rate.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels);
  // Content path ("sounds/coin.wav", "music/level.ogg"); null with *error when unreadable.
  static std::shared_ptr<const AudioClip> Load(const std::string& contentPath, std::string* error = nullptr);
  static std::shared_ptr<const AudioClip> Decode(const std::string& name, const std::vector<unsigned char>& bytes,
                                                 std::string* error);

 private:
  friend class AudioStream;
  // Decode, keeping `bytes` themselves (not a copy) when the clip streams them.
  static std::shared_ptr<const AudioClip> _Decode(const std::string& name,
                                                  std::shared_ptr<const std::vector<unsigned char>> bytes,
                                                  std::string* error);
  mutable std::vector<float> _samples;
  // A WAV whose widening waits for its first play (`_lazy`, fixed at load): `_wav` and
  // `_samples` are written only under `_decodeOnce`.
  bool _lazy = false;
  int _wavFrames = 0;
  mutable std::shared_ptr<const std::vector<unsigned char>> _wav;
  mutable std::once_flag _decodeOnce;
  mutable std::atomic<bool> _decodedLazy{false};
  std::shared_ptr<const std::vector<unsigned char>> _encoded;  // the Ogg file, when streamed
  int _streamFrames = 0;
  int _streamChannels = 0;
};
using AudioClipHandle = std::shared_ptr<const AudioClip>;

// Decodes a streamed clip on demand, one per playing voice. Frames are asked in increasing
// order while playing; a jump back or far ahead seeks. Past the decoded end it reads silence.
class AudioStream {
 public:
  explicit AudioStream(AudioClipHandle clip);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;
  // Left and right of frame `i`.
  void Frame(int64_t i, float& left, float& right);

 private:
  struct Decoder;
  std::unique_ptr<Decoder> _d;
};

template <>
struct FieldCodec<AudioClipHandle> {
  static constexpr bool kReadsFiles = true;
  static bool Read(AudioClipHandle& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const AudioClipHandle& v) { return v ? Json(v->name) : Json(nullptr); }
};

}  // namespace engine
