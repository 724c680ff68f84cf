#pragma once
// A sound as float stereo samples at the mixer's rate. WAV and OGG files are decoded once
// (cached by path) through SDL and SDL_mixer's decoders; the mixing itself is ours.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  std::string name;
  std::vector<float> samples;  // interleaved left, right
  int frames() const { return static_cast<int>(samples.size() / 2); }
  float length() const { return static_cast<float>(frames()) / kSampleRate; }

  // From mono or stereo samples at the mixer's rate.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels);
  // Content path ("sounds/coin.wav", "music/level.ogg"); null with *error when unreadable.
  static std::shared_ptr<const AudioClip> Load(const std::string& contentPath, std::string* error = nullptr);
  static std::shared_ptr<const AudioClip> Decode(const std::string& name, const std::vector<unsigned char>& bytes,
                                                 std::string* error);
};
using AudioClipHandle = std::shared_ptr<const AudioClip>;

template <>
struct FieldCodec<AudioClipHandle> {
  static bool Read(AudioClipHandle& out, const Json& j, FieldContext&, std::string* err);
  static Json Write(const AudioClipHandle& v) { return v ? Json(v->name) : Json(nullptr); }
};

}  // namespace engine
