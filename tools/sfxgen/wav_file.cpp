/*
 * Writes samples as a WAV file: a 44-byte header, then one 16-bit value per sample. The header's
 * sizes are computed from the sample count first, so nothing is patched afterwards.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

// Shifting out the low byte first gives WAV's little-endian order on any host.
void _U32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
    out.write(bytes, 4);
}

void _U16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {char(v & 0xff), char(v >> 8 & 0xff)};
    out.write(bytes, 2);
}

}  // namespace

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot create " + path.string());
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header, then the samples.
    _U32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    _U32(out, 16);
    _U16(out, 1);  // PCM
    _U16(out, 1);  // mono
    _U32(out, kSampleRate);
    _U32(out, kSampleRate * 2);
    _U16(out, 2);
    _U16(out, 16);
    out.write("data", 4);
    _U32(out, dataBytes);
    for (const float sample : samples) {
        // Clamping before scaling keeps the result within -32767 to 32767, so the 16-bit cast
        // cannot wrap.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        _U16(out, std::uint16_t(std::int16_t(value)));
    }
    if (!out) throw std::runtime_error("cannot write " + path.string());
}
