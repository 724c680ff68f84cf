#pragma once
// The few building blocks the effect recipes are made of: swept oscillators, filtered
// noise, envelopes, and mixing into one buffer. Everything is a pure function of its
// arguments and the seeded generator, so sounds are the same on every run.
#include <cstdint>
#include <vector>

enum class Wave { Sine, Square, Triangle, Saw };

// xorshift32: small, fast and identical everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    float Next();  // uniform in [-1, 1]

private:
    std::uint32_t state;
};

struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0.1;     // seconds of exponential-like fall after the attack
    double curve = 3.0;     // higher falls faster early
};

struct Tone {
    Wave wave = Wave::Sine;
    double startHz = 440, endHz = 440;  // exponential sweep over the duration
    double seconds = 0.1;
    double level = 0.5;
    Envelope envelope;
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
};

struct NoiseBurst {
    double seconds = 0.1;
    double startCutoffHz = 4000, endCutoffHz = 4000;  // one-pole low-pass, swept
    double level = 0.5;
    Envelope envelope;
    std::uint32_t seed = 1;
    bool swell = false;  // rise to the middle and fall again, for whooshes
};

std::vector<float> Render(const Tone& tone);
std::vector<float> Render(const NoiseBurst& burst);

// Adds source into target starting at the given second, growing target as needed.
void MixAt(std::vector<float>& target, const std::vector<float>& source, double atSeconds);
// Scales so that the loudest sample reaches peak; short fades at both ends avoid clicks.
void Finish(std::vector<float>& samples, float peak);
