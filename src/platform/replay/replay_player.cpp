/*
 * Feeds a recording into an engine one frame at a time. The constructor installs a backend in the
 * input service; each PlayFrame call applies the recorded changes, points that backend at the
 * frame's input and runs the engine once.
 */
#include "platform/replay/replay_player.h"

#include "platform/input/input.h"
#include "platform/replay/replay_input_backend.h"
#include "platform/scene/engine.h"

#include <memory>

namespace platform {

ReplayPlayer::ReplayPlayer(Engine& engine, const ReplayRecording& recording, CommandRunner commands)
    : engine_(engine), recording_(recording), commands_(std::move(commands)) {
    auto backend = std::make_unique<ReplayInputBackend>();
    // Ownership passes to the input service below, so backend_ stays valid only while the service
    // keeps it.
    backend_ = backend.get();
    engine_.Service<Input>().SetBackend(std::move(backend));
}

bool ReplayPlayer::PlayFrame() {
    if (done()) return false;
    const ReplayFrame& frame = recording_.frames[next_++];
    for (const ReplayAction& a : frame.before) {
        switch (a.kind) {
            case ReplayAction::Kind::ScreenSize:
                engine_.SetScreenSize(a.width, a.height);
                break;
            case ReplayAction::Kind::Pause:
                engine_.SetApplicationPaused(a.paused);
                break;
            case ReplayAction::Kind::Command:
                if (commands_) commands_(a.command);
                break;
        }
    }
    backend_->SetFrame(&frame);
    engine_.Frame(frame.dt);
    // Input sampled between frames then reads nothing.
    backend_->SetFrame(nullptr);
    return true;
}

}  // namespace platform
