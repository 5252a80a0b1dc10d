/*
 * Collects what happens to the engine in current_ and writes it out as one line per frame. Changes
 * and commands between frames go into its before list, BeforeFrame sets the time, Sampled adds the
 * input, and AfterFrame writes the line and begins an empty frame. Start has to succeed first,
 * since nothing is recorded without an open file. Finish adds the end line and closes the file.
 */
#include "platform/replay/replay_recorder.h"

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_document.h"

#include <cerrno>
#include <cstring>

namespace platform {

ReplayRecorder::~ReplayRecorder() {
    Stop();
}

bool ReplayRecorder::Start(const std::string& path, const ReplayHeader& header, std::string& error) {
    Stop();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "the replay " + path + " cannot be written: " + std::strerror(errno);
        return false;
    }
    path_ = path;
    frames_ = 0;
    failed_ = false;
    current_ = {};
    previous_ = {};
    // The header goes out before the recorder starts listening, so no frame line can come ahead of
    // it.
    WriteLine(ReplayFile::HeaderLine(header));
    if (failed_) {
        error = "the replay " + path + " cannot be written";
        Stop();
        return false;
    }
    engine_.SetFrameObserver(this);
    engine_.Service<Input>().SetTap(this);
    Log::Info("recording the run into {}", path);
    return true;
}

void ReplayRecorder::Stop() {
    if (engine_.frameObserver() == this) engine_.SetFrameObserver(nullptr);
    if (Input* input = engine_.FindService<Input>()) input->SetTap(nullptr);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void ReplayRecorder::WriteLine(const nlohmann::json& line) {
    if (!file_ || failed_) return;
    const std::string text = DumpJson(line) + "\n";
    // fwrite may only fill the stream's buffer, so the flush result is checked too: a full disk
    // may show up only there.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        failed_ = true;
        Log::Error("the replay {} could not be written further (disk full?): it stops after frame {}", path_,
                   frames_);
    }
}

void ReplayRecorder::BeginCommand(const nlohmann::json& command) {
    // A command begun inside another is not recorded, only the outer one. With one nested command
    // the depth goes 0, 1, 2, and changes are recorded again only after two EndCommand calls.
    if (file_ && betweenFrames()) {
        ReplayAction a;
        a.kind = ReplayAction::Kind::Command;
        a.command = command;
        current_.before.push_back(std::move(a));
    }
    ++commandDepth_;
}

void ReplayRecorder::EndCommand() {
    if (commandDepth_ > 0) --commandDepth_;
}

void ReplayRecorder::Finish(const nlohmann::json& check) {
    if (!file_) return;
    WriteLine(ReplayFile::EndLine(frames_, check));
    if (!failed_) Log::Info("the replay {} holds {} frames and the end check", path_, frames_);
    Stop();
}

void ReplayRecorder::BeforeFrame(double realDt) {
    if (!file_) return;
    // A frame run by a recorded command (none do today) is that command's.
    if (commandDepth_ > 0) return;
    inFrame_ = true;
    current_.dt = realDt;
}

void ReplayRecorder::AfterFrame() {
    if (!file_ || !inFrame_) return;
    inFrame_ = false;
    ++frames_;
    // frames_ is already raised here, so the first line gets number 1 and has no previous frame to
    // compare with.
    WriteLine(ReplayFile::FrameLine(frames_, current_, frames_ > 1 ? &previous_ : nullptr));
    previous_ = std::move(current_);
    current_ = {};
    previous_.before.clear();
    previous_.input.clear();
}

void ReplayRecorder::ScreenSizeChanged(int width, int height) {
    if (!file_ || !betweenFrames()) return;
    ReplayAction a;
    a.kind = ReplayAction::Kind::ScreenSize;
    a.width = width;
    a.height = height;
    current_.before.push_back(std::move(a));
}

void ReplayRecorder::ApplicationPauseChanged(bool paused) {
    if (!file_ || !betweenFrames()) return;
    ReplayAction a;
    a.kind = ReplayAction::Kind::Pause;
    a.paused = paused;
    current_.before.push_back(std::move(a));
}

void ReplayRecorder::Sampled(std::span<const RawInputEvent> drained, std::optional<Vector2> stickOverride,
                             std::optional<float> tilt) {
    if (!file_ || !inFrame_) return;
    // Events are appended, so several samplings in one frame keep all of theirs, while stick and
    // tilt keep the last values given.
    current_.input.insert(current_.input.end(), drained.begin(), drained.end());
    current_.stick = stickOverride;
    current_.tilt = tilt;
}

}  // namespace platform
