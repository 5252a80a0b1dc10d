#pragma once

#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/engine.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace game {
class TarnixAdManager;
class TarnixAnalyticsManager;
class TarnixSplashScreenManager;
class TarnixPrivacyObjectSpawner;
class StartPrivacyPolicy;
}  // namespace game

namespace testing_support {

// The shipped content with services records of a test's own: every folder of content/ is linked in, and
// resources/ holds the shipped records as edited by the test (or without one of them).
class ServicesContent {
  public:
    using Edit = std::function<void(nlohmann::json&)>;
    struct Options {
        Edit settings;  // edits "TarnixSDK/Tarnix SDK Setting"
        Edit look;      // edits "TarnixSDK/Tarnix SDK UI Setting"
        Edit network;   // edits "AdSdk/Simulated Network"
        bool withoutSettings = false;
        std::string settingsText;  // when set, written as the settings record verbatim (a damaged file)

        Options& Settings(Edit e) { return settings = std::move(e), *this; }
        Options& Look(Edit e) { return look = std::move(e), *this; }
        Options& Network(Edit e) { return network = std::move(e), *this; }
        Options& WithoutSettings() { return withoutSettings = true, *this; }
        Options& SettingsText(std::string text) { return settingsText = std::move(text), *this; }
    };
    using O = Options;
    explicit ServicesContent(Options options);

    std::string dir() const { return temp_.path().string(); }
    static std::string Shipped();
    static nlohmann::json ShippedRecord(const std::string& path);

  private:
    TempDir temp_;
};

// An engine over some content with an in-memory store, the splash scene's services, and helpers to run it.
class ServicesWorld {
  public:
    static const std::chrono::system_clock::time_point kStart;  // the simulated local clock's first reading

    explicit ServicesWorld(const std::string& contentDir = ServicesContent::Shipped());
    ~ServicesWorld();

    platform::Engine& engine() { return *engine_; }
    platform::MemoryPrefsStore& prefs() { return prefs_; }

    // Loads the splash scene (false when it cannot be loaded).
    bool LoadSplash();
    bool Load(const std::string& scene);
    void Frames(int n, double dt = 0.02);
    void Seconds(double s, double dt = 0.02) { Frames(static_cast<int>(s / dt + 0.5), dt); }
    // Runs frames until `done` or `maxSeconds`; true when done.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds, double dt = 0.02);

    std::string ActiveScene();
    // Presses and lets go of the UI element at the path, as a finger would.
    bool Tap(const std::string& path);

    game::TarnixSplashScreenManager* splash();
    game::TarnixAdManager* ads();
    game::TarnixAnalyticsManager* analytics();
    game::StartPrivacyPolicy* startPolicy();

  private:
    platform::MemoryPrefsStore prefs_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
