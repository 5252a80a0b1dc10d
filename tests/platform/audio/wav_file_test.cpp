/*
 * Checks that WAV reading and writing agree, and that malformed or unsupported files are refused
 * with a usable message. Generated clips go through WriteWavFile and ReadWavFile, while the
 * decoding tests feed in headers that Wav assembles byte by byte, so an error shared by encoder
 * and decoder can't hide. The last test goes one level up and loads clips through the asset
 * database, where a file on disk, a generated sound or an error may answer for a name. Errors
 * collect in vectors that the callers own, and several checks rely on how many entries these hold.
 */
#include "platform/audio/wav_file.h"
#include "platform/audio/generated_sounds.h"
#include "platform/scene/asset_database.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

using testing::HasSubstr;

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A header written by hand, independent of EncodeWav.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, bool withData = true) {
    std::vector<uint8_t> b;
    // Byte by byte: GCC 12 wrongly reports a range insert into a vector this small as an overflow.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    // WAV numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and is written as
    // 0x22, 0x56. u33-style 32-bit values are built from two of these, low half first.
    auto u16 = [&](uint32_t v) { b.push_back(v & 0xff), b.push_back((v >> 8) & 0xff); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    tag("RIFF"), u32(36 + static_cast<uint32_t>(data.size())), tag("WAVE");
    tag("LIST"), u32(3), b.push_back('x'), b.push_back('y'), b.push_back('z'),
        b.push_back(0);  // padded chunk
    // The derived fields follow from the arguments: 22050 Hz mono at 16 bits gives 44100 bytes per
    // second and 2 bytes per frame.
    tag("fmt "), u32(16), u16(format), u16(channels), u32(rate), u32(rate * channels * bits / 8),
        u16(channels * bits / 8), u16(bits);
    // Without data the bytes end right after the format chunk, which is how the "no data chunk"
    // case is made.
    if (withData)
        tag("data"), u32(static_cast<uint32_t>(data.size())), b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavFile, GeneratedSoundsSurviveARoundTripInBothFormats) {
    testing_support::TempDir dir;
    for (const char* name : {"Explosion", "Music"}) {
        const auto clip = MakeGeneratedSound(name);
        ASSERT_TRUE(clip);
        for (WavSampleFormat format : {WavSampleFormat::Pcm16, WavSampleFormat::Float32}) {
            std::vector<std::string> errors;
            // Both formats use the same path, so the second write replaces the first. The clip
            // read back takes its name from the file, without the extension.
            const std::string path = dir.File(std::string(name) + ".wav");
            ASSERT_TRUE(WriteWavFile(path, *clip, errors, format));
            const auto back = ReadWavFile(path, errors);
            ASSERT_TRUE(back) << errors.front();
            EXPECT_EQ(back->name, name);
            EXPECT_EQ(back->channels, clip->channels);
            // Fatal on mismatch, because the loop below indexes the samples read back by the
            // original's sample count.
            ASSERT_EQ(back->frames(), clip->frames());
            // 16-bit storage may move a sample by up to one step, 1/32768. Float storage must
            // return the exact values.
            const float tolerance = format == WavSampleFormat::Pcm16 ? 1.0f / 32768 : 0.0f;
            float worst = 0;
            for (size_t i = 0; i < clip->samples.size(); ++i) {
                worst = std::max(worst, std::abs(back->samples[i] - clip->samples[i]));
            }
            EXPECT_LE(worst, tolerance) << name;
        }
    }
}

TEST(WavFile, OtherRatesAreResampledAndSkippedChunksAreSkipped) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 11025; ++i) {  // half a second at 22050 Hz of a level of 0.5
        // 16384 is 0x4000, stored as 0x00, 0x40, and 16384 / 32768 is exactly 0.5.
        const int16_t v = 16384;
        data.push_back(v & 0xff), data.push_back((v >> 8) & 0xff);
    }
    std::vector<std::string> errors;
    const auto clip = DecodeWav(Wav(1, 1, 22050, 16, data), "Half.wav", errors);
    ASSERT_TRUE(clip) << errors.front();
    // The clip comes out at 44100 Hz, so 11025 frames become 22050 and the length stays half a
    // second.
    EXPECT_EQ(clip->frames(), 22050u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    // The level is constant, so resampling must not change it. The check also pins the scale:
    // dividing by 32767 would give about 0.500015, outside the tolerance.
    EXPECT_FLOAT_EQ(clip->samples[1000], 0.5f);
}

TEST(WavFile, WhatIsNotASupportedWavIsRefusedNamingTheFile) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const std::vector<uint8_t> frames(64, 0);
    const std::string text = "this is not a sound";
    std::vector<uint8_t> cut = Wav(1, 1, 44100, 16, frames);
    // The data chunk comes last, so this removes sound bytes only: 54 remain while the chunk
    // header still claims 64.
    cut.resize(cut.size() - 10);
    const Case cases[] = {
        {"text", std::vector<uint8_t>(text.begin(), text.end()), "not a WAV file"},
        {"8-bit", Wav(1, 1, 44100, 8, frames), "16-bit PCM or 32-bit float expected"},
        {"24-bit float", Wav(3, 1, 44100, 24, frames), "16-bit PCM or 32-bit float expected"},
        {"surround", Wav(1, 6, 44100, 16, frames), "6 channels; mono or stereo expected"},
        {"no samples", Wav(1, 1, 44100, 16, frames, false), "no data chunk"},
        {"cut short", cut, "the data chunk claims 64 bytes"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("Broken.wav");
        WriteBytes(path, c.bytes);
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadWavFile(path, errors)) << c.what;
        // The list is new for each case, so a refusal must add exactly one message.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_THAT(errors[0], HasSubstr(path + ": ")) << c.what;
        EXPECT_THAT(errors[0], HasSubstr(c.message)) << c.what;
    }
}

TEST(WavFile, ClipAssetsComeFromSoundFilesOrTheGeneratedSounds) {
    testing_support::TempDir content;
    std::vector<std::string> errors;
    // This has to run before Broken.wav is written, since WriteBytes doesn't create the sounds
    // folder.
    ASSERT_TRUE(WriteGeneratedSounds((content.path() / "sounds").string(), errors));
    std::filesystem::remove(content.path() / "sounds" / "Click.wav");  // falls back to the generated one
    WriteBytes(content.File("sounds/Broken.wav"), {'n', 'o', 'p', 'e'});
    AssetDatabase& assets = AssetDatabase::Get();
    for (const std::string& name : GeneratedSoundNames()) {
        auto clip = assets.Load<AudioClip>(content.path().string(), "clip", name, errors);
        ASSERT_TRUE(clip) << name << ": " << (errors.empty() ? "" : errors.front());
        EXPECT_GT(clip->length(), 0.04) << name;
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << name << " is audible";
        EXPECT_LE(peak, 1.0f) << name;
    }
    // The list is shared by the whole loop, so this also shows that falling back to the generated
    // Click is not reported as an error.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(MakeGeneratedSound("Music")->channels, 2);
    EXPECT_EQ(MakeGeneratedSound("Shot")->samples, MakeGeneratedSound("Shot")->samples)
        << "the same every time";

    EXPECT_FALSE(assets.Load(content.path().string(), "clip", "Broken", errors));
    EXPECT_FALSE(assets.Load(content.path().string(), "clip", "Kazoo", errors));
    // Relies on the list having been empty up to here: one message per failed load, in the order
    // of the loads.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("sounds/Broken.wav: not a WAV file"));
    EXPECT_THAT(errors[1], HasSubstr("sounds/Kazoo.wav: no such sound file, and no generated sound"));
}

}  // namespace
}  // namespace platform
