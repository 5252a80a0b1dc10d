/*
 * Synthesises short game sounds and a music loop from sine waves, filtered noise and exponential
 * decays. A table pairs a name and a channel count with a function that returns float samples, and
 * the lookup, the name list and the WAV export all walk that table. Generators that use noise
 * create their own seeded noise and filters on entry, so repeated calls give the same samples.
 * Within one sound that state carries from sample to sample, so samples must be computed in time
 * order.
 */
#include "platform/audio/generated_sounds.h"

#include "platform/audio/wav_file.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace platform {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = AudioClip::kSampleRate;

// Its own fixed-seed noise, so making a sound never disturbs the game's random draws.
class Noise {
  public:
    // The seed must not be zero: shifts and xors of zero stay zero, and Next would return -1 for
    // ever.
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2 to the 31st scales the 32-bit state to 0..2, and the subtraction centres
        // it on -1..1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// A one-pole low-pass: cutoff in Hz.
class LowPass {
  public:
    explicit LowPass(float cutoff) : a_(1.0f - std::exp(-kTau * cutoff / kRate)) {}
    // Moves the stored output a fraction a_ of the way to x. The output carries over, so call this
    // once per sample, in order.
    float operator()(float x) { return y_ += a_ * (x - y_); }

  private:
    float a_;
    float y_ = 0;
};

std::vector<float> Render(float seconds, const std::function<float(float t)>& sample) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<float>(i) / kRate);
    // A few milliseconds of fade at the end so no sound stops with a click.
    const size_t fade = std::min<size_t>(out.size(), 220);
    // Counts back from the end: the last sample is multiplied by 0/220, the one before it by
    // 1/220. A sound shorter than 220 samples fades over its whole length.
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

float Decay(float t, float seconds) {
    return std::exp(-t / seconds);
}

std::vector<float> Shot() {
    Noise n(1);
    LowPass body(3000);
    return Render(0.35f, [&](float t) {
        const float crack = n.Next() * Decay(t, 0.03f);
        // The phase is (90 - 60t)t and the pitch is its slope, 90 - 120t, so it slides from 90 Hz
        // to 48 Hz over the 0.35 seconds.
        const float boom = std::sin(kTau * (90 - 60 * t) * t) * Decay(t, 0.08f);
        return 0.7f * body(crack) + 0.5f * boom;
    });
}

std::vector<float> BatSwing() {
    Noise n(2);
    LowPass air(900);
    return Render(0.3f, [&](float t) {
        const float swell = std::sin(kTau * 0.5f * t / 0.3f);  // rises and falls over the swing
        return 0.8f * air(n.Next()) * swell * swell;
    });
}

std::vector<float> BatHit() {
    Noise n(3);
    return Render(0.2f, [&](float t) {
        return 0.7f * std::sin(kTau * 140 * t) * Decay(t, 0.04f) + 0.4f * n.Next() * Decay(t, 0.01f);
    });
}

std::vector<float> GrenadePin() {
    return Render(0.18f, [&](float t) {
        return 0.35f * (std::sin(kTau * 2600 * t) + 0.6f * std::sin(kTau * 3900 * t)) * Decay(t, 0.04f);
    });
}

std::vector<float> Explosion() {
    Noise n(4);
    LowPass rumble(400);
    LowPass deep(120);
    return Render(1.6f, [&](float t) {
        const float attack = std::min(1.0f, t / 0.005f);
        const float x = n.Next();
        return attack * (1.2f * rumble(x) * Decay(t, 0.35f) + 2.0f * deep(x) * Decay(t, 0.6f) +
                         0.4f * std::sin(kTau * 45 * t) * Decay(t, 0.4f));
    });
}

std::vector<float> CarHit() {
    Noise n(5);
    LowPass crunch(1800);
    return Render(0.5f, [&](float t) {
        return 0.8f * crunch(n.Next()) * Decay(t, 0.12f) + 0.6f * std::sin(kTau * 65 * t) * Decay(t, 0.1f);
    });
}

std::vector<float> Click() {
    return Render(0.05f, [&](float t) { return 0.5f * std::sin(kTau * 1200 * t) * Decay(t, 0.008f); });
}

// Eight seconds of a four-chord loop at 120 bpm: bass, a soft pad and a hi-hat, in stereo. Every note ends
// inside the loop, so it repeats without a seam.
std::vector<float> Music() {
    constexpr float kBeat = 0.5f;
    constexpr float kLength = 16 * kBeat;
    const float roots[4] = {110.0f, 87.31f, 130.81f, 98.0f};  // A2 F2 C3 G2
    Noise n(6);
    LowPass hat(7000);
    const size_t frames = static_cast<size_t>(kLength * kRate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A bar lasts 2 seconds: t = 5 gives 2.5, cut to bar 2, whose root is 130.81.
        const int bar = static_cast<int>(t / (4 * kBeat)) % 4;
        const float inBeat = std::fmod(t, kBeat);
        const float inBar = std::fmod(t, 4 * kBeat);
        const float root = roots[bar];
        const float bass = std::sin(kTau * root * t) * Decay(inBeat, 0.18f);
        // Fades the pad in and out over 50 ms at the bar's edges, so the chord changes while the
        // pad is silent.
        const float padEnvelope = std::min(1.0f, inBar / 0.05f) * std::min(1.0f, (4 * kBeat - inBar) / 0.05f);
        const float pad = (std::sin(kTau * root * 2 * t) + std::sin(kTau * root * 2.5198f * t) +
                           std::sin(kTau * root * 2.9966f * t)) *
                          padEnvelope;
        // Shifted by half a beat, so the hat strikes at 0.25 s, 0.75 s and so on, between the bass
        // notes.
        const float offBeat = std::fmod(t + kBeat / 2, kBeat);
        const float hiHat = hat(n.Next()) * Decay(offBeat, 0.02f);
        out[2 * i] = 0.35f * bass + 0.08f * pad + 0.15f * hiHat;
        out[2 * i + 1] = 0.35f * bass + 0.08f * pad * 0.8f + 0.2f * hiHat;
    }
    return out;
}

struct Recipe {
    const char* name;
    int channels;
    std::vector<float> (*make)();
};

// The channel count must match what the function returns: Music interleaves left and right, the
// others are mono.
constexpr Recipe kRecipes[] = {{"Shot", 1, &Shot},           {"Bat Swing", 1, &BatSwing},
                               {"Bat Hit", 1, &BatHit},      {"Grenade Pin", 1, &GrenadePin},
                               {"Explosion", 1, &Explosion}, {"Car Hit", 1, &CarHit},
                               {"Click", 1, &Click},         {"Music", 2, &Music}};

}  // namespace

std::vector<std::string> GeneratedSoundNames() {
    std::vector<std::string> names;
    for (const Recipe& r : kRecipes) names.emplace_back(r.name);
    return names;
}

std::shared_ptr<const AudioClip> MakeGeneratedSound(std::string_view name) {
    for (const Recipe& r : kRecipes) {
        if (name == r.name) return AudioClip::Make(r.name, r.channels, r.make());
    }
    return nullptr;
}

bool WriteGeneratedSounds(const std::string& dir, std::vector<std::string>& errors) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (const Recipe& r : kRecipes) {
        // The write stands left of &&, so one failed file does not stop the rest from being
        // written.
        ok = WriteWavFile(dir + "/" + r.name + ".wav", *MakeGeneratedSound(r.name), errors) && ok;
    }
    return ok;
}

}  // namespace platform
