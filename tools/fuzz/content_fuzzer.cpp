// libFuzzer target for the content loader. The first byte picks what the rest is read as: a scene (loaded
// into a running engine over the shipped content, then three frames), a template, an animation controller
// or a settings record. Any crash, hang, sanitizer report or escaped exception is a finding; content errors
// are the expected outcome for almost every input.
#include "platform/anim/animator_controller_loader.h"
#include "platform/log/log.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A content folder of our own: a copy of the shipped one, plus the file under test written each run.
const std::string& FuzzContent() {
    static const std::string dir = [] {
        const fs::path root = fs::temp_directory_path() / ("gridlock-fuzz-content-" + std::to_string(getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "resources");
        // Copies, not links: the fuzzer writes templates of its own next to the shipped ones.
        const fs::path shipped = GRIDLOCK_CONTENT_DIR;
        std::error_code ec;
        fs::copy(shipped, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        return root.string();
    }();
    return dir;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct Record {
    float speed = 1;
    int count = 0;
    std::string label;
    void Describe(platform::Fields& f) {
        f("speed", speed);
        f("count", count);
        f("label", label);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 4;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    const std::string& content = FuzzContent();
    static auto engine = std::make_unique<platform::Engine>(platform::EngineConfig{content, 1});
    switch (kind) {
        case 0: {
            Write(content + "/scenes/Fuzz.json", body, length);
            auto& scenes = engine->Service<platform::SceneManager>();
            if (scenes.LoadSceneNow("Fuzz")) {
                for (int i = 0; i < 3; ++i) engine->Frame(0.02);
            }
            break;
        }
        case 1: {
            // A template is checked by a trial build when first loaded, so the cache is emptied first.
            platform::AssetDatabase::Get().ClearCache();
            Write(content + "/templates/FuzzTemplate.json", body, length);
            std::vector<std::string> errors;
            platform::AssetDatabase::Get().Load(content, "template", "FuzzTemplate", errors);
            break;
        }
        case 2: {
            std::vector<std::string> errors;
            platform::ParseAnimatorController(
                std::string_view(reinterpret_cast<const char*>(body), length), "fuzz.json", errors);
            break;
        }
        case 3: {
            Write(content + "/resources/Fuzz.json", body, length);
            (void)platform::Resources::Load<Record>("Fuzz");
            break;
        }
    }
    return 0;
}
