/*
 * Turns tone and noise settings into mono sample buffers at kSampleRate. Each Render steps through
 * time, multiplying a wave or filtered noise by a loudness curve; MixAt layers the results and
 * Finish sets the final loudness. Finish belongs after the last MixAt, since sums can pass 1 and
 * its fades act on the buffer's ends.
 */
#include "synth.h"

#include "wav_file.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double _EnvelopeAt(const Envelope& envelope, double t, double total) {
    // An attack of 0 never enters this branch, so nothing divides by zero.
    if (t < envelope.attack) return t / envelope.attack;
    const double fall = std::max(envelope.decay, 1e-4);
    const double since = t - envelope.attack;
    // Decay is a time scale, not a cut-off: with curve 3 the level is still exp(-3), about 0.05,
    // once decay seconds have passed.
    double level = std::exp(-envelope.curve * since / fall);
    // Reach silence by the end so that no sound stops on a step.
    const double remaining = total - t;
    if (remaining < 0.01) level *= std::max(0.0, remaining / 0.01);
    return level;
}

double _Oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
        case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

std::size_t _Count(double seconds) { return std::size_t(std::max(0.0, seconds) * kSampleRate); }

}  // namespace

float Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Xorshift never turns a nonzero state into 0, so states 1 to 4294967295 map to about -1 up to
    // 1.
    return float(double(state) / 2147483647.5 - 1.0);
}

std::vector<float> Render(const Tone& tone) {
    std::vector<float> out(_Count(tone.seconds));
    double phase = 0;
    const double ratio = tone.endHz / tone.startHz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double u = t / tone.seconds;
        double hz = tone.startHz * std::pow(ratio, u);
        if (tone.vibratoDepth > 0) hz *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Summing the phase step by step keeps the wave continuous while hz changes; hz * t would
        // give the wrong pitch during a sweep.
        phase += hz / kSampleRate;
        out[i] = float(tone.level * _EnvelopeAt(tone.envelope, t, tone.seconds) * _Oscillator(tone.wave, phase));
    }
    return out;
}

std::vector<float> Render(const NoiseBurst& burst) {
    std::vector<float> out(_Count(burst.seconds));
    Noise noise(burst.seed);
    double low = 0;
    const double ratio = burst.endCutoffHz / burst.startCutoffHz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double u = t / burst.seconds;
        const double cutoff = burst.startCutoffHz * std::pow(ratio, u);
        // Smoothing factor of the low-pass: a 4000 Hz cutoff gives about 0.43, so low moves 43% of
        // the way to each new noise value.
        const double alpha = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
        low += alpha * (noise.Next() - low);
        const double shape = burst.swell ? std::sin(3.141592653589793 * u) : _EnvelopeAt(burst.envelope, t, burst.seconds);
        out[i] = float(burst.level * shape * low * 2.0);
    }
    return out;
}

void MixAt(std::vector<float>& target, const std::vector<float>& source, double atSeconds) {
    const std::size_t start = _Count(atSeconds);
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += source[i];
}

void Finish(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (const float s : samples) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty buffer has no peak to divide by and is left unscaled.
    if (loudest > 0)
        for (float& s : samples) s *= peak / loudest;
    // Capping at half the size keeps the two ramps from overlapping in short buffers.
    const std::size_t fade = std::min<std::size_t>(samples.size() / 2, 64);
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = float(i) / float(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}
