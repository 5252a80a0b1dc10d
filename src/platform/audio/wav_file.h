#pragma once

#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class WavSampleFormat { Pcm16, Float32 };

// WAV files: 16-bit PCM or 32-bit float, mono or stereo, any rate (resampled to the mixer's rate). A file
// that is not one of those is refused with a message naming `label` (the file) and what was wrong.
std::shared_ptr<const AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& label,
                                           std::vector<std::string>& errors);
std::shared_ptr<const AudioClip> ReadWavFile(const std::string& path, std::vector<std::string>& errors);

std::vector<uint8_t> EncodeWav(const AudioClip& clip, WavSampleFormat format = WavSampleFormat::Pcm16);
bool WriteWavFile(const std::string& path, const AudioClip& clip, std::vector<std::string>& errors,
                  WavSampleFormat format = WavSampleFormat::Pcm16);

}  // namespace platform
