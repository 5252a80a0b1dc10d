/*
 * Loads scenes, templates and settings records from JSON and checks the objects that come out, or
 * the errors when a document is refused. Two probe components stand in for game code: their
 * Describe methods name the fields JSON may set, and one reports its Awake calls to a log.
 * ContentWorld ties an engine, its SceneManager and that log together for most tests. The bad
 * documents are written to a temporary folder instead, next to a good scene that must survive the
 * failed load.
 */
#include "platform/log/log_capture.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_paths.h"
#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/load_errors.h"
#include "platform/scene/object_cloner.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"
#include "support/call_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace platform {

// Declared outside the unnamed namespace, because the specialisation of EnumNames has to sit in
// the namespace of its template.
enum class TestMode { Idle, Chase, Flee };
template <>
struct EnumNames<TestMode> {
    // Must follow the order of the enumerators, as a name's place stands for its value: "Chase" is
    // at index 1, and so is TestMode::Chase. The error for a bad name lists them in this order
    // too.
    static constexpr std::string_view names[] = {"Idle", "Chase", "Flee"};
};

namespace {

// Null whenever no ContentWorld is alive. The bad-scene tests run that way, so probes have to
// check it before use.
testing_support::CallLog* gLog = nullptr;  // the probes of one test report here

class TestProbe : public Behaviour {
  public:
    std::string label;
    Ref<GameObject> self;
    // Ties each JSON key to its member. A key not named here is refused as an unknown field, which
    // is what the UnknownField row below relies on with "lable".
    void Describe(Fields& f) override {
        f("label", label);
        f("self", self);
    }
    void Awake() override {
        if (gLog) gLog->Add(label + ".Awake");
    }
};

// A plain record, not a component. Describe is enough for it to serve both as a nested field of a
// component and as a settings file loaded through Resources.
struct Stats {
    int health = 100;
    std::string name;
    void Describe(Fields& f) {
        f("health", health);
        f("name", name);
    }
};

// Holds a member for each kind of value the loader is tested with, from plain numbers to nested
// records, object and component references and assets. The defaults differ from the values the
// tests expect, so a field that was skipped shows up.
class TestKitchenSink : public Behaviour {
  public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string title;
    std::u16string text;
    Vector3 offset{0};
    Color tint;
    TestMode mode = TestMode::Idle;
    LayerMask mask;
    std::vector<int> numbers;
    Stats stats;
    Ref<GameObject> target;
    Ref<TestProbe> probe;
    Ref<TestProbe> childProbe;
    AssetRef<Template> spawn;
    void Describe(Fields& f) override {
        f("count", count);
        f("speed", speed);
        f("flag", flag);
        f("title", title);
        f("text", text);
        f("offset", offset);
        f("tint", tint);
        f("mode", mode);
        f("mask", mask);
        f("numbers", numbers);
        f("stats", stats);
        f("target", target);
        f("probe", probe);
        f("childProbe", childProbe);
        f("spawn", spawn);
    }
};

}  // namespace
}  // namespace platform

// Makes the classes known by the name used in JSON, which is the bare "TestProbe" without its
// namespace. The macro stands outside the namespace and after the full class definitions.
GRIDLOCK_REGISTER_COMPONENT(platform::TestProbe)
GRIDLOCK_REGISTER_COMPONENT(platform::TestKitchenSink)

namespace platform {
namespace {

const std::string kContent = std::string(GRIDLOCK_TEST_FIXTURES) + "/content";

// Member order matters: the log comes before the engine and so outlives it, and scenes refers to a
// service inside the engine, so it must come after it.
struct ContentWorld {
    testing_support::CallLog log;
    Engine engine{EngineConfig{kContent, 1}};
    SceneManager& scenes = engine.Service<SceneManager>();
    // Runs once the engine exists but before any scene is loaded, so no Awake is missed. Clearing
    // the capture keeps messages of earlier tests from satisfying a Contains check.
    ContentWorld() {
        gLog = &log;
        Log::SetConsoleEnabled(false);
        LogCapture::Get().Clear();
    }
    // Runs before the members are destroyed, so the global never points at a log that is gone.
    ~ContentWorld() { gLog = nullptr; }
};

TEST(ContentLoading, BuildsEveryFieldKindAndRunsAwakeInFileOrder) {
    ContentWorld w;
    ASSERT_TRUE(w.scenes.LoadSceneNow("First")) << testing::PrintToString(w.scenes.lastErrors());
    // Disabled components still awake; inactive objects do not.
    EXPECT_EQ(w.log.entries,
              (std::vector<std::string>{"board.Awake", "thing.Awake", "hand.Awake", "overridden.Awake"}));
    EXPECT_EQ(w.scenes.activeSceneName(), "First");
    EXPECT_EQ(w.scenes.activeSceneBuildIndex(), 0);

    GameObject* thing = w.engine.FindGameObject("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->tag(), "NPC");
    EXPECT_EQ(thing->layer(), 10);
    EXPECT_FLOAT_EQ(thing->transform().position().z, 3);
    // Forward is +Z for an unturned object, so an x of 1 means a quarter turn about the vertical
    // axis. The rotation leaves rounding errors, hence the tolerance.
    EXPECT_NEAR(thing->transform().forward().x, 1, 1e-5);
    EXPECT_FLOAT_EQ(thing->transform().lossyScale().x, 2);
    auto* sink = thing->GetComponent<TestKitchenSink>();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->count, 7);
    EXPECT_FLOAT_EQ(sink->speed, 2.5f);
    EXPECT_TRUE(sink->flag);
    EXPECT_EQ(sink->title, "hello");
    EXPECT_EQ(sink->text, u"Grüße ✓");
    EXPECT_EQ(sink->offset, Vector3(1, 0, -1));
    // An eight-bit channel scaled to the range 0 to 1: 128 / 255 is about 0.502.
    EXPECT_NEAR(sink->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(sink->mode, TestMode::Chase);
    // One bit for each layer: layers 8 and 10 give 256 + 1024 = 1280.
    EXPECT_EQ(sink->mask.value, (1u << 8) | (1u << 10));
    EXPECT_EQ(sink->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sink->stats.health, 40);
    // Compared by address, so the reference must lead to the very object in the scene and not to a
    // copy of it.
    EXPECT_EQ(sink->target.get(), w.engine.FindGameObject("Board"));
    EXPECT_EQ(sink->probe->label, "board");
    EXPECT_EQ(sink->childProbe->label, "hand");
    ASSERT_TRUE(sink->spawn);
    EXPECT_EQ(sink->spawn.name(), "Crate");
    EXPECT_FALSE(thing->GetComponent<TestProbe>()->enabled());
    EXPECT_FALSE(thing->Find("Hidden")->activeInHierarchy());
}

TEST(ContentLoading, TemplateInstancesTakeOverridesAndKeepTheirOwnIds) {
    ContentWorld w;
    ASSERT_TRUE(w.scenes.LoadSceneNow("First"));
    GameObject* crate = w.engine.FindGameObject("Crate Two");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag(), "Cash");
    EXPECT_EQ(crate->transform().position(), Vector3(5, 0, 0));
    auto* probe = crate->GetComponent<TestProbe>();
    EXPECT_EQ(probe->label, "overridden");
    EXPECT_EQ(probe->self.get(), crate);  // "#self" inside the template names the copy's root
    EXPECT_NE(crate->Find("Lid"), nullptr);
}

TEST(ContentLoading, InstantiateBuildsACopyAtOnceAtAPose) {
    ContentWorld w;
    ASSERT_TRUE(w.scenes.LoadSceneNow("Second"));
    // Drops what loading the scene logged, leaving only the Awake caused by Instantiate.
    w.log.Clear();
    AssetRef<Template> crate = LoadTemplate("Crate");
    ASSERT_TRUE(crate);
    GameObject* parent = w.engine.FindGameObject("Only");
    parent->transform().SetLocalPosition({10, 0, 0});
    // The pose is in world space even with a parent: the parent stands at x = 10, yet the copy
    // must end up at x = 1.
    GameObject* copy = Instantiate(crate, {1, 2, 3}, QuaternionFromEuler({0, 90, 0}), parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(w.log.entries, (std::vector<std::string>{"crate.Awake"}));
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_NEAR(copy->transform().position().x, 1, 1e-5);
    // The lid sits 1 above the copy's height of 2, and a turn about the vertical axis does not
    // change that.
    EXPECT_NEAR(copy->Find("Lid")->transform().position().y, 3, 1e-5);
    GameObject* second = Instantiate(crate);
    EXPECT_NE(second, copy);
    // The second copy's self reference must lead to itself, not to the first copy or to the
    // template.
    EXPECT_EQ(second->GetComponent<TestProbe>()->self.get(), second);
}

TEST(ContentLoading, ACloneHasEveryFieldAndPointsAtItsOwnPartsButNotAtWhatLiesOutside) {
    ContentWorld w;
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "name": "Sink", "id": "self", "tag": "NPC", "layer": 10, "scale": [2, 2, 2],
        "components": [{"type": "TestKitchenSink", "count": 7, "title": "hello", "text": "Grüße", "mode": "Flee",
                        "numbers": [1, 2], "stats": {"health": 40, "name": "s"}, "target": "#self/Hand",
                        "probe": "#self/Hand:TestProbe", "spawn": "template:Crate"}],
        "children": [{"name": "Hand", "active": false, "position": [0, 1, 0],
                      "components": [{"type": "TestProbe", "enabled": false, "label": "hand", "self": "#self"}]}]
    })");
    // A template made in memory, with no file behind it; the file member here is only a label.
    Template original;
    original.name = "Sink";
    original.file = "(test) Sink";
    original.root = std::make_shared<const nlohmann::json>(doc);
    LoadErrors problems;
    std::unique_ptr<GameObject> built = SceneBuilder(kContent, problems).BuildTemplate(original);
    // Both conditions count, since the builder reports its errors through the list passed to it.
    // An object with errors beside it would make the clone checks below meaningless.
    ASSERT_TRUE(built && problems.empty()) << testing::PrintToString(problems.messages());
    GameObject& outside = w.engine.CreateGameObject("Outside");
    auto& outsideProbe = outside.AddComponent<TestProbe>();
    // Set by hand, because the template's JSON can only name objects within its own tree. This
    // gives the clone one reference leading out of the tree, to set against those leading into it.
    built->GetComponent<TestKitchenSink>()->childProbe = Ref<TestProbe>(&outsideProbe);

    std::unique_ptr<GameObject> clone = ObjectCloner::Clone(*built);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->tag(), "NPC");
    EXPECT_EQ(clone->layer(), 10);
    EXPECT_EQ(clone->transform().localScale(), Vector3(2, 2, 2));
    auto* sink = clone->GetComponent<TestKitchenSink>();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->count, 7);
    EXPECT_EQ(sink->text, u"Grüße");
    EXPECT_EQ(sink->mode, TestMode::Flee);
    EXPECT_EQ(sink->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(sink->stats.health, 40);
    EXPECT_EQ(sink->spawn.name(), "Crate");
    GameObject* hand = clone->Find("Hand");
    ASSERT_NE(hand, nullptr);
    // Asks for the object's own flag, which is what the clone has to carry over, rather than the
    // state that also depends on its parents.
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(hand->transform().localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(sink->target.get(), hand);  // the clone's own hand, not the prototype's
    EXPECT_EQ(sink->probe.get(), hand->GetComponent<TestProbe>());
    EXPECT_FALSE(hand->GetComponent<TestProbe>()->enabled());
    EXPECT_EQ(hand->GetComponent<TestProbe>()->self.get(), clone.get());
    EXPECT_EQ(sink->childProbe.get(), &outsideProbe);  // outside the tree: kept
}

TEST(SceneManager, LoadsAtTheEndOfTheFrameKeepingOnlySurvivors) {
    ContentWorld w;
    ASSERT_TRUE(w.scenes.LoadSceneNow("First"));
    GameObject& keeper = w.engine.CreateGameObject("Keeper");
    w.engine.DontDestroyOnLoad(keeper);
    // A Ref can still be asked after its object is destroyed, when it turns false. A raw pointer
    // would dangle after the frame below.
    Ref<GameObject> board(w.engine.FindGameObject("Board"));
    w.scenes.LoadScene("Second");
    EXPECT_TRUE(board);  // not before the end of the frame
    w.engine.Frame(0.02);
    EXPECT_FALSE(board);
    EXPECT_EQ(w.scenes.activeSceneName(), "Second");
    EXPECT_NE(w.engine.FindGameObject("Only"), nullptr);
    EXPECT_NE(w.engine.FindGameObject("Keeper"), nullptr);
    EXPECT_EQ(w.scenes.sceneList(), (std::vector<std::string>{"First", "Second"}));
}

TEST(SceneManager, BackgroundLoadWaitsForActivation) {
    ContentWorld w;
    ASSERT_TRUE(w.scenes.LoadSceneNow("First"));
    // Index 1 is "Second", by its place in the scene list.
    auto op = w.scenes.LoadSceneAsync(1);
    for (int i = 0; i < 5; ++i) w.engine.Frame(0.02);
    // Loading stops at 0.9 and stays there for as many frames as it takes, until activation is
    // allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(w.scenes.activeSceneName(), "First");
    op->allowSceneActivation = true;
    w.engine.Frame(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(w.scenes.activeSceneName(), "Second");
    // The list has two scenes, so index 7 names none. The call still returns an operation, which
    // reports the failure itself.
    EXPECT_TRUE(w.scenes.LoadSceneAsync(7)->failed());
}

// Each bad document must be refused whole, with its file and JSON path named.
struct BadContent {
    // Also becomes the end of the test's name, so it must be unique among the rows and made of
    // letters, digits and underscores only.
    const char* name;
    // The complete text of Bad.json, written out unchanged.
    const char* json;
    const char* expected;  // a part of the error message
};
// A failing row names itself instead of printing its bytes.
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.name;
}

class BadScenes : public testing::TestWithParam<BadContent> {};

TEST_P(BadScenes, AreRefusedWithFileAndPathAndTheCurrentSceneStays) {
    testing_support::TempDir dir;
    // The folders must exist first, since a file stream does not create them.
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "templates");
    std::ofstream(dir.File("templates/Crate.json"))
        << R"({"name": "Crate", "components": [{"type": "TestProbe"}]})";
    // Names itself as its own template, so building it would never end without a limit on depth.
    // The SelfNestingTemplate row uses it.
    std::ofstream(dir.File("templates/Loop.json")) << R"({"template": "Loop"})";
    std::ofstream(dir.File("scenes/Good.json")) << R"({"objects": [{"name": "Stay"}]})";
    std::ofstream(dir.File("scenes/Bad.json")) << GetParam().json;
    Log::SetConsoleEnabled(false);
    Engine engine(EngineConfig{dir.path().string(), 1});
    auto& scenes = engine.Service<SceneManager>();
    // Gives the failed load a scene to leave untouched; the last two checks look for its name and
    // its object.
    ASSERT_TRUE(scenes.LoadSceneNow("Good"));
    EXPECT_FALSE(scenes.LoadSceneNow("Bad"));
    ASSERT_FALSE(scenes.lastErrors().empty());
    // One document may produce several messages, so they are joined and the expected part may be
    // in any of them.
    std::string all;
    for (const std::string& m : scenes.lastErrors()) all += m + "\n";
    EXPECT_NE(all.find("Bad.json"), std::string::npos) << all;
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
    EXPECT_EQ(scenes.activeSceneName(), "Good");
    EXPECT_NE(engine.FindGameObject("Stay"), nullptr);
}

// Most expected texts begin with the JSON path to the fault: /objects/0/components/0/type is the
// type of the first component of the first object. The misspelt keys "lable" and "nmae" are
// themselves what is refused, so correcting them would defeat their rows. 4294967296 is 2 to the
// power 32, one more than even an unsigned 32-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    ContentLoading, BadScenes,
    testing::Values(
        BadContent{"NotJson", "{\"objects\": [", "not JSON"},
        BadContent{"NoObjects", "{}", "/objects: expected a list"},
        BadContent{"UnknownType", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                   "/objects/0/components/0/type: unknown component type"},
        BadContent{"UnknownField", R"({"objects": [{"components": [{"type": "TestProbe", "lable": "x"}]}]})",
                   "/objects/0/components/0/lable: unknown field"},
        BadContent{"WrongValueType",
                   R"({"objects": [{"components": [{"type": "TestKitchenSink", "count": "7"}]}]})",
                   "/objects/0/components/0/count: expected a whole number"},
        BadContent{"IntOutOfRange",
                   R"({"objects": [{"components": [{"type": "TestKitchenSink", "count": 4294967296}]}]})",
                   "within 32 bits"},
        BadContent{"BadEnum",
                   R"({"objects": [{"components": [{"type": "TestKitchenSink", "mode": "Dance"}]}]})",
                   "expected one of: Idle, Chase, Flee"},
        BadContent{"MissingReference",
                   R"({"objects": [{"components": [{"type": "TestProbe", "self": "#ghost"}]}]})",
                   "/objects/0/components/0/self: reference \"#ghost\" names no object"},
        BadContent{
            "WrongComponentReference",
            R"({"objects": [{"id": "a"}, {"components": [{"type": "TestKitchenSink", "probe": "#a"}]}]})",
            "names no component"},
        BadContent{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
                   "/objects/1/id: id \"a\" is used twice"},
        BadContent{"MissingTemplate", R"({"objects": [{"template": "Ghost"}]})", "no template \"Ghost\""},
        BadContent{"SelfNestingTemplate", R"({"objects": [{"template": "Loop"}]})", "nest too deep"},
        BadContent{"WrongAssetKind",
                   R"({"objects": [{"components": [{"type": "TestKitchenSink", "spawn": "clip:Crate"}]}]})",
                   "expected \"template:Name\""},
        BadContent{"UnknownObjectKey", R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae: unknown key"},
        BadContent{"BadLayer", R"({"objects": [{"layer": "Lava"}]})", "/objects/0/layer"},
        // Engine parts refuse impossible settings the same way.
        BadContent{"NegativeRadius",
                   R"({"objects": [{"components": [{"type": "SphereCollider", "radius": -1}]}]})",
                   "/objects/0/components/0: SphereCollider"},
        BadContent{"MasslessDynamicBody",
                   R"({"objects": [{"components": [{"type": "Rigidbody", "mass": 0}]}]})",
                   "/objects/0/components/0: Rigidbody"},
        BadContent{"MeshWithoutTriangles", R"({"objects": [{"components": [{"type": "MeshCollider"}]}]})",
                   "/objects/0/components/0: MeshCollider"},
        BadContent{"NegativeAgentSpeed",
                   R"({"objects": [{"components": [{"type": "NavMeshAgent", "speed": -2}]}]})",
                   "/objects/0/components/0: NavMeshAgent: speed must not be negative"}),
    [](const testing::TestParamInfo<BadContent>& info) { return info.param.name; });

TEST(ContentNames, OnlyNamesBelowTheirFolderPass) {
    // The two answers differ only for a name with a folder in it, which passes as a path but not
    // as a file name.
    struct Case {
        const char* name;
        bool asFile;    // a scene name: no folders
        bool asFolder;  // a template or resource path
    };
    const Case cases[] = {
        {"Gameplay", true, true},
        {"Street Lab", true, true},
        {"TarnixSDK/Tarnix SDK Setting", false, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"../build", false, false},
        {"a/../b", false, false},
        {"a/./b", false, false},
        {"a//b", false, false},
        {"a/", false, false},
        {"/etc/passwd", false, false},
        {"a\\b", false, false},
        {"..\\build", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeContentName(c.name, false), c.asFile) << '"' << c.name << "\" as a file name";
        EXPECT_EQ(IsSafeContentName(c.name, true), c.asFolder) << '"' << c.name << "\" as a path";
    }
    // The length of 3 is given because a plain C string would end at the NUL and be read as "a", a
    // valid name.
    EXPECT_FALSE(IsSafeContentName(std::string_view("a\0b", 3), true)) << "an embedded NUL";
}

// tests/fixtures/content/outside/ holds a valid scene and a valid settings record beside the folders they
// would be read from: only the name guard keeps them out.
TEST(ContentNames, AnEscapingNameIsRefusedWhereTheFileWouldLoad) {
    ContentWorld w;
    EXPECT_FALSE(w.scenes.LoadSceneNow("../outside/Scene"));
    EXPECT_FALSE(w.scenes.LoadSceneNow("../build"));
    EXPECT_FALSE(w.scenes.LoadSceneNow("/etc/passwd"));
    // A well-formed name with no scene behind it fails in the same way, by returning false.
    EXPECT_FALSE(w.scenes.LoadSceneNow("Nope"));
    EXPECT_EQ(Resources::Load<Stats>("../outside/Stats"), nullptr);
    // Starts inside a real folder and then climbs out, so checking only the beginning of the path
    // would not stop it.
    EXPECT_EQ(Resources::Load<Stats>("Settings/../../outside/Stats"), nullptr);
    // Nothing from the refused scenes may have reached the engine, not even in part.
    EXPECT_EQ(w.engine.FindGameObject("Escaped"), nullptr);
}

TEST(Resources, LoadsASettingsRecordByPathAndRefusesMissingOnes) {
    ContentWorld w;
    auto stats = Resources::Load<Stats>("Settings/Thing");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->health, 12);
    EXPECT_EQ(stats->name, "from file");
    EXPECT_EQ(Resources::Load<Stats>("Settings/Missing"), nullptr);
    // A missing record gives null and a log message with its path, so the caller has to check the
    // result.
    EXPECT_TRUE(LogCapture::Get().Contains("Settings/Missing"));
    EXPECT_EQ(Resources::Load<Stats>("../build"), nullptr);
}

}  // namespace
}  // namespace platform
