/*
 * Turns JSON commands into actions on a live engine and collects JSON answers. ParseScript splits
 * the text into command objects, and Run hands each one to the handler registered under one of its
 * keys. Handlers that name an object share the same path: parse the address, resolve it in the
 * loaded scenes, then read, write or call. Commands that only change something stay silent on
 * success, so an answer from them means an error. The physics handler keeps state between
 * commands, so its answers depend on when it was last asked.
 */
#include "platform/sim/scenario_runner.h"

#include "platform/events/event_trace.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/log/log_capture.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/field_json.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/json_document.h"
#include "platform/scene/json_number.h"
#include "platform/scene/scene_manager.h"
#include "platform/sim/builtin_members.h"
#include "platform/sim/object_address.h"
#include "platform/ui/ui_system.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace platform {

using nlohmann::json;

namespace {

json Error(const std::string& message) {
    return json{{"error", message}};
}

bool IsBuiltin(const std::string& component) {
    return component == "Transform" || component == "GameObject";
}

// Resolves the address of a get/set/call down to the object and, for components, the component.
bool Locate(Engine& engine, const json& text, ObjectAddress& address, GameObject*& object,
            Component*& component, std::string& error) {
    if (!text.is_string()) {
        error = "expected an address string";
        return false;
    }
    if (!ObjectAddress::Parse(text.get<std::string>(), address, error)) return false;
    object = ResolveObject(engine, address.object);
    if (!object) {
        error = "no object " + address.object;
        return false;
    }
    // A null component with a true result means that the address names the object itself or one of
    // the two built-in types. Get and Set then go to the built-in members, while Call refuses the
    // address.
    component = nullptr;
    if (!address.component.empty() && !IsBuiltin(address.component)) {
        component = FindComponentByTypeName(*object, address.component);
        if (!component) {
            error = "no " + address.component + " on " + address.object;
            return false;
        }
    }
    return true;
}

// Puts back the leading '#' that ObjectAddress::Parse demands, so that a reported path has the
// form of an address.
std::string ObjectPath(const GameObject& o) {
    return "#" + o.Path();
}

}  // namespace

// The handlers registered here capture this, so a copy of the runner would hold handlers that
// still act on the original. The runner must outlive every use of them.
ScenarioRunner::ScenarioRunner(Engine& engine) : engine_(engine) {
    AddCommand("frames", [this](const json& c, std::vector<json>& a) { Frames(c, a); });
    AddCommand("get", [this](const json& c, std::vector<json>& a) { Get(c, a); });
    AddCommand("set", [this](const json& c, std::vector<json>& a) { Set(c, a); });
    AddCommand("call", [this](const json& c, std::vector<json>& a) { Call(c, a); });
    AddCommand("find", [this](const json& c, std::vector<json>& a) { Find(c, a); });
    AddCommand("prefs", [this](const json& c, std::vector<json>& a) { PrefsValue(c, a); });
    AddCommand("trace", [this](const json& c, std::vector<json>& a) { Trace(c, a); });
    AddCommand("log", [this](const json& c, std::vector<json>& a) { LogLines(c, a); });
    AddCommand("time", [this](const json& c, std::vector<json>& a) { TimeValue(c, a); });
    AddCommand("physics", [this](const json& c, std::vector<json>& a) { PhysicsStats(c, a); });
    // All six keys share one handler because the scripted backend receives the whole command and
    // picks out the parts itself.
    for (const char* key : {"touch", "stick", "key", "hold", "tilt", "pad"})
        AddCommand(key, [this](const json& c, std::vector<json>& a) { ScriptedInput(c, a); });
    AddCommand("load", [this](const json& c, std::vector<json>& a) { LoadScene(c, a); });
    AddCommand("activeScene", [this](const json& c, std::vector<json>& a) { ActiveScene(c, a); });
    AddCommand("press", [this](const json& c, std::vector<json>& a) { Pointer(c, a, true); });
    AddCommand("release", [this](const json& c, std::vector<json>& a) { Pointer(c, a, false); });
    AddCommand("shown", [this](const json& c, std::vector<json>& a) { Shown(c, a); });
    AddCommand("focus", [this](const json&, std::vector<json>& a) {
        const GameObject* focused = engine_.Service<UiSystem>().padFocus();
        a.push_back({{"focus", focused ? json(ObjectPath(*focused)) : json(nullptr)}});
    });
    // What the game asked the pad's motors since the last ask: [low, high, seconds] each.
    AddCommand("rumble", [this](const json&, std::vector<json>& a) {
        ScriptedInputBackend* pad = engine_.Service<Input>().scripted();
        json asked = json::array();
        // Without a scripted backend the answer is an empty list, not an error as it is for the
        // input commands.
        if (pad) {
            for (const RumbleRequest& r : pad->TakeRumbles()) asked.push_back({r.low, r.high, r.seconds});
        }
        a.push_back({{"rumble", Rounded(asked)}});
    });
    // The trace is shared through a global accessor and stays enabled after this runner is gone,
    // since nothing here switches it off again.
    EventTrace::Get().SetEnabled(true);
}

void ScenarioRunner::AddCommand(const std::string& key, Handler handler) {
    // Assignment replaces an existing entry, so registering a key a second time overrides the
    // earlier handler, including those set in the constructor.
    commands_[key] = std::move(handler);
}

// Appends to commands without clearing it first. On failure the lines parsed before the bad one
// are already in the list, so a caller has to look at the result before running anything.
bool ScenarioRunner::ParseScript(const std::string& text, std::vector<json>& commands, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        json parsed;
        std::string problem;
        // Two failures meet here. Text that does not parse within the depth limit can leave a
        // reason in problem; valid JSON of another kind, such as [1], need not, which is why the
        // reason is added only when there is one.
        if (!ParseJson(line, kMaxScriptJsonDepth, parsed, problem) || !parsed.is_object()) {
            error = "line " + std::to_string(number) + " is not a JSON object: " + CutUtf8(line, 80);
            if (!problem.empty()) error += " (" + problem + ")";
            return false;
        }
        commands.push_back(std::move(parsed));
    }
    return true;
}

// Runs the first key that has a handler and ignores the rest as its parameters. A JSON object
// iterates its keys in sorted order, not in written order: for {"frames": 2, "dt": 0.1} the key
// "dt" comes first, has no handler and is skipped, then "frames" runs. A new command must
// therefore not use a name that others use as a parameter. The command has to be an object, as
// ParseScript ensures, because key() throws on other kinds.
void ScenarioRunner::Run(const json& command, std::vector<json>& answers) {
    for (auto it = command.begin(); it != command.end(); ++it) {
        auto handler = commands_.find(it.key());
        if (handler == commands_.end()) continue;
        // An exception from a handler becomes an error answer, so the commands after it still run.
        // Answers added before the throw are kept.
        try {
            handler->second(command, answers);
        } catch (const std::exception& e) {
            answers.push_back(Error(std::string("the command failed: ") + e.what()));
        }
        return;
    }
    answers.push_back(Error("unknown command " + DumpJson(command)));
}

// Walks arrays and objects recursively and changes only floating-point numbers; integers, strings,
// booleans and null come back as they are. With the default four decimals, 1.23456 is scaled to
// 12345.6, rounded to 12346 and returned as 1.2346.
json ScenarioRunner::Rounded(const json& value, int decimals) {
    if (value.is_number_float()) {
        const double scale = std::pow(10.0, decimals);
        double r = std::round(value.get<double>() * scale) / scale;
        if (r == 0) r = 0;  // no "-0"
        return r;
    }
    if (value.is_array() || value.is_object()) {
        json out = value;
        for (auto& e : out) e = Rounded(e, decimals);
        return out;
    }
    return value;
}

void ScenarioRunner::Frames(const json& c, std::vector<json>& answers) {
    // The const operator[] needs the key to exist. That holds here and in the other handlers
    // because Run chose the handler by that very key; optional keys such as "dt" are tested with
    // contains first.
    const json& n = c["frames"];
    const double dt = c.contains("dt") && c["dt"].is_number() ? c["dt"].get<double>() : 0.02;
    // Everything is checked before the first frame, so a refused command leaves the engine where
    // it was. Zero frames is accepted and does nothing. A "dt" that is not a number does not get
    // here as an error; it was replaced by 0.02 above.
    if (!n.is_number_integer() || n.get<int64_t>() < 0 || n.get<int64_t>() > 10'000'000 || dt < 0 || dt > 1) {
        answers.push_back(Error("frames: expected {\"frames\": N, \"dt\": 0..1}"));
        return;
    }
    for (int64_t i = 0; i < n.get<int64_t>(); ++i) engine_.Frame(dt);
}

// Answers with one of four things: all described fields of a component, one field of it, a summary
// of the object, or one built-in member. The original address text is repeated in the answer so
// that a reader can match it to its command.
void ScenarioRunner::Get(const json& c, std::vector<json>& answers) {
    ObjectAddress address;
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string error;
    if (!Locate(engine_, c["get"], address, object, component, error)) {
        answers.push_back(Error(error));
        return;
    }
    json value;
    if (component) {
        if (address.member.empty()) {
            value = WriteDescribedFields([&](Fields& f) { component->Describe(f); });
            // The enabled state is added by hand next to the described fields, and the branch
            // below answers it by name before any field lookup. A described field of the same name
            // would be hidden by it.
            value["enabled"] = component->enabled();
        } else if (address.member == "enabled") {
            value = component->enabled();
        } else {
            FieldHandle field =
                FindDescribedField([&](Fields& f) { component->Describe(f); }, address.member);
            if (!field) {
                answers.push_back(Error(address.component + " has no field \"" + address.member + "\""));
                return;
            }
            value = WriteField(field.field, *field.type);
        }
    } else if (address.member.empty()) {
        // Reached whenever no member is given and no real component was named, so "#id",
        // "#id:GameObject" and "#id:Transform" all give this same summary.
        json list = json::array();
        for (const auto& comp : object->components()) list.push_back(std::string(comp->TypeName()));
        value = {{"name", object->name()}, {"activeSelf", object->activeSelf()}, {"components", list}};
    } else if (!GetBuiltinMember(*object, address.component.empty() ? "GameObject" : address.component,
                                 address.member, value, error)) {
        answers.push_back(Error(error));
        return;
    }
    answers.push_back({{"get", c["get"]}, {"value", Rounded(value)}});
}

// Writes one value and answers only when something went wrong. Real components go through their
// described fields, and everything else goes through SetBuiltinMember.
void ScenarioRunner::Set(const json& c, std::vector<json>& answers) {
    ObjectAddress address;
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string error;
    if (!Locate(engine_, c["set"], address, object, component, error)) {
        answers.push_back(Error(error));
        return;
    }
    if (!c.contains("value")) {
        answers.push_back(Error("set: no \"value\""));
        return;
    }
    const json& value = c["value"];
    if (!component) {
        if (!SetBuiltinMember(*object, address.component.empty() ? "GameObject" : address.component,
                              address.member, value, error))
            answers.push_back(Error(error));
        return;
    }
    // Goes through SetEnabled instead of a plain field write, and returns before the
    // OnFieldsChanged call at the end.
    if (address.member == "enabled") {
        if (value.is_boolean())
            component->SetEnabled(value.get<bool>());
        else
            answers.push_back(Error("enabled: expected true or false"));
        return;
    }
    FieldHandle field = FindDescribedField([&](Fields& f) { component->Describe(f); }, address.member);
    if (!field) {
        answers.push_back(Error(address.component + " has no field \"" + address.member + "\""));
        return;
    }
    // The read context points at this local list, and the resolver below captures it by reference,
    // so neither may be kept after this call returns.
    LoadErrors errors;
    FieldReadContext ctx{engine_.config().contentDir, "set", &errors, nullptr, {}};
    // References in a set name live objects, not content ids.
    ctx.resolveNow = [&](const PendingReference& ref) {
        ObjectAddress target;
        std::string e;
        GameObject* o =
            ObjectAddress::Parse(ref.text, target, e) ? ResolveObject(engine_, target.object) : nullptr;
        if (!o) {
            errors.AddRaw("no object " + ref.text);
            return false;
        }
        // An object reference takes the object itself and ignores any ":Type" in the text. The
        // cast relies on kind: only for ObjectRef does the field hold a Ref<GameObject>.
        if (ref.type->kind == FieldKind::ObjectRef) {
            *static_cast<Ref<GameObject>*>(ref.field) = Ref<GameObject>(o);
            return true;
        }
        // With a type in the text, only components of that type are tried; without one, the first
        // component that refAssign accepts wins. A refusal moves on to the next component, so the
        // order of components on the object matters.
        for (const auto& comp : o->components()) {
            if ((target.component.empty() || comp->TypeName() == target.component) &&
                ref.type->refAssign(ref.field, comp.get()))
                return true;
        }
        errors.AddRaw("no fitting component on " + ref.text);
        return false;
    };
    ReadField(value, field.field, *field.type, ctx, "/value");
    // Called even when errors were collected, so the component is told about the write in either
    // case. Only the first collected message is answered.
    component->OnFieldsChanged();
    if (!errors.empty()) answers.push_back(Error(errors.messages().front()));
}

void ScenarioRunner::Call(const json& c, std::vector<json>& answers) {
    ObjectAddress address;
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string error;
    if (!Locate(engine_, c["call"], address, object, component, error)) {
        answers.push_back(Error(error));
        return;
    }
    if (!component || address.member.empty()) {
        answers.push_back(Error("call: expected \"#object:Type.Operation\""));
        return;
    }
    // Stays at its default when "args" is absent or an empty list; both mean a call without an
    // argument.
    OpArgument argument;
    if (c.contains("args")) {
        const json& args = c["args"];
        if (!args.is_array() || args.size() > 1) {
            answers.push_back(Error("call: \"args\" takes a list of at most one value"));
            return;
        }
        if (!args.empty()) {
            const json& a = args[0];
            if (a.is_boolean()) {
                argument.value = a.get<bool>();
            } else if (a.is_number_integer()) {
                // Whole numbers are tested before the general number case, which would match them
                // too. So 3 is passed as an int and 3.0 as a float, and 2147483648 is refused
                // instead of being cut to 32 bits.
                const auto n = JsonWholeNumber(a, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
                if (!n) {
                    answers.push_back(
                        Error("call: the whole number " + a.dump() + " does not fit in 32 bits"));
                    return;
                }
                argument.value = static_cast<int>(*n);
            } else if (a.is_number()) {
                const auto f = JsonFloat(a);
                if (!f) {
                    answers.push_back(Error("call: the number " + a.dump() + " is too large for a float"));
                    return;
                }
                argument.value = *f;
            } else if (a.is_string()) {
                argument.value = a.get<std::string>();
            } else {
                answers.push_back(Error("call: an argument is a number, a string or a boolean"));
                return;
            }
        }
    }
    // Asked separately so that a misspelt operation and an unsuitable argument give different
    // errors; a false result from CallOperation below is reported as the latter.
    if (!component->HasOperation(address.member)) {
        answers.push_back(Error(address.component + " has no operation \"" + address.member + "\""));
        return;
    }
    if (!component->CallOperation(address.member, argument))
        answers.push_back(Error(address.component + "." + address.member + " does not take that argument"));
}

void ScenarioRunner::Find(const json& c, std::vector<json>& answers) {
    const json& query = c["find"];
    // An empty query is refused, but the keys are not checked beyond that. A query with only
    // {"includeInactive": true} has no filter and so lists every object.
    if (!query.is_object() || query.empty()) {
        answers.push_back(Error("find: expected {\"tag\": ...}, {\"name\": ...} or {\"type\": ...}"));
        return;
    }
    json paths = json::array();
    // The lambda receives itself as a parameter because a lambda cannot name itself in its own
    // body. Parents are listed before their children.
    auto walk = [&](auto&& self, GameObject& o) -> void {
        // Returning here skips the whole subtree, not just this object.
        if (!o.activeInHierarchy() && !query.value("includeInactive", false)) return;
        // The filters are combined with "and": {"tag": "A", "name": "B"} needs both to hold. A
        // filter whose value is not a string matches nothing instead of raising an error.
        bool match = true;
        if (query.contains("tag"))
            match = match && query["tag"].is_string() && o.CompareTag(query["tag"].get<std::string>());
        if (query.contains("name"))
            match = match && query["name"].is_string() && o.name() == query["name"].get<std::string>();
        if (query.contains("type"))
            match = match && query["type"].is_string() &&
                    FindComponentByTypeName(o, query["type"].get<std::string>());
        if (match) paths.push_back(ObjectPath(o));
        for (const auto& child : o.children()) self(self, *child);
    };
    for (const auto& scene : engine_.scenes()) {
        for (const auto& root : scene->roots()) walk(walk, *root);
    }
    // Persistent objects are walked last, so their paths follow those of the loaded scenes.
    for (const auto& root : engine_.persistentScene().roots()) walk(walk, *root);
    answers.push_back({{"find", query}, {"paths", paths}});
}

// {"time": "timeScale"} (or "time", "realtimeSinceStartup", "frameCount"): the engine's clocks.
void ScenarioRunner::TimeValue(const json& c, std::vector<json>& answers) {
    const json& name = c["time"];
    const TimeState& t = engine_.time();
    json value;
    // Comparing the JSON value directly needs no type check first: a number or null equals none of
    // the names and ends in the error below.
    if (name == "timeScale")
        value = t.timeScale();
    else if (name == "time")
        value = t.time();
    else if (name == "realtimeSinceStartup")
        value = t.realtimeSinceStartup();
    else if (name == "frameCount")
        value = t.frameCount();
    else {
        answers.push_back(Error("time: expected timeScale, time, realtimeSinceStartup or frameCount"));
        return;
    }
    answers.push_back({{"time", name}, {"value", Rounded(value)}});
}

void ScenarioRunner::PrefsValue(const json& c, std::vector<json>& answers) {
    const json& key = c["prefs"];
    if (!key.is_string()) {
        answers.push_back(Error("prefs: expected a key"));
        return;
    }
    // Remains null when there is no current store or when the key has neither an int nor a float,
    // so a missing key is not an error. The int is looked up first and wins.
    json value = nullptr;
    if (PrefsStore* store = Prefs::Current()) {
        const std::string k = key.get<std::string>();
        if (auto i = store->GetInt(k))
            value = *i;
        else if (auto f = store->GetFloat(k))
            value = *f;
    }
    answers.push_back({{"prefs", key}, {"value", Rounded(value)}});
}

void ScenarioRunner::Trace(const json& c, std::vector<json>& answers) {
    const json& channel = c["trace"];
    if (!channel.is_string()) {
        answers.push_back(Error("trace: expected a channel name such as \"bus\""));
        return;
    }
    json events = json::array();
    for (const EventTrace::Entry& e : EventTrace::Get().Take(channel.get<std::string>())) {
        json entry = {{"event", e.event}};
        // The last argument of parse turns exceptions off, so a malformed payload gives a
        // discarded value and the other events are still answered. An event without a payload gets
        // no "value" key at all.
        if (!e.payload.empty()) entry["value"] = Rounded(json::parse(e.payload, nullptr, false));
        events.push_back(entry);
    }
    answers.push_back({{"trace", channel}, {"events", events}});
}

void ScenarioRunner::ScriptedInput(const json& c, std::vector<json>& answers) {
    ScriptedInputBackend* scripted = engine_.Service<Input>().scripted();
    if (!scripted) {
        answers.push_back(Error("input is not scripted in this run"));
        return;
    }
    // The backend reports a problem as text; an empty string means the input was accepted, and
    // then nothing is answered.
    const std::string problem = scripted->Apply(c);
    if (!problem.empty()) answers.push_back(Error(problem));
}

void ScenarioRunner::Pointer(const json& c, std::vector<json>& answers, bool down) {
    const json& text = c[down ? "press" : "release"];
    ObjectAddress address;
    std::string error;
    if (!text.is_string() || !ObjectAddress::Parse(text.get<std::string>(), address, error)) {
        // Parse fills error when it fails, so an empty error means that the value was not a string
        // at all.
        answers.push_back(Error(error.empty() ? "expected an object address" : error));
        return;
    }
    // Only the object part counts here; a component or member in the address is parsed but has no
    // effect.
    GameObject* element = ResolveObject(engine_, address.object);
    if (!element) {
        answers.push_back(Error("no object " + address.object));
        return;
    }
    UiSystem& ui = engine_.Service<UiSystem>();
    if (!(down ? ui.Press(*element) : ui.Release(*element)))
        answers.push_back(Error(address.object + " is not a UI element on an active canvas"));
}

void ScenarioRunner::Shown(const json& c, std::vector<json>& answers) {
    const json& text = c["shown"];
    ObjectAddress address;
    std::string error;
    if (!text.is_string() || !ObjectAddress::Parse(text.get<std::string>(), address, error)) {
        answers.push_back(Error(error.empty() ? "shown: expected an object address" : error));
        return;
    }
    GameObject* element = ResolveObject(engine_, address.object);
    if (!element) {
        answers.push_back(Error("no object " + address.object));
        return;
    }
    // Answers in the success case too, unlike press and release, because this command is a
    // question.
    answers.push_back({{"shown", text}, {"value", engine_.Service<UiSystem>().IsShown(*element)}});
}

void ScenarioRunner::PhysicsStats(const json& c, std::vector<json>& answers) {
    if (c["physics"] != "stats") {
        answers.push_back(Error("physics: expected \"stats\""));
        return;
    }
    const PhysicsWorld& world = engine_.Service<PhysicsWorld>();
    // Read once, so that the reported difference and the stored mark belong to the same moment.
    // With 9 seen before and a counter of 12, the answer is 3 and the mark becomes 12. The first
    // ask reports the full count, as the mark starts at 0.
    const uint64_t rebuilds = world.rebuildCount();
    answers.push_back({{"physics", "stats"},
                       {"rebuilds", rebuilds - rebuildsSeen_},
                       {"bodies", world.bodyCount()},
                       {"sleeping", world.sleepingBodyCount()},
                       {"groups", world.groupCount()}});
    rebuildsSeen_ = rebuilds;
}

void ScenarioRunner::LoadScene(const json& c, std::vector<json>& answers) {
    const json& name = c["load"];
    // Only the type is checked here; the name goes to the scene manager as it is, and the command
    // adds no answer on success.
    if (!name.is_string()) {
        answers.push_back(Error("load: expected a scene name"));
        return;
    }
    // As the game does it: at the end of the next frame.
    engine_.Service<SceneManager>().LoadScene(name.get<std::string>());
}

void ScenarioRunner::ActiveScene(const json&, std::vector<json>& answers) {
    answers.push_back({{"activeScene", engine_.Service<SceneManager>().activeSceneName()}});
}

// The value under "log" is not looked at; the key alone selects the command.
void ScenarioRunner::LogLines(const json&, std::vector<json>& answers) {
    json lines = json::array();
    for (const LogLine& l : LogCapture::Get().TakeNew())
        lines.push_back(json{{"level", LogLevelName(l.level)}, {"text", l.text}});
    answers.push_back({{"log", lines}});
}

}  // namespace platform
