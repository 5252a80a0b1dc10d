/*
 * Sends JSON commands to a ScenarioRunner and checks both its answers and their effect on the
 * scene, physics, prefs, UI and input. Script text goes through ParseScript, which refuses bad
 * lines by number, and each parsed command goes through Run, which appends answers to a list. The
 * commands that only act leave that list empty when they succeed; queries and errors add one
 * answer. SimCounter is the component the scripts work on, and SimWorld builds the scene around
 * it.
 */
#include "platform/sim/scenario_runner.h"
#include "platform/events/event.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/json_document.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_image.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class SimCounter : public Behaviour {
  public:
    int count = 0;
    float rate = 0.5f;
    // Set from a script by an object path such as "#Other" and read back in the same form.
    Ref<GameObject> buddy;
    IntEvent onCount{"OnCount", "bus"};
    void Add(int n) {
        count += n;
        // Raised after the addition, so the event carries the running total: Add(3) and Add(4)
        // send 3 and 7.
        onCount.Raise(count);
    }
    void Reset() { count = 0; }
    // Makes the number of updates readable from a script. Quarters are exact in binary, so two
    // updates give exactly 0.5 + 0.25 + 0.25 = 1.0.
    void Update() override { rate += 0.25f; }
    // Scripts reach members by the names given here; a name that is not listed gets an error
    // answer.
    void Describe(Fields& f) override {
        f("count", count);
        f("rate", rate);
        f("buddy", buddy);
        f.op("Add", &SimCounter::Add);
        f.op("Reset", &SimCounter::Reset);
    }
};

}  // namespace
}  // namespace platform

// The namespaces are closed around this line so that it stands at global scope. Scripts name the
// component as SimCounter, without the namespace.
GRIDLOCK_REGISTER_COMPONENT(platform::SimCounter)

namespace platform {
namespace {

using nlohmann::json;

struct SimWorld {
    // The order matters: the engine is given a pointer to prefs and the runner refers to the
    // engine, so each is declared before what uses it and destroyed after it.
    MemoryPrefsStore prefs;
    Engine engine{EngineConfig{GRIDLOCK_CONTENT_DIR, 1}};
    ScenarioRunner runner{engine};
    SimWorld() {
        Log::SetConsoleEnabled(false);
        engine.SetPrefs(&prefs);
        GameObject& root = engine.CreateGameObject("Root");
        auto child = std::make_unique<GameObject>("Counter");
        child->SetTag("NPC");
        child->AddComponent<SimCounter>();
        root.AddChild(std::move(child));
        engine.CreateGameObject("Other");
    }
    // The line has to be valid JSON, since json::parse throws otherwise; text that may be
    // malformed goes through ParseScript instead.
    std::vector<json> Run(const std::string& line) {
        std::vector<json> answers;
        runner.Run(json::parse(line), answers);
        return answers;
    }
    json One(const std::string& line) {
        auto a = Run(line);
        EXPECT_EQ(a.size(), 1u) << line;
        // EXPECT_EQ does not end the function, so an empty list must be caught here before a[0] is
        // read.
        return a.empty() ? json() : a[0];
    }
};

TEST(ScenarioRunner, CallsSetsAndReadsDescribedFieldsAndTracesTheBus) {
    SimWorld w;
    EXPECT_TRUE(w.Run(R"({"call": "#Root/Counter:SimCounter.Add", "args": [3]})").empty());
    EXPECT_TRUE(w.Run(R"({"call": "#Root/Counter:SimCounter.Add", "args": [4]})").empty());
    EXPECT_EQ(w.One(R"({"get": "#Root/Counter:SimCounter.count"})")["value"], 7);
    EXPECT_EQ(w.One(R"({"trace": "bus"})")["events"],
              json::parse(R"([{"event": "OnCount", "value": 3}, {"event": "OnCount", "value": 7}])"));
    EXPECT_EQ(w.One(R"({"trace": "bus"})")["events"], json::array());  // only what is new

    EXPECT_TRUE(w.Run(R"({"set": "#Root/Counter:SimCounter.buddy", "value": "#Other"})").empty());
    EXPECT_EQ(w.One(R"({"get": "#Root/Counter:SimCounter.buddy"})")["value"], "#Other");
    EXPECT_TRUE(w.Run(R"({"frames": 2})").empty());
    EXPECT_EQ(w.One(R"({"get": "#Root/Counter:SimCounter.rate"})")["value"],
              1.0);  // one Start frame, two Updates
    EXPECT_EQ(w.One(R"({"find": {"tag": "NPC"}})")["paths"], json::array({"#Root/Counter"}));
    // Written straight to the store, which shows that the command reads the prefs the engine was
    // given.
    w.prefs.SetInt("Cash", 25);
    EXPECT_EQ(w.One(R"({"prefs": "Cash"})")["value"], 25);
    // A key that is absent is answered with null, not with an error.
    EXPECT_EQ(w.One(R"({"prefs": "Nothing"})")["value"], nullptr);
}

// A collider's settings written by a script reach the physics world as a setter's would.
TEST(ScenarioRunner, SetsOnAColliderReachThePhysics) {
    SimWorld w;
    GameObject& wall = w.engine.CreateGameObject("Wall");
    wall.transform().SetPosition({5, 1, 0});
    wall.AddComponent<BoxCollider>();
    // Casts along +X at height 1 towards the wall at x = 5; z chooses where the ray crosses the
    // wall's plane.
    auto hits = [&](float z) { return Physics::Raycast({0, 1, z}, {1, 0, 0}, 20, LayerMask::Everything()); };
    EXPECT_TRUE(w.Run(R"({"frames": 1})").empty());
    ASSERT_TRUE(hits(0));
    // The default box is too narrow for z = 3. With a z size of 10 it spans -5 to 5, so the same
    // ray hits after the set.
    ASSERT_FALSE(hits(3));
    EXPECT_TRUE(w.Run(R"({"set": "#Wall:BoxCollider.size", "value": [1, 1, 10]})").empty());
    EXPECT_TRUE(w.Run(R"({"frames": 1})").empty());
    EXPECT_TRUE(hits(3));
    EXPECT_TRUE(w.Run(R"({"set": "#Wall:BoxCollider.isTrigger", "value": true})").empty());
    EXPECT_TRUE(w.Run(R"({"frames": 1})").empty());
    EXPECT_FALSE(hits(0));  // rays pass through triggers
}

TEST(ScenarioRunner, AnswersAnErrorForEveryBadCommandAndGoesOn) {
    SimWorld w;
    // Each row breaks one thing: the object, the component, the field, the "#" in front, the
    // value's type, a reference's target, a vector's length, the operation, its argument, the
    // frame count or the command itself.
    const char* bad[] = {
        R"({"get": "#Nowhere:Transform.position"})",
        R"({"get": "#Root/Counter:Missing.count"})",
        R"({"get": "#Root/Counter:SimCounter.nothing"})",
        R"({"get": "Root"})",
        R"({"set": "#Root/Counter:SimCounter.count", "value": "lots"})",
        R"({"set": "#Root/Counter:SimCounter.buddy", "value": "#Ghost"})",
        R"({"set": "#Root/Counter:Transform.position", "value": [1, 2]})",
        R"({"call": "#Root/Counter:SimCounter.Fly"})",
        R"({"call": "#Root/Counter:SimCounter.Add", "args": ["x"]})",
        R"({"frames": -1})",
        R"({"dance": true})",
    };
    for (const char* line : bad) {
        const json answer = w.One(line);
        EXPECT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
    }
    // The refused set and calls left the counter untouched, and the same runner still answers.
    EXPECT_EQ(w.One(R"({"get": "#Root/Counter:SimCounter.count"})")["value"], 0);
}

TEST(ScenarioRunner, DrivesInputAndPressesUiElements) {
    SimWorld w;
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    auto button = std::make_unique<GameObject>("Jump");
    auto& rect = button->AddComponent<RectTransform>();
    rect.sizeDelta = {200, 200};
    button->AddComponent<UiImage>();
    auto& b = button->AddComponent<Button>();
    // Binds the click to the operation named "Add" with the fixed argument 5, so one click takes
    // the count from 0 to 5.
    b.onClick.push_back(
        UiBinding::To(*w.engine.FindGameObject("Root/Counter")->GetComponent<SimCounter>(), "Add", 5));
    canvas->AddChild(std::move(button));
    w.engine.AddRoot(std::move(canvas));
    w.Run(R"({"frames": 1})");

    EXPECT_TRUE(w.Run(R"({"press": "#Canvas/Jump"})").empty());
    EXPECT_TRUE(w.Run(R"({"release": "#Canvas/Jump"})").empty());
    w.Run(R"({"frames": 1})");
    EXPECT_EQ(w.One(R"({"get": "#Root/Counter:SimCounter.count"})")["value"], 5);
    EXPECT_TRUE(w.One(R"({"press": "#Root/Counter"})").contains("error"));  // not a UI element

    EXPECT_TRUE(w.Run(R"({"key": "Space"})").empty());
    // Key and stick commands are read back only after a frame has run, when the input service has
    // taken them in.
    w.Run(R"({"frames": 1})");
    EXPECT_TRUE(w.engine.Service<Input>().GetKeyDown(Key::Space));
    EXPECT_TRUE(w.Run(R"({"stick": [0.5, -1]})").empty());
    w.Run(R"({"frames": 1})");
    EXPECT_FLOAT_EQ(w.engine.Service<Input>().stick().x, 0.5f);
    EXPECT_TRUE(w.One(R"({"touch": {"id": 0, "phase": "sideways", "x": 1, "y": 1}})").contains("error"));
}

TEST(ScenarioRunner, RefusesAScriptThatIsNotJsonLinesNamingTheLine) {
    std::vector<json> commands;
    std::string error;
    // The blank line is skipped and yields no command, so three lines give two.
    EXPECT_TRUE(ScenarioRunner::ParseScript("{\"frames\": 1}\n\n{\"log\": true}\n", commands, error));
    EXPECT_EQ(commands.size(), 2u);
    commands.clear();
    EXPECT_FALSE(ScenarioRunner::ParseScript("{\"frames\": 1}\n[1, 2]\n", commands, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(ScenarioRunner::ParseScript("{\"frames\": 1}\n\n{oops\n", commands, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// Lines written to break the runner. Each is refused with its line number (nesting past the limit, bytes that
// are not UTF-8) or answered with an error; either way the answer is valid JSON and the run goes on.
TEST(ScenarioRunner, HostileLinesAreRefusedOrAnsweredNeverACrash) {
    // Valid JSON, 50000 levels deep: a parser that recursed once per level could run out of stack.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    struct Line {
        std::string text;
        const char* expected;  // in the refusal or the error answer
    };
    // The numbers are picked to be valid JSON yet not to fit their targets. 4294967296 is 2^32 and
    // would wrap to 0 in 32 bits, 4294967299 would wrap to 3, and 18446744073709551615 would wrap
    // to -1. 1e300 fits a double but is far above the largest float, about 3.4e38.
    const std::vector<Line> lines = {
        {R"({"find": )" + deep + "}", "nest deeper than 128"},
        {R"({"dance": )" + deep + "}", "nest deeper than 128"},
        {R"({"set": "#Root:GameObject.tag", "value": )" + deep + "}", "nest deeper than 128"},
        {"{\"get\": \"\xff\"}", "line 1 is not a JSON object"},
        {R"({"touch": {"id": 1e20, "phase": "began", "x": 1, "y": 1}})", "touch.id"},
        {R"({"touch": {"id": 0, "phase": "began", "x": 1e300, "y": 1}})", "touch.x"},
        {R"({"stick": [1e300, 0]})", "stick"},
        {R"({"call": "#Root/Counter:SimCounter.Add", "args": [4294967296]})", "does not fit in 32 bits"},
        {R"({"call": "#Root/Counter:SimCounter.Add", "args": [1e300]})", "too large for a float"},
        {R"({"set": "#Root:GameObject.layer", "value": 4294967299})", "cannot be set"},
        {R"({"set": "#Root/Counter:SimCounter.rate", "value": 1e300})", "too large for a float"},
        {R"({"set": "#Root/Counter:SimCounter.count", "value": 18446744073709551615})", "32 bits"},
    };
    SimWorld w;
    for (const Line& line : lines) {
        // Shortened because the nested lines are over 100000 characters long.
        SCOPED_TRACE(line.text.substr(0, 60));
        std::vector<json> commands;
        std::string error;
        std::string answer;
        if (!ScenarioRunner::ParseScript(line.text, commands, error)) {
            // Puts a refusal into the same form as an error answer from Run, so both go through
            // the same two checks below.
            answer = DumpJson(json{{"error", error}});
        } else {
            ASSERT_EQ(commands.size(), 1u);
            std::vector<json> answers;
            w.runner.Run(commands[0], answers);
            ASSERT_EQ(answers.size(), 1u);
            answer = DumpJson(answers[0]);
        }
        EXPECT_NE(answer.find(line.expected), std::string::npos) << answer.substr(0, 300);
        EXPECT_TRUE(json::accept(answer)) << "the answer is JSON";
    }
    // No refused value got through in part: count, layer and rate still hold their first values.
    // No frame has run, so Update has not changed rate either.
    EXPECT_EQ(w.One(R"({"get": "#Root/Counter:SimCounter.count"})")["value"], 0);
    EXPECT_EQ(w.One(R"({"get": "#Root:GameObject.layer"})")["value"], 0);
    EXPECT_FLOAT_EQ(w.One(R"({"get": "#Root/Counter:SimCounter.rate"})")["value"].get<float>(), 0.5f);
}

// A refused line is quoted up to 80 bytes, never cut inside a character.
TEST(ScenarioRunner, ARefusedLineIsQuotedWithoutCuttingACharacter) {
    std::vector<json> commands;
    std::string error;
    // The bracket and 78 letters fill 79 bytes, so the first two-byte character takes bytes 80 and
    // 81. A plain cut at 80 would split it; the quote has to stop at 79.
    std::string line = "[" + std::string(78, 'x');
    for (int i = 0; i < 10; ++i) line += "\xc3\xa9";  // "é" across byte 80
    EXPECT_FALSE(ScenarioRunner::ParseScript(line, commands, error));
    // By default dump throws on text that is not valid UTF-8, so half a character in the message
    // would show here.
    EXPECT_NO_THROW({ const std::string strict = json(error).dump(); }) << "the refusal is valid UTF-8";
    EXPECT_NE(error.find("line 1 is not a JSON object: [" + std::string(78, 'x')), std::string::npos)
        << error;
}

}  // namespace
}  // namespace platform
