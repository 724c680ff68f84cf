#include "recipes.h"

#include "synth.h"

namespace {

Tone _Note(Wave wave, double hz, double seconds, double level, double decay, double curve = 3.0) {
    Tone tone;
    tone.wave = wave;
    tone.startHz = tone.endHz = hz;
    tone.seconds = seconds;
    tone.level = level;
    tone.envelope = {0.004, decay, curve};
    return tone;
}

Tone _Sweep(Wave wave, double fromHz, double toHz, double seconds, double level, double decay) {
    Tone tone = _Note(wave, fromHz, seconds, level, decay);
    tone.endHz = toHz;
    return tone;
}

NoiseBurst _Hiss(double seconds, double fromHz, double toHz, double level, double decay, std::uint32_t seed) {
    NoiseBurst burst;
    burst.seconds = seconds;
    burst.startCutoffHz = fromHz;
    burst.endCutoffHz = toHz;
    burst.level = level;
    burst.envelope = {0.002, decay, 3.0};
    burst.seed = seed;
    return burst;
}

std::vector<float> _Done(std::vector<float> samples, float peak = 0.8f) {
    Finish(samples, peak);
    return samples;
}

// Bright two-note chime, the second note higher and longer.
std::vector<float> Coin() {
    std::vector<float> out;
    MixAt(out, Render(_Note(Wave::Square, 987.8, 0.08, 0.4, 0.08, 1.5)), 0.0);
    MixAt(out, Render(_Note(Wave::Square, 1318.5, 0.30, 0.4, 0.30)), 0.07);
    return _Done(out, 0.6f);
}

// A dull thump under a short crack.
std::vector<float> Hit() {
    std::vector<float> out;
    MixAt(out, Render(_Hiss(0.12, 5000, 700, 0.8, 0.06, 11)), 0.0);
    MixAt(out, Render(_Sweep(Wave::Sine, 180, 55, 0.16, 0.9, 0.12)), 0.0);
    return _Done(out);
}

// A falling, wavering buzz: the hero takes damage.
std::vector<float> Hurt() {
    std::vector<float> out;
    Tone cry = _Sweep(Wave::Square, 520, 200, 0.30, 0.5, 0.28);
    cry.vibratoHz = 28;
    cry.vibratoDepth = 0.06;
    MixAt(out, Render(cry), 0.0);
    MixAt(out, Render(_Hiss(0.08, 3000, 800, 0.4, 0.05, 12)), 0.0);
    return _Done(out, 0.7f);
}

// Air cut by a blade: a swelling band of noise rising in brightness.
std::vector<float> Swing() {
    NoiseBurst air = _Hiss(0.22, 600, 5000, 0.9, 0.2, 13);
    air.swell = true;
    return _Done(Render(air), 0.6f);
}

// A longer, lower whoosh with a rising tone under it.
std::vector<float> Dash() {
    std::vector<float> out;
    NoiseBurst air = _Hiss(0.32, 300, 2500, 0.9, 0.3, 14);
    air.swell = true;
    MixAt(out, Render(air), 0.0);
    MixAt(out, Render(_Sweep(Wave::Sine, 160, 520, 0.25, 0.35, 0.25)), 0.02);
    return _Done(out, 0.65f);
}

// A creaking hinge, then the door settles with a wooden thud.
std::vector<float> Door() {
    std::vector<float> out;
    Tone creak = _Sweep(Wave::Saw, 70, 120, 0.45, 0.35, 2.0);
    creak.envelope = {0.05, 0.45, 1.0};
    creak.vibratoHz = 17;
    creak.vibratoDepth = 0.25;
    MixAt(out, Render(creak), 0.0);
    MixAt(out, Render(_Hiss(0.2, 900, 150, 0.9, 0.12, 15)), 0.42);
    MixAt(out, Render(_Sweep(Wave::Sine, 110, 60, 0.2, 0.9, 0.15)), 0.42);
    return _Done(out);
}

// A lid knock followed by a rising sparkle.
std::vector<float> Chest() {
    std::vector<float> out;
    MixAt(out, Render(_Hiss(0.1, 1500, 300, 0.8, 0.06, 16)), 0.0);
    MixAt(out, Render(_Sweep(Wave::Sine, 150, 80, 0.12, 0.7, 0.1)), 0.0);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) MixAt(out, Render(_Note(Wave::Triangle, notes[i], 0.3, 0.35, 0.3)), 0.12 + 0.07 * i);
    return _Done(out, 0.7f);
}

// A rising arpeggio that lands on a held major chord.
std::vector<float> LevelUp() {
    std::vector<float> out;
    const double notes[] = {523.3, 659.3, 784.0, 1046.5};
    for (int i = 0; i < 4; ++i) MixAt(out, Render(_Note(Wave::Square, notes[i], 0.14, 0.3, 0.14, 1.5)), 0.09 * i);
    for (const double hz : notes) MixAt(out, Render(_Note(Wave::Triangle, hz, 0.6, 0.25, 0.6, 2.0)), 0.36);
    return _Done(out, 0.7f);
}

// The smallest click of a tone for moving through a menu.
std::vector<float> Menu() { return _Done(Render(_Note(Wave::Sine, 880, 0.05, 0.5, 0.05, 2.5)), 0.5f); }

// Two quick notes upward: yes.
std::vector<float> Confirm() {
    std::vector<float> out;
    MixAt(out, Render(_Note(Wave::Square, 659.3, 0.07, 0.35, 0.07, 1.5)), 0.0);
    MixAt(out, Render(_Note(Wave::Square, 987.8, 0.16, 0.35, 0.16)), 0.06);
    return _Done(out, 0.55f);
}

// A bang that darkens into rumble.
std::vector<float> Explosion() {
    std::vector<float> out;
    MixAt(out, Render(_Hiss(1.1, 3000, 120, 1.0, 0.9, 17)), 0.0);
    MixAt(out, Render(_Sweep(Wave::Sine, 70, 28, 0.9, 0.9, 0.8)), 0.0);
    MixAt(out, Render(_Hiss(0.05, 8000, 3000, 0.6, 0.03, 18)), 0.0);
    return _Done(out, 0.9f);
}

// A fast falling zap for a launched projectile.
std::vector<float> Shoot() {
    std::vector<float> out;
    MixAt(out, Render(_Sweep(Wave::Square, 1200, 220, 0.18, 0.4, 0.18)), 0.0);
    MixAt(out, Render(_Hiss(0.06, 6000, 2000, 0.25, 0.04, 19)), 0.0);
    return _Done(out, 0.6f);
}

// A descending groan that breaks up into crumbles.
std::vector<float> EnemyDie() {
    std::vector<float> out;
    Tone groan = _Sweep(Wave::Saw, 320, 60, 0.42, 0.45, 0.4);
    groan.vibratoHz = 12;
    groan.vibratoDepth = 0.08;
    MixAt(out, Render(groan), 0.0);
    MixAt(out, Render(_Hiss(0.3, 2000, 300, 0.5, 0.25, 20)), 0.12);
    return _Done(out, 0.75f);
}

// A soft footfall on dirt.
std::vector<float> Step() {
    std::vector<float> out;
    MixAt(out, Render(_Hiss(0.06, 900, 250, 0.8, 0.04, 21)), 0.0);
    MixAt(out, Render(_Sweep(Wave::Sine, 120, 70, 0.05, 0.4, 0.04)), 0.0);
    return _Done(out, 0.45f);
}

// Metal jingling twice, with inharmonic partials like a small key ring.
std::vector<float> Key() {
    std::vector<float> out;
    const double partials[] = {2100, 2870, 3650, 5100};
    for (const double start : {0.0, 0.09})
        for (const double hz : partials) MixAt(out, Render(_Note(Wave::Sine, hz * (start > 0 ? 1.06 : 1.0), 0.22, 0.2, 0.2, 4)), start);
    return _Done(out, 0.6f);
}

// A long falling whistle: the hero drops into a hole.
std::vector<float> Fall() {
    Tone whistle = _Sweep(Wave::Triangle, 900, 90, 1.0, 0.5, 1.0);
    whistle.envelope = {0.01, 1.0, 1.2};
    whistle.vibratoHz = 6;
    whistle.vibratoDepth = 0.02;
    return _Done(Render(whistle), 0.6f);
}

// A slow minor descent ending low.
std::vector<float> GameOver() {
    std::vector<float> out;
    const double notes[] = {392.0, 349.2, 311.1, 261.6};
    const double lengths[] = {0.35, 0.35, 0.35, 0.9};
    double at = 0;
    for (int i = 0; i < 4; ++i) {
        Tone note = _Note(Wave::Triangle, notes[i], lengths[i] + 0.1, 0.5, lengths[i], 1.8);
        note.vibratoHz = 5;
        note.vibratoDepth = i == 3 ? 0.01 : 0.0;
        MixAt(out, Render(note), at);
        MixAt(out, Render(_Note(Wave::Sine, notes[i] / 2, lengths[i] + 0.1, 0.3, lengths[i], 1.8)), at);
        at += lengths[i];
    }
    return _Done(out, 0.7f);
}

// A short fanfare: up the major triad to a held octave chord.
std::vector<float> Win() {
    std::vector<float> out;
    const double run[] = {523.3, 659.3, 784.0};
    for (int i = 0; i < 3; ++i) MixAt(out, Render(_Note(Wave::Square, run[i], 0.16, 0.28, 0.16, 1.2)), 0.13 * i);
    for (const double hz : {523.3, 659.3, 784.0, 1046.5})
        MixAt(out, Render(_Note(Wave::Square, hz, 1.0, 0.16, 1.0, 1.6)), 0.42);
    for (const double hz : {261.6, 523.3}) MixAt(out, Render(_Note(Wave::Triangle, hz, 1.0, 0.3, 1.0, 1.6)), 0.42);
    return _Done(out, 0.75f);
}

// Spikes snapping out of the floor: a metal scrape rising to a bright clank.
std::vector<float> Spikes() {
    std::vector<float> out;
    MixAt(out, Render(_Hiss(0.08, 1500, 7000, 0.5, 0.07, 31)), 0.0);
    for (const double hz : {1800.0, 2650.0, 4100.0}) MixAt(out, Render(_Note(Wave::Sine, hz, 0.18, 0.25, 0.16, 4)), 0.05);
    return _Done(out, 0.6f);
}

// A wet slap: blood hitting the ground.
std::vector<float> Splat() {
    std::vector<float> out;
    MixAt(out, Render(_Hiss(0.1, 1200, 200, 0.8, 0.07, 41)), 0.0);
    MixAt(out, Render(_Sweep(Wave::Sine, 240, 80, 0.08, 0.6, 0.06)), 0.0);
    return _Done(out, 0.5f);
}

// A shimmering rise: a spell is cast.
std::vector<float> Spell() {
    std::vector<float> out;
    Tone shimmer = _Sweep(Wave::Triangle, 330, 990, 0.45, 0.4, 0.45);
    shimmer.vibratoHz = 14;
    shimmer.vibratoDepth = 0.04;
    MixAt(out, Render(shimmer), 0.0);
    NoiseBurst air = _Hiss(0.45, 800, 5000, 0.35, 0.4, 51);
    air.swell = true;
    MixAt(out, Render(air), 0.0);
    return _Done(out, 0.6f);
}

// A crackling roar: fire or lightning strikes.
std::vector<float> Zap() {
    std::vector<float> out;
    MixAt(out, Render(_Hiss(0.35, 6000, 900, 0.7, 0.3, 61)), 0.0);
    MixAt(out, Render(_Sweep(Wave::Saw, 160, 60, 0.3, 0.35, 0.25)), 0.0);
    return _Done(out, 0.65f);
}

// A companion's breath of fire: a roaring band of noise over a low growl.
std::vector<float> DragonFire() {
    std::vector<float> out;
    NoiseBurst roar = _Hiss(0.45, 2500, 400, 0.9, 0.4, 21);
    roar.swell = true;
    MixAt(out, Render(roar), 0.0);
    Tone growl = _Sweep(Wave::Saw, 110, 70, 0.4, 0.3, 0.35);
    growl.vibratoHz = 23;
    growl.vibratoDepth = 0.2;
    MixAt(out, Render(growl), 0.02);
    return _Done(out, 0.6f);
}

// A power-up taken: a quick shimmer sweeping up an octave.
std::vector<float> PowerUp() {
    std::vector<float> out;
    Tone rise = _Sweep(Wave::Square, 440, 1760, 0.28, 0.3, 0.28);
    rise.vibratoHz = 30;
    rise.vibratoDepth = 0.04;
    MixAt(out, Render(rise), 0.0);
    MixAt(out, Render(_Note(Wave::Triangle, 1760, 0.3, 0.3, 0.3)), 0.24);
    return _Done(out, 0.6f);
}

// A purchase: coins dropped on a counter, then a bell.
std::vector<float> Buy() {
    std::vector<float> out;
    for (int i = 0; i < 3; ++i) MixAt(out, Render(_Note(Wave::Square, 1318.5 + 200 * i, 0.05, 0.3, 0.05, 1.5)), 0.05 * i);
    MixAt(out, Render(_Note(Wave::Sine, 2093.0, 0.5, 0.4, 0.5, 2.0)), 0.16);
    return _Done(out, 0.65f);
}

// Not allowed: two low buzzes.
std::vector<float> Error() {
    std::vector<float> out;
    MixAt(out, Render(_Note(Wave::Square, 150, 0.12, 0.45, 0.12, 1.0)), 0.0);
    MixAt(out, Render(_Note(Wave::Square, 120, 0.16, 0.45, 0.16, 1.0)), 0.15);
    return _Done(out, 0.6f);
}

// A thin high squeak that wavers: a bat diving.
std::vector<float> Screech() {
    Tone squeak = _Sweep(Wave::Square, 2600, 1700, 0.22, 0.35, 0.2);
    squeak.vibratoHz = 35;
    squeak.vibratoDepth = 0.05;
    return _Done(Render(squeak), 0.5f);
}

// Metal struck on metal: a blow turned aside by a shield.
std::vector<float> Clank() {
    std::vector<float> out;
    for (const double hz : {820.0, 1370.0, 2290.0}) MixAt(out, Render(_Note(Wave::Sine, hz, 0.35, 0.3, 0.3, 5)), 0.0);
    MixAt(out, Render(_Hiss(0.04, 7000, 3000, 0.5, 0.03, 22)), 0.0);
    return _Done(out, 0.65f);
}

// A hollow sweep up and back down: something vanishes and reappears.
std::vector<float> Warp() {
    std::vector<float> out;
    Tone up = _Sweep(Wave::Triangle, 200, 1400, 0.25, 0.4, 0.25);
    up.envelope = {0.05, 0.25, 1.0};
    MixAt(out, Render(up), 0.0);
    MixAt(out, Render(_Sweep(Wave::Triangle, 1400, 300, 0.25, 0.35, 0.25)), 0.22);
    return _Done(out, 0.55f);
}

// Low voices over a rising shimmer: a summoning.
std::vector<float> Summon() {
    std::vector<float> out;
    for (const double hz : {110.0, 164.8}) {
        Tone drone = _Note(Wave::Saw, hz, 0.7, 0.25, 0.7, 1.2);
        drone.vibratoHz = 5;
        drone.vibratoDepth = 0.02;
        MixAt(out, Render(drone), 0.0);
    }
    NoiseBurst shimmer = _Hiss(0.6, 2000, 7000, 0.3, 0.6, 23);
    shimmer.swell = true;
    MixAt(out, Render(shimmer), 0.1);
    return _Done(out, 0.6f);
}

// A springy upward boing: a hop.
std::vector<float> Hop() {
    Tone spring = _Sweep(Wave::Sine, 180, 620, 0.16, 0.6, 0.15);
    spring.vibratoHz = 22;
    spring.vibratoDepth = 0.04;
    return _Done(Render(spring), 0.5f);
}

}  // namespace

const std::vector<SoundRecipe>& SoundRecipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"coin", Coin},         {"hit", Hit},         {"hurt", Hurt},           {"swing", Swing},
        {"dash", Dash},         {"door", Door},       {"chest", Chest},         {"levelup", LevelUp},
        {"menu", Menu},         {"confirm", Confirm}, {"explosion", Explosion}, {"shoot", Shoot},
        {"enemy_die", EnemyDie}, {"step", Step},      {"key", Key},             {"fall", Fall},
        {"gameover", GameOver}, {"win", Win},        {"dragon_fire", DragonFire}, {"powerup", PowerUp},
        {"buy", Buy},           {"error", Error},     {"screech", Screech},     {"clank", Clank},
        {"warp", Warp},         {"summon", Summon},   {"hop", Hop},             {"spikes", Spikes},
        {"splat", Splat},       {"spell", Spell},     {"zap", Zap},
    };
    return recipes;
}
