#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "support/Paths.h"

namespace {

using namespace engine;

// A 16-bit mono WAV at 22050 Hz: the loader converts rate and channels.
std::vector<unsigned char> Wav(const std::vector<int16_t>& samples, int rate) {
  std::vector<unsigned char> b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16); u16(1); u16(1); u32(static_cast<uint32_t>(rate)); u32(static_cast<uint32_t>(rate * 2)); u16(2); u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return b;
}

TEST(AudioClipLoad, WavIsConvertedToStereoAtTheMixerRate) {
  std::vector<int16_t> s(11025, 16384);  // half a second at half amplitude
  std::string err;
  auto clip = AudioClip::Decode("tone.wav", Wav(s, 22050), &err);
  ASSERT_TRUE(clip) << err;
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  EXPECT_NEAR(clip->samples()[2000], 0.5f, 0.01f);
  EXPECT_NEAR(clip->samples()[2001], 0.5f, 0.01f);
}

// What SDL's general converter makes of a WAV: float stereo at the mixer's rate.
std::vector<float> BySdlConverter(const std::vector<unsigned char>& bytes) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &wav, &buf, &len)) return {};
  SDL_AudioStream* st = SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 2, AudioClip::kSampleRate);
  SDL_AudioStreamPut(st, buf, static_cast<int>(len));
  SDL_AudioStreamFlush(st);
  std::vector<float> out(static_cast<size_t>(SDL_AudioStreamAvailable(st)) / sizeof(float));
  out.resize(static_cast<size_t>(SDL_AudioStreamGet(st, out.data(), static_cast<int>(out.size() * sizeof(float)))) /
             sizeof(float));
  SDL_FreeAudioStream(st);
  SDL_FreeWAV(buf);
  return out;
}

// Effects already at the mixer's rate skip the resampler: their samples are exactly the ones
// SDL's converter gives, for mono and stereo files and for every effect the game ships.
TEST(AudioClipLoad, WavAtTheMixerRateGivesTheConvertersSamples) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 3000; ++i) ramp.push_back(static_cast<int16_t>(i * 37 - 32768));
  std::vector<std::pair<std::string, std::vector<unsigned char>>> files = {{"mono ramp", Wav(ramp, 44100)}};
  auto stereo = Wav(ramp, 44100);
  stereo[22] = 2;                                    // two channels: the same data read as 1500 frames
  stereo[28] = static_cast<unsigned char>(44100 * 4);  // byte rate and block align to match
  stereo[29] = static_cast<unsigned char>((44100 * 4) >> 8);
  stereo[30] = static_cast<unsigned char>((44100 * 4) >> 16);
  stereo[32] = 4;
  files.emplace_back("stereo ramp", stereo);
  for (const auto& e : std::filesystem::directory_iterator(test_support::ContentDir() + "/sounds")) {
    if (e.path().extension() != ".wav") continue;
    std::ifstream in(e.path(), std::ios::binary);
    files.emplace_back(e.path().filename().string(),
                       std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::string err;
    auto clip = AudioClip::Decode(name, bytes, &err);
    ASSERT_TRUE(clip) << err;
    std::vector<float> want = BySdlConverter(bytes);
    ASSERT_EQ(clip->samples().size(), want.size());
    EXPECT_EQ(std::memcmp(clip->samples().data(), want.data(), want.size() * sizeof(float)), 0);
  }
}

// A track is decoded as it plays: wherever playback starts, jumps or wraps, the voice reads the
// same samples as one played straight from the start.
TEST(AudioClipLoad, LongOggStreamsTheSameSamplesWherePlaybackStarts) {
  std::string err;
  auto clip = AudioClip::Load("music/title.ogg", &err);
  ASSERT_TRUE(clip) << err;
  ASSERT_TRUE(clip->streamed());
  EXPECT_TRUE(clip->samples().empty());
  ASSERT_GT(clip->length(), AudioClip::kStreamAboveSeconds);
  constexpr int kRate = AudioClip::kSampleRate;
  auto mix = [](Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
  };
  auto expectSame = [](const std::vector<float>& got, const std::vector<float>& want, size_t from, const char* what) {
    ASSERT_LE(from + got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[from + i], 1e-4f) << what << " at " << i;
  };

  Mixer straight;
  Mixer::VoiceId id = straight.Play(clip, {});
  std::vector<float> whole = mix(straight, 3 * kRate);
  float peak = 0;
  for (float v : whole) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);

  straight.SetTime(id, 1.0);  // back
  expectSame(mix(straight, kRate / 2), whole, 2 * kRate, "after a jump back");

  Mixer later;
  later.Play(clip, {}, 2.0);  // far ahead of the first block
  expectSame(mix(later, kRate / 2), whole, 4 * kRate, "started later");

  Mixer unheard;  // a run nobody hears moves on without decoding, then plays on
  unheard.Play(clip, {});
  unheard.Advance(kRate + kRate / 2);
  expectSame(mix(unheard, kRate), whole, 3 * kRate, "after unheard frames");

  Mixer looping;
  VoiceParams loop;
  loop.loop = true;
  const int tail = kRate / 4;
  looping.Play(clip, loop, static_cast<double>(clip->frames() - tail) / kRate);
  std::vector<float> wrapped = mix(looping, tail + kRate);
  expectSame(std::vector<float>(wrapped.begin() + 2 * (tail + 1), wrapped.end()), whole, 2, "after the loop");
}

// An effect is checked at load but widened when first played: until then it knows its length
// without its samples, and once played it sounds, from its first sample, exactly like the same
// samples given whole.
TEST(AudioClipLoad, EffectAtTheMixerRateDecodesWhenFirstPlayedFromItsFirstSample) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 2000; ++i) ramp.push_back(static_cast<int16_t>(i * 29 - 29000));
  std::string err;
  auto clip = AudioClip::Decode("ramp.wav", Wav(ramp, 44100), &err);
  ASSERT_TRUE(clip) << err;
  EXPECT_FALSE(clip->decoded());
  EXPECT_EQ(clip->frames(), 2000);
  EXPECT_FLOAT_EQ(clip->length(), 2000.f / AudioClip::kSampleRate);

  std::vector<float> mono;
  for (int16_t v : ramp) mono.push_back(static_cast<float>(v) / 32768.f);
  auto whole = AudioClip::FromSamples("whole", mono, 1);
  auto mixed = [](const AudioClipHandle& c) {
    Mixer m;
    m.Play(c, {});
    std::vector<float> out(2 * 2100);
    m.Mix(out.data(), 2100);
    return out;
  };
  Mixer first;
  first.Play(clip, {});
  EXPECT_TRUE(clip->decoded()) << "decoded when played, not in the mix";
  std::vector<float> got = mixed(clip), want = mixed(whole);
  ASSERT_NE(want[0], 0.f);
  EXPECT_EQ(got, want);
  EXPECT_EQ(clip->frames(), 2000);
}

TEST(AudioClipLoad, BrokenOrMissingFilesAreErrors) {
  std::string err;
  EXPECT_EQ(AudioClip::Load("sounds/none.wav", &err), nullptr);
  EXPECT_NE(err.find("sounds/none.wav"), std::string::npos);
  auto junk = Wav({1, 2, 3}, 22050);
  junk.resize(20);
  EXPECT_EQ(AudioClip::Decode("cut.wav", junk, &err), nullptr);
  EXPECT_EQ(err.rfind("cut.wav: ", 0), 0u) << err;
  // An effect of the kind widened only when played is still found broken at load.
  auto cutEffect = Wav({1, 2, 3}, 44100);
  cutEffect.resize(40);
  err.clear();
  EXPECT_EQ(AudioClip::Decode("cut_effect.wav", cutEffect, &err), nullptr);
  EXPECT_EQ(err.rfind("cut_effect.wav: ", 0), 0u) << err;
  EXPECT_EQ(AudioClip::Decode("empty.ogg", {}, &err), nullptr);
}

}  // namespace
