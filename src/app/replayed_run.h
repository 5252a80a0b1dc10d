#pragma once

#include "platform/replay/replay_recording.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform {
class Engine;
class MemoryPrefsStore;
class PrefsStore;
class ReplayPlayer;
class ScenarioRunner;
}  // namespace platform

namespace app {

// The header a recording starts with, taken just before the start scene loads: the engine's seed and screen,
// the local clock, and the saved values the run starts from.
platform::ReplayHeader MakeReplayHeader(const std::string& source, const std::string& scene,
                                        platform::Engine& engine, const platform::PrefsStore& prefs,
                                        int quality, const std::string& unsavedBanner);

// A recording played back (`gridlock sim --replay`, `gridlock play --replay`): an engine set up as the
// recorded run was, its saved values held in memory (a replay never touches the player's own), the start
// scene loaded, and the frames ready to play. The window, when there is one, is the caller's.
class ReplayedRun {
  public:
    // nullptr with `error` naming the file (and the frame) when the recording cannot be read or its scene
    // cannot be loaded. `contentDir` empty: the game's own content; `dataDir` empty: logs kept in memory.
    static std::unique_ptr<ReplayedRun> Open(const std::string& path, const std::string& contentDir,
                                             const std::string& dataDir, std::string& error);
    ~ReplayedRun();

    platform::Engine& engine() { return *engine_; }
    platform::ReplayPlayer& player() { return *player_; }
    const platform::ReplayRecording& recording() const { return recording_; }

    // After the frames: the answer line ({"replay": FILE, "frames": N, "match": true|false|null, ...}) and
    // the exit status: 0 the end state matches, 1 it differs, 3 the recording has no end check to compare.
    nlohmann::json Finish(int& status);

  private:
    ReplayedRun() = default;

    std::string path_;
    platform::ReplayRecording recording_;
    std::unique_ptr<platform::MemoryPrefsStore> prefs_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::ScenarioRunner> runner_;
    std::unique_ptr<platform::ReplayPlayer> player_;
};

}  // namespace app
