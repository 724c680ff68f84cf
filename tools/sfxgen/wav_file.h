#pragma once
// 16-bit mono PCM WAV output, the one format the game's sound effects use.
#include <filesystem>
#include <vector>

inline constexpr int kSampleRate = 44100;

// Samples in [-1, 1] are scaled to 16 bits; anything beyond is clipped. Throws
// std::runtime_error if the file cannot be written.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples);
