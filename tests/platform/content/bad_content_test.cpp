// Broken assets named by a scene: each is a content error naming the scene file and JSON path that asked for
// the asset, and the asset's own file and what is wrong with it; the scene is not entered.
#include "platform/log/log.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

const std::string kBadContent = std::string(GRIDLOCK_TEST_FIXTURES) + "/bad_content";

struct BadAsset {
    const char* scene;
    const char* jsonPath;   // in the scene file, where the asset is named
    const char* assetFile;  // the file the message blames
    const char* what;       // part of the message saying what is wrong
};

const BadAsset kCases[] = {
    {"Controller To Missing State", "/objects/0/components/0/controller", "controllers/Lost.json", "Nowhere"},
    {"Missing Clip", "/objects/0/components/0/clip", "sounds/No Such Sound.wav", "no generated sound"},
    {"Unreadable Font", "/objects/0/children/0/components/1/font", "fonts/Broken.ttf", "font"},
    {"Not A Wave", "/objects/0/components/0/clip", "sounds/Noise.wav", "WAVE"},
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(BadContent, ABrokenAssetIsAnErrorNamingTheSceneTheAssetAndWhatIsWrong) {
    Log::SetConsoleEnabled(false);
    for (const BadAsset& c : kCases) {
        SCOPED_TRACE(c.scene);
        AssetDatabase::Get().ClearCache();
        Engine engine{EngineConfig{kBadContent, 1}};
        auto& scenes = engine.Service<SceneManager>();
        EXPECT_FALSE(scenes.LoadSceneNow(c.scene));
        const std::string errors = Joined(scenes.lastErrors());
        ASSERT_FALSE(scenes.lastErrors().empty());
        // One line carries the whole story: where it was asked for, which file, and what is wrong.
        bool oneLine = false;
        for (const std::string& line : scenes.lastErrors()) {
            oneLine = oneLine ||
                      (line.find(std::string("scenes/") + c.scene + ".json") != std::string::npos &&
                       line.find(c.jsonPath) != std::string::npos &&
                       line.find(c.assetFile) != std::string::npos && line.find(c.what) != std::string::npos);
        }
        EXPECT_TRUE(oneLine) << errors;
        EXPECT_NE(scenes.activeSceneName(), c.scene);
        EXPECT_EQ(engine.FindObjectOfType<Component>(), nullptr) << "nothing of the scene is loaded";
        engine.Frame(0.02);  // and the engine goes on without it
    }
}

}  // namespace
}  // namespace platform
