/*
 * Checks that animator controllers written as JSON load when valid and are refused with a useful
 * message when not. Most tests build their text with WithLayer and hand it to
 * ParseAnimatorController, which returns a controller or nothing and fills a list of errors. The
 * others go through AssetDatabase, which finds the file by asset kind and name under a content
 * folder. The messages matter as much as the refusal: they must name the file, the JSON path of
 * the mistake and what is wrong there.
 */
#include "platform/anim/animator_controller_loader.h"
#include "platform/scene/asset_database.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace {

using testing::HasSubstr;

// A valid controller with one spot replaced per case.
std::string WithLayer(const std::string& states,
                      const std::string& parameters = R"([{"name": "Go", "type": "trigger"},
    {"name": "Speed", "type": "float"}])") {
    // Both arguments go in as whole JSON arrays, so a case can break the states or the parameters
    // while the text around them stays valid.
    return R"({"parameters": )" + parameters + R"(, "layers": [{"name": "Base", "states": )" + states + "}]}";
}

// Idle's transition depends on the Go trigger from WithLayer's default parameters. A caller that
// passes its own parameters has to declare Go as well, or the text gains a second mistake.
const std::string kTwoStates = R"([
  {"name": "Idle", "clip": {"name": "Idle", "length": 1, "loop": true},
   "transitions": [{"to": "Walk", "conditions": [{"parameter": "Go"}]}]},
  {"name": "Walk", "clip": {"name": "Walk", "length": 1}}])";

TEST(AnimatorControllerLoader, TheDocumentedExampleLoadsFromContent) {
    std::vector<std::string> errors;
    auto example =
        AssetDatabase::Get().Load<AnimatorController>(GRIDLOCK_CONTENT_DIR, "controller", "Example", errors);
    // The assertion stops the test on a failed load, since the lines below dereference the result.
    // The first error is printed to show why the load failed.
    ASSERT_TRUE(example) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(example->name, "Example");
    ASSERT_EQ(example->layers.size(), 2u);
    const AnimatorLayer& base = example->layers[0];
    // defaultState is an index into states, as are the results of FindState here and FindParameter
    // below into their own lists.
    EXPECT_EQ(base.states[base.defaultState].name, "Idle");
    const AnimatorState& jump = base.states[base.FindState("Jump")];
    ASSERT_EQ(jump.clip.events.size(), 2u);
    EXPECT_EQ(jump.clip.events[0].operation, "JumpForce");
    EXPECT_EQ(base.anyStateTransitions.size(), 2u);
    EXPECT_FLOAT_EQ(example->layers[1].defaultWeight, 0);
    EXPECT_EQ(example->parameters[example->FindParameter("Weapon")].defaultFloat, 1);
}

TEST(AnimatorControllerLoader, ABaseCaseLoads) {
    std::vector<std::string> errors;
    // The shared text has to load without errors. Otherwise the refusals in the next test could
    // come from the text around a mistake and not from the mistake itself.
    EXPECT_TRUE(ParseAnimatorController(WithLayer(kTwoStates), "Good.json", errors));
    EXPECT_TRUE(errors.empty());
}

TEST(AnimatorControllerLoader, MistakesAreRefusedWithFileAndJsonPath) {
    // The path and message are looked for as parts of the first error, so a case may give just the
    // tail of a path, as conditions[0].mode does.
    struct Case {
        const char* what;
        std::string json;
        const char* path;
        const char* message;
    };
    // Each text aims at one mistake. Where the condition is the broken part, Idle leads to itself
    // so that the target exists: Equals is refused because Speed is a float. The self-transition
    // without conditions or an exit time is refused because nothing would ever hold it back. The
    // event at 1.5 lies outside a clip of length 1.
    const Case cases[] = {
        {"transition to a missing state",
         WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1},
            "transitions": [{"to": "Wlak", "conditions": [{"parameter": "Go"}]}]}])"),
         "layers[0].states[0].transitions[0].to", "no state \"Wlak\""},
        {"missing clip",
         WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1}}, {"name": "Walk"}])"),
         "layers[0].states[1].clip", "missing field"},
        {"clip without a length", WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle"}}])"),
         "layers[0].states[0].clip.length", "missing field"},
        {"length not a number", WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": "1"}}])"),
         "layers[0].states[0].clip.length", "expected a number"},
        {"unknown parameter", WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1},
            "transitions": [{"to": "Idle", "conditions": [{"parameter": "Jmup"}]}]}])"),
         "layers[0].states[0].transitions[0].conditions[0].parameter", "unknown parameter \"Jmup\""},
        {"bad parameter type", WithLayer(kTwoStates, R"([{"name": "Go", "type": "double"}])"),
         "parameters[0].type", "expected float, int, bool or trigger"},
        {"mode that does not fit the type",
         WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1},
            "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Equals", "threshold": 1}]}]}])"),
         "conditions[0].mode", "a float parameter takes Greater or Less"},
        {"event past the clip's end", WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1,
            "events": [{"time": 1.5, "operation": "Step"}]}}])"),
         "layers[0].states[0].clip.events[0].time", "within the clip"},
        {"misspelt field",
         WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1, "lopo": true}}])"),
         "layers[0].states[0].clip.lopo", "unknown field"},
        {"transition that would fire every frame",
         WithLayer(
             R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1}, "transitions": [{"to": "Idle"}]}])"),
         "layers[0].states[0].transitions[0]", "needs conditions or"},
        {"duplicate state", WithLayer(R"([{"name": "A", "clip": {"name": "A", "length": 1}},
            {"name": "A", "clip": {"name": "A", "length": 1}}])"),
         "layers[0].states[1].name", "listed twice"},
        {"no layers", R"({"parameters": []})", "layers", "missing field"},
        {"not JSON", "{\"layers\": [", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseAnimatorController(c.json, "controllers/Broken.json", errors)) << c.what;
        // This must be an assertion that stops the test, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_THAT(errors.front(), HasSubstr("controllers/Broken.json: ")) << c.what;
        EXPECT_THAT(errors.front(), HasSubstr(c.path)) << c.what;
        EXPECT_THAT(errors.front(), HasSubstr(c.message)) << c.what;
    }
}

TEST(AnimatorControllerLoader, EveryMistakeOfAFileIsReported) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseAnimatorController(WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle"},
            "transitions": [{"to": "Nowhere", "conditions": [{"parameter": "Go"}]}]}, {"name": "Walk"}])"),
                                         "x.json", errors));
    // The three are Idle's clip without a length, the transition to the missing state Nowhere, and
    // Walk without a clip. Parsing therefore has to go on after the first mistake, even within the
    // same state.
    EXPECT_EQ(errors.size(), 3u);
}

TEST(AnimatorControllerLoader, TheAssetKindRefusesABadFileAndNamesIt) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "controllers");
    const std::string file = content.File("controllers/Broken.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load below reads it.
    std::ofstream(file) << WithLayer(R"([{"name": "Idle", "clip": {"name": "Idle", "length": 1},
        "transitions": [{"to": "Ghost", "conditions": [{"parameter": "Go"}]}]}])");
    std::vector<std::string> errors;
    EXPECT_FALSE(AssetDatabase::Get().Load(content.path().string(), "controller", "Broken", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file + ": layers[0].states[0].transitions[0].to"));

    // Emptied so that the error of the first load cannot be counted with those of the second.
    errors.clear();
    EXPECT_FALSE(AssetDatabase::Get().Load(content.path().string(), "controller", "Missing", errors));
    ASSERT_EQ(errors.size(), 1u);
    // A file that is not there gets its own message, apart from the parse errors, and still names
    // the path built from the kind and the asset name.
    EXPECT_THAT(errors[0], HasSubstr("controllers/Missing.json: cannot read"));
}

}  // namespace
}  // namespace platform
