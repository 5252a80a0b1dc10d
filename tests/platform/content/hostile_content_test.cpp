// Content written to break the loader: numbers no type can hold, nesting that would overflow the stack,
// sizes that would exhaust memory, names that point outside their folder or past what the file system
// allows, templates that multiply into millions of objects. Each is an error naming the file, the JSON path
// and what is wrong; nothing of the scene is entered and the engine goes on.
#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file.h"
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/render/png_writer.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Creates the folders on the way and replaces a file that already exists, so a loop can write one
// document after another to the same path.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Objects nested `depth` deep as children, innermost first built as text.
std::string NestedObjects(int depth) {
    // Opening and closing halves grow side by side and are joined around the leaf, so the helper
    // itself never recurses. Depth 1 gives one object "n" whose only child is "leaf"; depth 70
    // puts the leaf below 70 parents.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "n", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + R"({"name": "leaf"})" + close + "]}";
}

// The component is the first of the first object, so errors about it are expected under
// /objects/0/components/0.
std::string OneComponent(const std::string& component) {
    return R"({"objects": [{"name": "thing", "components": [)" + component + "]}]}";
}

// A content folder with the shipped layer names and the files a case adds.
class HostileContent : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // The asset database is one instance for the whole process. Emptying it before and after a
        // test keeps assets loaded by one test from answering for names used in the next.
        AssetDatabase::Get().ClearCache();
        fs::copy_file(fs::path(GRIDLOCK_CONTENT_DIR) / "layers.json", dir_.path() / "layers.json");
        // The build list holds no scenes; the tests write theirs under scenes/ and load them by
        // name.
        WriteText(dir_.path() / "build.json", R"({"scenes": []})");
    }
    void TearDown() override { AssetDatabase::Get().ClearCache(); }

    fs::path Content(const std::string& relative) const { return dir_.path() / relative; }

    // Loads the scene and returns its errors joined; the scene must be refused and the engine go on.
    std::string Refused(const std::string& scene) {
        // A new engine for each call, so nothing from an earlier scene can be found below. It ends
        // with the function, which is why the messages are copied into a string.
        Engine engine{EngineConfig{dir_.path().string(), 1}};
        auto& scenes = engine.Service<SceneManager>();
        const bool loaded = scenes.LoadSceneNow(scene);
        // Not an ASSERT: GoogleTest's fatal assertions need a function returning void, and this
        // one returns the errors.
        EXPECT_FALSE(loaded) << scene;
        // Asks for the base type, so a component of any kind left behind by the refused scene
        // would be found.
        EXPECT_EQ(engine.FindObjectOfType<Component>(), nullptr) << "nothing of " << scene << " is loaded";
        engine.Frame(0.02);
        std::string all;
        for (const std::string& m : scenes.lastErrors()) all += m + "\n";
        return all;
    }

    testing_support::TempDir dir_;
};

// A JSON list naming the template "Walker" n times.
std::string TemplateList(int n) {
    // For n = 2 this gives ["template:Walker", "template:Walker"]; repeated names count as
    // separate entries.
    std::string list = "[";
    for (int i = 0; i < n; ++i) list += std::string(i ? ", " : "") + "\"template:Walker\"";
    return list + "]";
}

// n empty wave objects and, after them, a kill-enemies level listing them all.
std::string WavesLevel(int n) {
    // The wave objects take indices 0 to n - 1 and the level comes after them at index n, so with
    // 65 waves its errors lie under /objects/65. Each wave's text ends in a comma, which is valid
    // JSON only because the level object always follows.
    std::string objects, waves;
    for (int i = 0; i < n; ++i) {
        objects += R"({"name": "Wave", "id": "wave)" + std::to_string(i) + R"("}, )";
        waves += std::string(i ? ", " : "") + "\"#wave" + std::to_string(i) + "\"";
    }
    return R"({"objects": [)" + objects +
           R"({"name": "Level", "components": [{"type": "KillEnemiesLevelManager", )" + R"("enemyWaves": [)" +
           waves + "]}]}]}";
}

struct BadDocument {
    const char* name;
    std::string file;  // relative to the content folder
    std::string text;
    std::vector<std::string> expected;  // each must appear in the errors
};

TEST_F(HostileContent, ABadDocumentIsAnErrorNamingFileAndPlaceNeverACrash) {
    const std::string scene = "Bad";
    const std::string sceneFile = "scenes/Bad.json";
    // The numbers sit just past different limits. 1e400 exceeds even a double, while 1e300 fits a
    // double but not a float. 18446744073709551615 is 2^64 - 1, past a signed 64-bit integer.
    // 4294967299 is 2^32 + 3, which cut to 32 bits would pass for layer 3. 2147483647 does fit a
    // 32-bit integer, so only the range check on the capacity can refuse it. The lists of 65 are
    // one over their limit of 64.
    const std::vector<BadDocument> cases = {
        {"a number too large for any type in a scene",
         sceneFile,
         R"({"objects": [{"name": "a", "position": [1e400, 0, 0]}]})",
         {sceneFile, "1e400"}},
        {"a number too large for a float",
         sceneFile,
         R"({"objects": [{"name": "a", "position": [1e300, 0, 0]}]})",
         {sceneFile, "/objects/0/position", "[x, y, z]"}},
        {"a float field past a float's range",
         sceneFile,
         OneComponent(R"({"type": "ParticleSystem", "startSpeed": 1e300})"),
         {sceneFile, "/objects/0/components/0/startSpeed", "too large for a float"}},
        {"a whole number past 64 bits signed",
         sceneFile,
         OneComponent(R"({"type": "ParticleSystem", "maxParticles": 18446744073709551615})"),
         {"/objects/0/components/0/maxParticles", "32 bits"}},
        {"a layer past 32 bits",
         sceneFile,
         R"({"objects": [{"name": "a", "layer": 4294967299}]})",
         {"/objects/0/layer", "0..31"}},
        {"objects nested 20,000 deep", sceneFile, NestedObjects(20000), {sceneFile, "nest deeper than"}},
        {"objects nested 70 deep",
         sceneFile,
         NestedObjects(70),
         {sceneFile, "objects nest deeper than 64 levels"}},
        {"a particle capacity that cannot be reserved",
         sceneFile,
         OneComponent(R"({"type": "ParticleSystem", "maxParticles": 2147483647})"),
         {"/objects/0/components/0", "maxParticles 2147483647 is outside 0..100000"}},
        {"an agent radius that stalls the crowd",
         sceneFile,
         OneComponent(R"({"type": "NavMeshAgent", "radius": 35000})"),
         {"/objects/0/components/0", "radius 35000", "limit of 5"}},
        {"an agent taller than any",
         sceneFile,
         OneComponent(R"({"type": "NavMeshAgent", "height": 500})"),
         {"/objects/0/components/0", "height 500"}},
        {"a clip name longer than the file system allows",
         sceneFile,
         OneComponent(R"({"type": "AudioSource", "clip": "clip:)" + std::string(5000, 'A') + R"("})"),
         {"/objects/0/components/0/clip", "no generated sound"}},
        {"a font name longer than the file system allows",
         sceneFile,
         OneComponent(R"({"type": "Text", "font": "font:)" + std::string(5000, 'B') + R"("})"),
         {"/objects/0/components/0/font"}},
        {"a civilian spawner drawing from too many kinds",
         sceneFile,
         OneComponent(R"({"type": "NPCSpawner", "civilians": )" + TemplateList(65) + "}"),
         {"/objects/0/components/0", "NPCSpawner", "civilians (templates listed) 65 is outside 0..64"}},
        {"a traffic spawner drawing from too many kinds",
         sceneFile,
         OneComponent(R"({"type": "CarSpawner", "cars": )" + TemplateList(65) + "}"),
         {"/objects/0/components/0", "CarSpawner", "cars (kinds listed) 65 is outside 0..64"}},
        {"a kill-enemies level of too many waves",
         sceneFile,
         WavesLevel(65),
         {"/objects/65/components/0", "KillEnemiesLevelManager",
          "enemyWaves (waves listed) 65 is outside 0..64"}},
    };
    // The template lists need a Walker that exists and loads, so that their length is what is
    // wrong with them.
    WriteText(Content("templates/Walker.json"), R"({"name": "Walker"})");
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(Content(c.file), c.text);
        // The scene keeps one name while its file is rewritten for each case, and Refused loads it
        // in a new engine each time.
        const std::string errors = Refused(scene);
        for (const std::string& e : c.expected)
            EXPECT_NE(errors.find(e), std::string::npos) << e << " in\n" << errors;
    }
}

TEST_F(HostileContent, TemplatesAndControllersReportTheirOwnFile) {
    WriteText(Content("templates/Huge.json"), R"({"name": "huge", "position": [0, 1e400, 0]})");
    // Placed three times: one mistake in one file, reported once, at its first placement.
    WriteText(Content("scenes/Uses Template.json"),
              R"({"objects": [{"template": "Huge"}, {"template": "Huge"}, {"template": "Huge"}]})");
    std::string errors = Refused("Uses Template");
    EXPECT_NE(errors.find("scenes/Uses Template.json: /objects/0/template"), std::string::npos) << errors;
    EXPECT_NE(errors.find("templates/Huge.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("1e400"), std::string::npos) << errors;
    // First and last occurrence coincide, so the number is reported exactly once. The check before
    // it matters, as two failed searches would also compare equal.
    EXPECT_EQ(errors.find("1e400"), errors.rfind("1e400")) << errors;

    // Shares the name Huge with the template above but lives in the controllers folder, so the
    // message must name the file by its folder too.
    WriteText(Content("controllers/Huge.json"),
              R"({"parameters": [{"name": "Speed", "type": "float", "default": 1e400}]})");
    WriteText(Content("scenes/Uses Controller.json"),
              OneComponent(R"({"type": "Animator", "controller": "controller:Huge"})"));
    errors = Refused("Uses Controller");
    EXPECT_NE(errors.find("/objects/0/components/0/controller"), std::string::npos) << errors;
    EXPECT_NE(errors.find("controllers/Huge.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("1e400"), std::string::npos) << errors;

    // 1e300 is a number a double can hold, so unlike 1e400 it is wrong only because the parameter
    // is a float. The message has to say so.
    WriteText(Content("controllers/Wide.json"),
              R"({"parameters": [{"name": "Speed", "type": "float", "default": 1e300}], "layers": []})");
    WriteText(Content("scenes/Uses Wide.json"),
              OneComponent(R"({"type": "Animator", "controller": "controller:Wide"})"));
    errors = Refused("Uses Wide");
    EXPECT_NE(errors.find("controllers/Wide.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("float"), std::string::npos) << errors;
}

// A minimal settings record. Describe ties the JSON key "speed" to the member, and 2 is the value
// it has when nothing is read into it.
struct Tuning {
    float speed = 2;
    void Describe(Fields& f) { f("speed", speed); }
};

TEST_F(HostileContent, ASettingsRecordWithANumberTooLargeIsRefused) {
    WriteText(Content("resources/Tuning.json"), R"({"speed": 1e400})");
    // Resources::Load is given no folder; the engine made here is what points at the test's
    // content.
    Engine engine{EngineConfig{dir_.path().string(), 1}};
    // Cleared after the engine has started, so the messages matched below come from the load and
    // not from start-up.
    LogCapture::Get().Clear();
    // The result is null, not a record left at its default speed of 2, so a caller can't mistake a
    // broken file for a valid one.
    EXPECT_EQ(Resources::Load<Tuning>("Tuning"), nullptr);
    EXPECT_TRUE(LogCapture::Get().Contains("resources/Tuning.json"));
    EXPECT_TRUE(LogCapture::Get().Contains("1e400"));
}

// Every asset kind turns its name into a path; names that climb out of the kind's folder are refused even
// when a readable file waits where they point.
TEST_F(HostileContent, AnAssetNameCannotLeaveItsFolder) {
    // This folder lies beside the kinds' own folders, so from sounds/ the name ../outside/Beep
    // leads to a real file. Valid files are put here so that a refusal can't be put down to a
    // missing or unreadable one.
    fs::create_directories(Content("outside"));
    std::vector<std::string> problems;
    ASSERT_TRUE(WriteWavFile(Content("outside/Beep.wav").string(),
                             *AudioClip::Make("Beep", 1, std::vector<float>(441, 0.5f)), problems));
    // A 4 by 4 picture with three bytes per pixel, 48 bytes in all.
    std::string error;
    ASSERT_TRUE(WritePng(Content("outside/Pic.png").string(), std::vector<unsigned char>(4 * 4 * 3, 200), 4,
                         4, error));
    fs::copy_file(fs::path(GRIDLOCK_CONTENT_DIR) / "controllers/Example.json",
                  Content("outside/Walker.json"));
    // Needs the DejaVu Sans font installed at this path; copy_file throws if it isn't there, and
    // the test fails before its first case.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", Content("outside/Sans.ttf"));

    // The last case has no ".." in it. It is there because joining a folder with an absolute path
    // through std::filesystem drops the folder, so an absolute name leaves it just as well.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type": "AudioSource", "clip": "clip:../outside/Beep"})", "clip:../outside/Beep"},
        {R"({"type": "Image", "sprite": "sprite:../outside/Pic"})", "sprite:../outside/Pic"},
        {R"({"type": "Animator", "controller": "controller:../outside/Walker"})",
         "controller:../outside/Walker"},
        {R"({"type": "Text", "font": "font:../outside/Sans"})", "font:../outside/Sans"},
        {R"({"type": "AudioSource", "clip": "clip:/etc/passwd"})", "clip:/etc/passwd"},
    };
    for (const auto& [component, name] : cases) {
        SCOPED_TRACE(name);
        WriteText(Content("scenes/Escape.json"), OneComponent(component));
        const std::string errors = Refused("Escape");
        // Matches the complaint about the name itself, in quotes and with its kind prefix. An
        // error about opening or decoding the file would not satisfy it.
        EXPECT_NE(errors.find("\"" + name + "\" is not an asset name"), std::string::npos) << errors;
    }
}

// Twelve templates, each placing the next four times: 16.8 million objects. The scene is refused before
// they are made, and the message names the chain of templates that multiplies.
TEST_F(HostileContent, TemplatesThatMultiplyPastTheObjectLimitAreRefusedWithTheirChain) {
    // Level k is placed 4^(k-1) times: 1, 4, 16 and so on. The running total is 21845 after Level8
    // and 87381 after Level9, so the limit of 50000 is passed well before the chain ends.
    for (int level = 1; level <= 12; ++level) {
        std::string children;
        // The last level has no children, so the chain is finite and not a cycle; only the object
        // count can be the reason to refuse it.
        if (level < 12) {
            const std::string next = R"({"template": "Level)" + std::to_string(level + 1) + R"("})";
            children = R"(, "children": [)" + next + "," + next + "," + next + "," + next + "]";
        }
        WriteText(Content("templates/Level" + std::to_string(level) + ".json"),
                  R"({"name": "level)" + std::to_string(level) + "\"" + children + "}");
    }
    WriteText(Content("scenes/Multiply.json"), R"({"objects": [{"template": "Level1"}]})");
    const std::string errors = Refused("Multiply");
    EXPECT_NE(errors.find("scenes/Multiply.json: /objects/0/template"), std::string::npos) << errors;
    EXPECT_NE(errors.find("more than 50000 objects"), std::string::npos) << errors;
    // Checks a stretch from the middle of the chain, and the next check its end, so the message
    // must follow the templates down to Level12 even though the limit is passed earlier.
    EXPECT_NE(errors.find("Level4 -> Level5 -> Level6"), std::string::npos) << errors;
    EXPECT_NE(errors.find("-> Level12"), std::string::npos) << errors;
}

}  // namespace
}  // namespace platform
