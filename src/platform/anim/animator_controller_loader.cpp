/*
 * Builds an AnimatorController from JSON text, replacing names with indices as it goes. Loading
 * reads the file, parses the text, then walks the document from parameters down to layers, states,
 * clips and transitions, with one checker gathering the errors. Reading goes on after most
 * problems, so one pass can report several, and the partly filled controller is dropped at the end
 * if an error was counted. The order matters: conditions look up parameters and transitions look
 * up states, so those must already be in place.
 */
#include "platform/anim/animator_controller_loader.h"

#include "platform/anim/json_checker.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/json_document.h"
#include "platform/scene/json_number.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

using Json = nlohmann::json;

struct ModeName {
    const char* name;
    ConditionMode mode;
};
// Spellings accepted for a condition's "mode". The comparison is exact, so "greater" in lower case
// is refused.
constexpr ModeName kModes[] = {{"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
                               {"Equals", ConditionMode::Equals},   {"NotEquals", ConditionMode::NotEquals},
                               {"True", ConditionMode::True},       {"False", ConditionMode::False},
                               {"Trigger", ConditionMode::Trigger}};

// Decides which tests a parameter type allows: a float can only be ordered, an int can also be
// tested for equality, and bools and triggers have modes of their own. ReadCondition relies on
// this to keep mismatched pairs out of the loaded controller.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
                   mode == ConditionMode::Equals || mode == ConditionMode::NotEquals;
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::True || mode == ConditionMode::False;
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::Trigger;
    }
    return false;
}

// Wording for the error ReadCondition gives when ModeFits says no, so the two switches must change
// together. A float with "Equals" gives: a float parameter takes Greater or Less, found "Equals".
const char* ModesFor(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Greater or Less";
        case AnimatorParameterType::Int:
            return "Equals, NotEquals, Greater or Less";
        case AnimatorParameterType::Bool:
            return "True or False";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Fills one controller from one document. It keeps references to the checker and the target, so
// both must outlive it. The readers return nothing: they report through the checker, and the
// caller decides from its error count whether the result is usable.
class ControllerReader {
  public:
    ControllerReader(JsonChecker& check, AnimatorController& out) : check_(check), out_(out) {}

    void Read(const Json& root) {
        if (!check_.ExpectObject(root, "")) return;
        check_.AllowOnly(root, "", {"parameters", "layers"});
        // Parameters come before layers because ReadCondition turns each parameter name into an
        // index at once. Their order in the JSON object itself doesn't matter. A controller
        // without parameters is accepted.
        if (const Json* params = check_.OptionalArray(root, "", "parameters")) {
            for (size_t i = 0; i < params->size(); ++i)
                ReadParameter((*params)[i], JsonChecker::Index("parameters", i));
        }
        const Json* layers = check_.RequireArray(root, "", "layers");
        if (!layers) return;
        if (layers->empty()) check_.Error("layers", "a controller needs at least one layer");
        for (size_t i = 0; i < layers->size(); ++i)
            ReadLayer((*layers)[i], JsonChecker::Index("layers", i), i);
    }

  private:
    void ReadParameter(const Json& j, const std::string& path) {
        if (!check_.ExpectObject(j, path)) return;
        check_.AllowOnly(j, path, {"name", "type", "default"});
        auto name = check_.RequireString(j, path, "name");
        auto type = check_.RequireString(j, path, "type");
        // Both fields are fetched before this test, so a parameter lacking both gets two errors in
        // one pass.
        if (!name || !type) return;
        AnimatorParameter p;
        p.name = *name;
        if (*type == "float")
            p.type = AnimatorParameterType::Float;
        else if (*type == "int")
            p.type = AnimatorParameterType::Int;
        else if (*type == "bool")
            p.type = AnimatorParameterType::Bool;
        else if (*type == "trigger")
            p.type = AnimatorParameterType::Trigger;
        else
            return check_.Error(path + ".type",
                                "expected float, int, bool or trigger, found \"" + *type + "\"");
        // A duplicate is reported and not added, so the indices of the parameters already stored
        // stay as they are.
        if (out_.FindParameter(p.name) >= 0)
            return check_.Error(path + ".name", "parameter \"" + p.name + "\" is listed twice");
        // The type tests come first and the range tests after them, so 1.5 for an int is told to
        // be whole while 3000000000 is told to fit 32 bits. Only values that passed reach the last
        // two branches, and the final one serves both float and int: an int default of 5 is stored
        // as 5.0 in defaultFloat.
        if (auto it = j.find("default"); it != j.end()) {
            const std::string at = path + ".default";
            if (p.type == AnimatorParameterType::Trigger)
                check_.Error(at, "a trigger has no default");
            else if (p.type == AnimatorParameterType::Bool && !it->is_boolean())
                check_.Error(at, "expected true or false");
            else if (p.type == AnimatorParameterType::Int && !it->is_number_integer())
                check_.Error(at, "expected a whole number");
            else if (p.type == AnimatorParameterType::Float && !JsonFloat(*it))
                check_.Error(at, "expected a number within the range of a float");
            else if (p.type == AnimatorParameterType::Int && !JsonWholeNumber(*it, INT32_MIN, INT32_MAX))
                check_.Error(at, "expected a whole number within 32 bits");
            else if (p.type == AnimatorParameterType::Bool)
                p.defaultBool = it->get<bool>();
            else
                p.defaultFloat = it->get<float>();
        }
        // Added even when its default was wrong, so that conditions naming it don't also fail as
        // unknown.
        out_.parameters.push_back(std::move(p));
    }

    void ReadLayer(const Json& j, const std::string& path, size_t index) {
        // The layer is added before it is checked, so a malformed entry still takes its place. The
        // reference stays valid because no other layer is added until this call returns.
        out_.layers.emplace_back();
        AnimatorLayer& layer = out_.layers.back();
        if (!check_.ExpectObject(j, path)) return;
        check_.AllowOnly(j, path, {"name", "weight", "defaultState", "states", "anyStateTransitions"});
        // A missing name is reported, and the substitute, such as "Layer 0", serves the later
        // messages that quote the layer's name.
        layer.name = check_.RequireString(j, path, "name").value_or("Layer " + std::to_string(index));
        layer.defaultWeight = check_.OptionalNumber(j, path, "weight", 1);
        // An out-of-range weight is an error here, whereas Animator::SetLayerWeight clamps it.
        if (layer.defaultWeight < 0 || layer.defaultWeight > 1)
            check_.Error(path + ".weight", "expected 0..1");
        const Json* states = check_.RequireArray(j, path, "states");
        if (!states) return;
        if (states->empty()) check_.Error(path + ".states", "a layer needs at least one state");
        // Names first, so transitions may point at states listed after them.
        for (size_t i = 0; i < states->size(); ++i) {
            const std::string at = JsonChecker::Index(path + ".states", i);
            AnimatorState state;
            // An entry that isn't an object still gets an empty state below, so states[i] always
            // matches the i-th JSON entry. ReadState reports the wrong type in the second pass.
            if ((*states)[i].is_object()) {
                state.name = check_.RequireString((*states)[i], at, "name").value_or("");
                if (!state.name.empty() && layer.FindState(state.name) >= 0) {
                    check_.Error(at + ".name", "state \"" + state.name + "\" is listed twice in this layer");
                }
            }
            layer.states.push_back(std::move(state));
        }
        // With states Idle and Run, Idle's transition to "Run" resolves to index 1 here because
        // both names are already stored. No state is added during this pass, which keeps the
        // layer.states[i] reference valid.
        for (size_t i = 0; i < states->size(); ++i) {
            ReadState((*states)[i], JsonChecker::Index(path + ".states", i), layer, layer.states[i]);
        }
        if (auto it = j.find("defaultState"); it != j.end()) {
            // A value that isn't a string is turned into its JSON text, so the error can quote
            // what was written. Without the field, defaultState keeps its initial 0, the first
            // state.
            const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
            layer.defaultState = layer.FindState(name);
            if (layer.defaultState < 0) {
                check_.Error(path + ".defaultState", "no state \"" + name + "\" in this layer");
                layer.defaultState = 0;
            }
        }
        if (const Json* any = check_.OptionalArray(j, path, "anyStateTransitions")) {
            for (size_t i = 0; i < any->size(); ++i) {
                ReadTransition((*any)[i], JsonChecker::Index(path + ".anyStateTransitions", i), layer, true,
                               layer.anyStateTransitions);
            }
        }
    }

    // Fills in everything but the name, which ReadLayer has already stored. The layer is passed
    // along so that transitions can find their target states.
    void ReadState(const Json& j, const std::string& path, const AnimatorLayer& layer, AnimatorState& state) {
        if (!check_.ExpectObject(j, path)) return;
        check_.AllowOnly(j, path, {"name", "speed", "clip", "transitions"});
        state.speed = check_.OptionalNumber(j, path, "speed", 1);
        // A speed of 0 is accepted; only negative ones are refused.
        if (state.speed < 0) check_.Error(path + ".speed", "expected a speed of 0 or more");
        auto clip = j.find("clip");
        if (clip == j.end()) {
            check_.Error(path + ".clip", "missing field (expected an object with name and length)");
        } else {
            ReadClip(*clip, path + ".clip", state.clip);
        }
        if (const Json* list = check_.OptionalArray(j, path, "transitions")) {
            for (size_t i = 0; i < list->size(); ++i) {
                ReadTransition((*list)[i], JsonChecker::Index(path + ".transitions", i), layer, false,
                               state.transitions);
            }
        }
    }

    void ReadClip(const Json& j, const std::string& path, AnimationClipInfo& clip) {
        if (!check_.ExpectObject(j, path)) return;
        check_.AllowOnly(j, path, {"name", "length", "loop", "events"});
        clip.name = check_.RequireString(j, path, "name").value_or("");
        // Length is read before the events because ReadEvent checks their times against it. It
        // must be above 0 since normalized time divides by it. If it is missing or refused, the
        // default of 1 second stays in place for those checks.
        if (auto length = check_.RequireNumber(j, path, "length")) {
            if (*length <= 0)
                check_.Error(path + ".length", "expected a length above 0 seconds");
            else
                clip.length = *length;
        }
        clip.loop = check_.OptionalBool(j, path, "loop", false);
        if (const Json* events = check_.OptionalArray(j, path, "events")) {
            for (size_t i = 0; i < events->size(); ++i)
                ReadEvent((*events)[i], JsonChecker::Index(path + ".events", i), clip);
        }
        // Events may be listed in any order in the file, but the clip promises them sorted by
        // time. The stable sort keeps events at equal times in listed order: 0.5 (A), 0.2 (B), 0.5
        // (C) becomes B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    void ReadEvent(const Json& j, const std::string& path, AnimationClipInfo& clip) {
        if (!check_.ExpectObject(j, path)) return;
        check_.AllowOnly(j, path, {"time", "operation", "argument"});
        ClipEvent e;
        auto time = check_.RequireNumber(j, path, "time");
        auto operation = check_.RequireString(j, path, "operation");
        if (!time || !operation) return;
        // Both ends are allowed, so an event may sit exactly on the clip's last moment.
        if (*time < 0 || *time > clip.length) {
            return check_.Error(path + ".time",
                                "expected a time within the clip (0.." + Num(clip.length) + " s)");
        }
        e.time = *time;
        e.operation = *operation;
        // The JSON type picks the argument's type: 3 becomes an int and 3.0 a float. A whole
        // number beyond 32 bits is refused rather than turned into a float, because the float
        // branch excludes integers. Null, arrays and objects end in the error too. Without the
        // field the argument keeps its default.
        if (auto arg = j.find("argument"); arg != j.end()) {
            if (arg->is_boolean())
                e.argument.value = arg->get<bool>();
            else if (arg->is_number_integer() && JsonWholeNumber(*arg, INT32_MIN, INT32_MAX))
                e.argument.value = static_cast<int>(*JsonWholeNumber(*arg, INT32_MIN, INT32_MAX));
            else if (arg->is_number() && !arg->is_number_integer() && JsonFloat(*arg))
                e.argument.value = *JsonFloat(*arg);
            else if (arg->is_string())
                e.argument.value = arg->get<std::string>();
            else
                return check_.Error(path + ".argument", "expected a number, string or true/false");
        }
        clip.events.push_back(std::move(e));
    }

    // Reads a transition from either list. anyState only widens the allowed fields by
    // canTransitionToSelf; elsewhere that field is reported as unknown. The transition is appended
    // even after an error, when its target may still be -1, so it is usable only if the whole
    // document passes.
    void ReadTransition(const Json& j, const std::string& path, const AnimatorLayer& layer, bool anyState,
                        std::vector<AnimatorTransition>& out) {
        if (!check_.ExpectObject(j, path)) return;
        if (anyState) {
            check_.AllowOnly(
                j, path, {"to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
        } else {
            check_.AllowOnly(j, path, {"to", "conditions", "hasExitTime", "exitTime", "duration"});
        }
        AnimatorTransition t;
        if (auto to = check_.RequireString(j, path, "to")) {
            // Targets are searched in this layer only, so a transition can't lead into another
            // layer.
            t.to = layer.FindState(*to);
            if (t.to < 0)
                check_.Error(path + ".to", "no state \"" + *to + "\" in layer \"" + layer.name + "\"");
        }
        t.hasExitTime = check_.OptionalBool(j, path, "hasExitTime", false);
        t.exitTime = check_.OptionalNumber(j, path, "exitTime", 1);
        // There is no upper limit, since normalized time keeps growing over loops: 2.5 means
        // halfway through the third loop.
        if (t.exitTime < 0) check_.Error(path + ".exitTime", "expected a normalized time of 0 or more");
        if (j.contains("exitTime") && !t.hasExitTime) {
            check_.Error(path + ".exitTime", "has no effect without \"hasExitTime\": true");
        }
        t.duration = check_.OptionalNumber(j, path, "duration", 0);
        if (t.duration < 0) check_.Error(path + ".duration", "expected 0 seconds or more");
        t.canTransitionToSelf = check_.OptionalBool(j, path, "canTransitionToSelf", true);
        if (const Json* conditions = check_.OptionalArray(j, path, "conditions")) {
            for (size_t i = 0; i < conditions->size(); ++i) {
                ReadCondition((*conditions)[i], JsonChecker::Index(path + ".conditions", i), t);
            }
        }
        // Counts the conditions that were actually read, since ReadCondition adds nothing when it
        // reports an error.
        if (t.conditions.empty() && !t.hasExitTime) {
            check_.Error(
                path, "a transition needs conditions or \"hasExitTime\": true (it would fire every frame)");
        }
        out.push_back(std::move(t));
    }

    // Appends a condition only once its parameter, mode and threshold have all passed, so a stored
    // condition has a valid parameter index and a mode that fits its type.
    void ReadCondition(const Json& j, const std::string& path, AnimatorTransition& t) {
        if (!check_.ExpectObject(j, path)) return;
        check_.AllowOnly(j, path, {"parameter", "mode", "threshold"});
        auto name = check_.RequireString(j, path, "parameter");
        if (!name) return;
        AnimatorCondition c;
        c.parameter = out_.FindParameter(*name);
        if (c.parameter < 0) return check_.Error(path + ".parameter", "unknown parameter \"" + *name + "\"");
        const AnimatorParameterType type = out_.parameters[c.parameter].type;
        // Only a trigger may leave out the mode. If one is given, it goes through the same check
        // as the others and must be "Trigger".
        if (type == AnimatorParameterType::Trigger && !j.contains("mode")) {
            c.mode = ConditionMode::Trigger;
        } else {
            auto mode = check_.RequireString(j, path, "mode");
            if (!mode) return;
            auto found = std::find_if(std::begin(kModes), std::end(kModes),
                                      [&](const ModeName& m) { return *mode == m.name; });
            if (found == std::end(kModes) || !ModeFits(found->mode, type)) {
                return check_.Error(path + ".mode", "a " + std::string(ParameterTypeName(type)) +
                                                        " parameter takes " + ModesFor(type) + ", found \"" +
                                                        *mode + "\"");
            }
            c.mode = found->mode;
        }
        const bool compares = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        if (compares) {
            auto threshold = check_.RequireNumber(j, path, "threshold");
            if (!threshold) return;
            // Indexing a const JSON object needs the key to exist, which RequireNumber has just
            // established. The test looks at how the number is written, so 2.0 is refused for an
            // int parameter although its value is whole.
            if (type == AnimatorParameterType::Int && !j["threshold"].is_number_integer()) {
                return check_.Error(path + ".threshold", "expected a whole number for an int parameter");
            }
            c.threshold = *threshold;
        } else if (j.contains("threshold")) {
            return check_.Error(path + ".threshold",
                                "a " + std::string(ParameterTypeName(type)) + " condition has no threshold");
        }
        t.conditions.push_back(c);
    }

    // Stream formatting keeps lengths short in messages: 1.5 prints as 1.5, where std::to_string
    // would give 1.500000.
    static std::string Num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    JsonChecker& check_;
    AnimatorController& out_;
};

// Adapts the typed loader to the untyped pointer used for registration. The name "Hero" reads
// controllers/Hero.json under contentDir. The shared pointer still destroys the object as an
// AnimatorController after the conversion to void.
std::shared_ptr<const void> LoadControllerAsset(const std::string& contentDir, const std::string& name,
                                                std::vector<std::string>& errors) {
    // The file's stem is the asset's name, so nothing more to do here.
    return LoadAnimatorControllerFile(contentDir + "/controllers/" + name + ".json", errors);
}

}  // namespace

std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view text,
                                                                  const std::string& file,
                                                                  std::vector<std::string>& errors) {
    Json root;
    std::string problem;
    // Text that doesn't parse ends here with a single error, as there is no document to walk. The
    // depth limit bounds how far the content may nest.
    if (!ParseJson(text, kMaxContentJsonDepth, root, problem)) {
        errors.push_back(file + ": not valid JSON: " + problem);
        return nullptr;
    }
    JsonChecker check(file, errors);
    auto controller = std::make_shared<AnimatorController>();
    try {
        ControllerReader(check, *controller).Read(root);
    } catch (const Json::exception& e) {
        check.Error("", e.what());
    }
    if (check.errorCount() > 0) return nullptr;
    // The name is still empty at this point: the text holds none, and "name" at the top level
    // would be refused as an unknown field.
    return controller;
}

std::shared_ptr<const AnimatorController> LoadAnimatorControllerFile(const std::string& path,
                                                                     std::vector<std::string>& errors) {
    // Binary mode passes the bytes on unchanged, without line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot read the controller file");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto controller = ParseAnimatorController(text.str(), path, errors);
    if (!controller) return nullptr;
    // The parsed controller is const, so the name is set on a copy before that is shared. For
    // controllers/Hero.json the stem is "Hero".
    auto named = std::make_shared<AnimatorController>(*controller);
    named->name = std::filesystem::path(path).stem().string();
    return named;
}

// The kind is spelled as in AssetTraits<AnimatorController>::kind; change both together.
GRIDLOCK_REGISTER_ASSET_KIND("controller", &LoadControllerAsset)

}  // namespace platform
