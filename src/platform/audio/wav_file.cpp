/*
 * Converts between WAV bytes and audio clips. Decoding walks the chunks up to the sample data,
 * checks the format, turns the samples into floats in -1..1 and resamples them to the clip rate;
 * encoding writes a fixed 44-byte header followed by the clamped samples. The file functions are
 * thin wrappers that add reading or writing. Failures append a message to the caller's error list
 * and return null or false. The format chunk has to precede the data chunk, because the walk ends
 * at the data.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Widened before shifting: a top byte of 128 or more shifted by 24 as a plain int would reach
    // the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 at -O3 misreads a ranged insert here as an overflow.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

struct Format {
    uint16_t code = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Linear interpolation is plenty for effects authored at 22 or 48 kHz.
std::vector<float> Resample(const std::vector<float>& in, int channels, uint32_t fromRate) {
    // The division needs a channel count above zero, which DecodeWav has checked by the time it
    // calls this.
    const size_t inFrames = in.size() / channels;
    if (fromRate == static_cast<uint32_t>(AudioClip::kSampleRate) || inFrames == 0) return in;
    const double step = static_cast<double>(fromRate) / AudioClip::kSampleRate;
    const size_t outFrames = static_cast<size_t>(std::llround(inFrames / step));
    std::vector<float> out(outFrames * channels);
    for (size_t f = 0; f < outFrames; ++f) {
        const double at = f * step;
        // With a source at half the clip rate, step is 0.5: output frame 3 reads position 1.5, an
        // equal mix of frames 1 and 2. Both indexes are capped, so positions past the last input
        // frame repeat that frame.
        const size_t i = std::min(static_cast<size_t>(at), inFrames - 1);
        const size_t j = std::min(i + 1, inFrames - 1);
        const float t = static_cast<float>(at - static_cast<double>(i));
        for (int c = 0; c < channels; ++c) {
            out[f * channels + c] = in[i * channels + c] * (1 - t) + in[j * channels + c] * t;
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<const AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& label,
                                           std::vector<std::string>& errors) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<const AudioClip> {
        errors.push_back(label + ": " + message);
        return nullptr;
    };
    // The length test comes first, so the tag comparisons cannot read past a short buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a WAV file (no RIFF/WAVE header)");
    }
    Format format;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = U32(chunk + 4);
        // Cannot wrap below zero, since the loop condition has made sure of the 8 header bytes.
        const size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return fail("the format chunk is cut short");
            // The chunk body starts at offset 8. The four bytes at offset 16, the byte rate, are
            // skipped because nothing here uses them.
            format = {U16(chunk + 8), U16(chunk + 10), U32(chunk + 12), U16(chunk + 20), U16(chunk + 22)};
            if (format.code == kFormatExtensible) {
                if (size < 40) return fail("the extensible format chunk is cut short");
                format.code = U16(chunk + 8 + 24);  // the sub-format's leading code
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (size > available) {
                return fail("the data chunk claims " + std::to_string(size) + " bytes but the file holds " +
                            std::to_string(available));
            }
            data = chunk + 8;
            dataSize = size;
            // Only the first data chunk is used, and a format chunk after it is not seen.
            break;
        }
        // Another chunk that runs past the end only stops the walk; the checks below then report
        // what was not found.
        if (size > available) break;
        // A 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFormat) return fail("no format chunk before the samples");
    if (!data) return fail("no data chunk");
    // Must run before the frame size is computed: zero channels would make it zero, and the sample
    // count divides by it.
    if (format.channels != 1 && format.channels != 2) {
        return fail(std::to_string(format.channels) + " channels; mono or stereo expected");
    }
    const bool pcm16 = format.code == kFormatPcm && format.bits == 16;
    const bool float32 = format.code == kFormatFloat && format.bits == 32;
    if (!pcm16 && !float32) {
        return fail("sample format " + std::to_string(format.code) + " with " + std::to_string(format.bits) +
                    " bits; 16-bit PCM or 32-bit float expected");
    }
    // The lower bound also keeps a rate of zero out of Resample, which divides by a step derived
    // from it.
    if (format.rate < 1000 || format.rate > 384000)
        return fail("sample rate " + std::to_string(format.rate) + " Hz");
    const size_t bytesPerFrame = format.channels * (format.bits / 8u);
    if (format.blockAlign != bytesPerFrame)
        return fail("block size " + std::to_string(format.blockAlign) + " does not match the format");

    // Rounds down to whole frames: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames or
    // 4 samples, and the last 2 bytes are ignored.
    const size_t count = (dataSize / bytesPerFrame) * format.channels;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        if (pcm16) {
            // The cast to int16_t brings back the sign: 0xFFFF becomes -1, not 65535.
            samples[i] = static_cast<int16_t>(U16(data + 2 * i)) / 32768.0f;
        } else {
            const uint32_t raw = U32(data + 4 * i);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // NaN and infinity become silence. The finite test is needed because clamp would let
            // NaN through.
            samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }
    // The clip is named after the file without folder or extension: content/sounds/Shot.wav gives
    // Shot.
    const std::string stem = std::filesystem::path(label).stem().string();
    return AudioClip::Make(stem, format.channels, Resample(samples, format.channels, format.rate));
}

std::shared_ptr<const AudioClip> ReadWavFile(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot read the sound file");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes, path, errors);
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip, WavSampleFormat format) {
    const uint16_t bits = format == WavSampleFormat::Pcm16 ? 16 : 32;
    const uint16_t channels = static_cast<uint16_t>(clip.channels);
    const uint32_t dataSize = static_cast<uint32_t>(clip.samples.size() * (bits / 8));
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts everything after this field: the 44 header bytes less the first 8, plus the samples.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, format == WavSampleFormat::Pcm16 ? kFormatPcm : kFormatFloat);
    Put16(out, channels);
    Put32(out, AudioClip::kSampleRate);
    Put32(out, AudioClip::kSampleRate * channels * (bits / 8));
    Put16(out, static_cast<uint16_t>(channels * (bits / 8)));
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (float s : clip.samples) {
        const float v = std::clamp(s, -1.0f, 1.0f);
        if (format == WavSampleFormat::Pcm16) {
            // The same scale both ways (decoding divides by 32768), so a round trip is off by half a step.
            const long q = std::clamp(std::lround(v * 32768.0f), -32768L, 32767L);
            // A sample of 1.0 scales to 32768, one too many for 16 bits, and was capped at 32767
            // above; -1.0 fits exactly.
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
        } else {
            uint32_t raw;
            std::memcpy(&raw, &v, sizeof raw);
            Put32(out, raw);
        }
    }
    return out;
}

bool WriteWavFile(const std::string& path, const AudioClip& clip, std::vector<std::string>& errors,
                  WavSampleFormat format) {
    const std::vector<uint8_t> bytes = EncodeWav(clip, format);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that did not open skips the write and ends up here too, so both failures give the
    // same message.
    if (!out) {
        errors.push_back(path + ": cannot write the sound file");
        return false;
    }
    return true;
}

}  // namespace platform
