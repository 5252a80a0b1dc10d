/*
 * Runs the services code of the shipped game under test control. ServicesContent makes a temporary
 * content folder that links to the shipped one but carries its own editable service records.
 * ServicesWorld starts an engine on such a folder, or on the shipped content, with an in-memory
 * prefs store and a simulated clock. A test then loads a scene, advances frames, taps UI elements
 * and looks up the managers. The content object must outlive the world that uses its folder.
 */
#include "support/services_world.h"

#include "platform/scene/scene_manager.h"
#include "platform/services/local_clock.h"
#include "platform/ui/ui_system.h"
#include "services/start_privacy_policy.h"
#include "services/tarnix_ad_manager.h"
#include "services/tarnix_analytics_manager.h"
#include "services/tarnix_splash_screen_manager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

const platform::LocalClock::TimePoint ServicesWorld::kStart{std::chrono::seconds(1780315200)};
using nlohmann::json;

std::string ServicesContent::Shipped() {
    return GRIDLOCK_CONTENT_DIR;
}

json ServicesContent::ShippedRecord(const std::string& path) {
    std::ifstream in(Shipped() + "/resources/" + path + ".json");
    return json::parse(in);
}

// Links each shipped entry except resources, which becomes a real folder: the edited records are
// written there, and writing through a link would change the shipped files. Apart from the records
// written below, this resources folder stays empty.
ServicesContent::ServicesContent(Options options) {
    for (const auto& entry : fs::directory_iterator(Shipped())) {
        if (entry.path().filename() == "resources") continue;
        fs::create_directory_symlink(entry.path(), temp_.path() / entry.path().filename());
    }
    fs::create_directories(temp_.path() / "resources" / "TarnixSDK");
    fs::create_directories(temp_.path() / "resources" / "AdSdk");
    // Starts from the shipped record, so an edit names just the fields it changes. Without an edit
    // the record is still written, with its shipped values.
    auto write = [&](const std::string& path, const Edit& edit) {
        json record = ShippedRecord(path);
        if (edit) edit(record);
        std::ofstream(temp_.path() / "resources" / (path + ".json")) << record.dump(2);
    };
    // Raw text wins over the other two options: when it is set, withoutSettings and the settings
    // edit have no effect. An edit is likewise ignored when withoutSettings is on.
    if (!options.settingsText.empty()) {
        std::ofstream(temp_.path() / "resources" / "TarnixSDK" / "Tarnix SDK Setting.json")
            << options.settingsText;
    } else if (!options.withoutSettings) {
        write("TarnixSDK/Tarnix SDK Setting", options.settings);
    }
    write("TarnixSDK/Tarnix SDK UI Setting", options.look);
    write("AdSdk/Simulated Network", options.network);
}

ServicesWorld::ServicesWorld(const std::string& contentDir)
    : engine_(std::make_unique<platform::Engine>(platform::EngineConfig{contentDir, 1})) {
    engine_->SetPrefs(&prefs_);
    // "Seconds since the last ad" must not depend on the machine's clock or its load.
    engine_->Service<platform::LocalClock>().UseSimulated(kStart);
}

// The engine was given a pointer to prefs_, so it is shut down and destroyed while the store still
// exists.
ServicesWorld::~ServicesWorld() {
    engine_->Shutdown();
    engine_.reset();
}

bool ServicesWorld::LoadSplash() {
    return Load("Tarnix_SplashScreen");
}

bool ServicesWorld::Load(const std::string& scene) {
    return engine_->Service<platform::SceneManager>().LoadSceneNow(scene);
}

void ServicesWorld::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
}

// The condition is checked before each frame and once more at the end, so a result from the last
// frame counts. If it stays false, a limit of 0.05 s with 0.02 s steps runs three frames, at t =
// 0, 0.02 and 0.04.
bool ServicesWorld::RunUntil(const std::function<bool()>& done, double maxSeconds, double dt) {
    for (double t = 0; t < maxSeconds; t += dt) {
        if (done()) return true;
        engine_->Frame(dt);
    }
    return done();
}

std::string ServicesWorld::ActiveScene() {
    return engine_->Service<platform::SceneManager>().activeSceneName();
}

bool ServicesWorld::Tap(const std::string& path) {
    platform::GameObject* element = engine_->FindGameObject(path);
    if (!element) return false;
    auto& ui = engine_->Service<platform::UiSystem>();
    // Brings element positions up to date before the press, since the UI may have changed since
    // the last layout.
    ui.Layout();
    // A refused press skips the release, yet the frame after it still runs; a path that finds
    // nothing returns earlier, without a frame.
    const bool pressed = ui.Press(*element) && ui.Release(*element);
    engine_->Frame(0.02);
    return pressed;
}

game::TarnixSplashScreenManager* ServicesWorld::splash() {
    return engine_->FindObjectOfType<game::TarnixSplashScreenManager>(true);
}
// Goes through the class's static instance holder, unlike splash() and startPolicy(), which search
// this engine's objects.
game::TarnixAdManager* ServicesWorld::ads() {
    return game::TarnixAdManager::_instance.TryGet();
}
game::TarnixAnalyticsManager* ServicesWorld::analytics() {
    return game::TarnixAnalyticsManager::_instance.TryGet();
}
game::StartPrivacyPolicy* ServicesWorld::startPolicy() {
    return engine_->FindObjectOfType<game::StartPrivacyPolicy>(true);
}

}  // namespace testing_support
