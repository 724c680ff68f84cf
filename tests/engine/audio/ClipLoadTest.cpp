#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"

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
  EXPECT_NEAR(clip->samples[2000], 0.5f, 0.01f);
  EXPECT_NEAR(clip->samples[2001], 0.5f, 0.01f);
}

TEST(AudioClipLoad, OggFromTheContentDecodes) {
  std::string err;
  auto clip = AudioClip::Load("music/title.ogg", &err);
  ASSERT_TRUE(clip) << err;
  EXPECT_GT(clip->length(), 1.f);
  float peak = 0;
  for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);
}

TEST(AudioClipLoad, BrokenOrMissingFilesAreErrors) {
  std::string err;
  EXPECT_EQ(AudioClip::Load("sounds/none.wav", &err), nullptr);
  EXPECT_NE(err.find("sounds/none.wav"), std::string::npos);
  auto junk = Wav({1, 2, 3}, 22050);
  junk.resize(20);
  EXPECT_EQ(AudioClip::Decode("cut.wav", junk, &err), nullptr);
  EXPECT_EQ(err.rfind("cut.wav: ", 0), 0u) << err;
  EXPECT_EQ(AudioClip::Decode("empty.ogg", {}, &err), nullptr);
}

}  // namespace
