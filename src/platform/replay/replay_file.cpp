/*
 * Converts replay recordings to and from text with one JSON object per line: a header, then frames
 * numbered from 1, then an end check that repeats the frame count. HeaderLine, FrameLine and
 * EndLine build the lines, while Load reads a whole file back through ReadHeader, ReadFrame,
 * ReadAction and ReadEvent. Those readers return an empty string on success or else a message, to
 * which each caller adds where it happened. Stick and tilt are written only when they change, so
 * frames must be written and read in order. A change to a builder needs the same change in its
 * reader.
 */
#include "platform/replay/replay_file.h"

#include "platform/input/key.h"
#include "platform/scene/json_document.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform {

using nlohmann::json;

namespace {

// Scenario commands nest far less than this; the limit keeps a hostile file's parse off the stack's edge.
constexpr int kMaxLineDepth = kMaxScriptJsonDepth;
constexpr double kMaxFrameTime = 1.0;  // seconds: what the scenario runner accepts, and far over the window's

// Indexed by the PadAxis value in both directions, so the order must follow the enum. The names
// are stored in recordings: renaming one makes recordings that hold it unreadable.
constexpr std::array<const char*, kPadAxisCount> kPadAxisNames{"LeftX",  "LeftY", "RightX",
                                                               "RightY", "LT",    "RT"};

// An exact, case-sensitive match; the position found is cast straight back to the enum.
std::optional<PadAxis> PadAxisFromName(const std::string& name) {
    for (size_t i = 0; i < kPadAxisNames.size(); ++i) {
        if (name == kPadAxisNames[i]) return static_cast<PadAxis>(i);
    }
    return std::nullopt;
}

// These words are the file's vocabulary, and ReadEvent compares against the same ones. A value
// outside the enum gives "?", which ReadEvent refuses as unknown input.
const char* EventTypeName(RawInputEvent::Type type) {
    switch (type) {
        case RawInputEvent::Type::FingerDown:
            return "down";
        case RawInputEvent::Type::FingerMove:
            return "move";
        case RawInputEvent::Type::FingerUp:
            return "up";
        case RawInputEvent::Type::FingerCancel:
            return "cancel";
        case RawInputEvent::Type::KeyDown:
            return "keydown";
        case RawInputEvent::Type::KeyUp:
            return "keyup";
        case RawInputEvent::Type::PadConnected:
            return "padon";
        case RawInputEvent::Type::PadDisconnected:
            return "padoff";
        case RawInputEvent::Type::PadButtonDown:
            return "paddown";
        case RawInputEvent::Type::PadButtonUp:
            return "padup";
        case RawInputEvent::Type::PadAxisMoved:
            return "padaxis";
    }
    return "?";
}

// The array's length depends on the kind: one element for a pad coming or going, two for a key or
// button, three for an axis, four for a finger. ReadEvent insists on exactly these lengths.
json EventJson(const RawInputEvent& e) {
    using T = RawInputEvent::Type;
    const char* name = EventTypeName(e.type);
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            return json::array({name, std::string(KeyName(e.key))});
        case T::PadConnected:
        case T::PadDisconnected:
            return json::array({name});
        case T::PadButtonDown:
        case T::PadButtonUp:
            return json::array({name, std::string(PadButtonName(e.padButton))});
        case T::PadAxisMoved:
            return json::array({name, kPadAxisNames[static_cast<size_t>(e.padAxis)], e.value});
        // The four finger kinds, for example ["down", 0, 12.5, 40.0].
        default:
            return json::array({name, e.fingerId, e.position.x, e.position.y});
    }
}

// The range is tested as a double because converting a value outside float's range is undefined:
// 1e39 is refused here and never reaches the cast. Whole numbers are accepted as well.
std::optional<float> FiniteFloat(const json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

// Empty when `j` is a well-formed event; else what is wrong with it.
std::string ReadEvent(const json& j, RawInputEvent& e) {
    // The emptiness test must come before j[0]: indexing a const JSON array past its end is
    // undefined. The branches below check the size before they touch later elements for the same
    // reason.
    if (!j.is_array() || j.empty() || !j[0].is_string())
        return "expected [\"down\"|\"move\"|\"up\"|\"cancel\", finger, x, y], [\"keydown\"|\"keyup\", key] "
               "or a pad "
               "event";
    const std::string type = j[0].get<std::string>();
    if (type == "padon" || type == "padoff") {
        if (j.size() != 1) return type + ": expected [\"" + type + "\"]";
        e.type = type == "padon" ? RawInputEvent::Type::PadConnected : RawInputEvent::Type::PadDisconnected;
        return {};
    }
    if (type == "paddown" || type == "padup") {
        if (j.size() != 2 || !j[1].is_string()) return type + ": expected [\"" + type + "\", button name]";
        const auto button = PadButtonFromName(j[1].get<std::string>());
        if (!button || *button == PadButton::Count)
            return "unknown pad button \"" + CutUtf8(j[1].get<std::string>(), 40) + "\"";
        e.type = type == "paddown" ? RawInputEvent::Type::PadButtonDown : RawInputEvent::Type::PadButtonUp;
        e.padButton = *button;
        return {};
    }
    if (type == "padaxis") {
        // A wrong length leaves both axis and value empty, so every malformed axis event ends in
        // the one message below. The triggers share the sticks' range of -1..1.
        const auto axis =
            j.size() == 3 && j[1].is_string() ? PadAxisFromName(j[1].get<std::string>()) : std::nullopt;
        const auto value = j.size() == 3 ? FiniteFloat(j[2]) : std::nullopt;
        if (!axis || !value || std::abs(*value) > 1)
            return "padaxis: expected [\"padaxis\", LeftX|LeftY|RightX|RightY|LT|RT, value in -1..1]";
        e.type = RawInputEvent::Type::PadAxisMoved;
        e.padAxis = *axis;
        e.value = *value;
        return {};
    }
    if (type == "keydown" || type == "keyup") {
        if (j.size() != 2 || !j[1].is_string()) return type + ": expected [\"" + type + "\", key name]";
        const auto key = KeyFromName(j[1].get<std::string>());
        if (!key) return "unknown key \"" + CutUtf8(j[1].get<std::string>(), 40) + "\"";
        e.type = type == "keydown" ? RawInputEvent::Type::KeyDown : RawInputEvent::Type::KeyUp;
        e.key = *key;
        return {};
    }
    // What is left must be a finger event. The kind is settled first, so an unknown word is
    // reported as such and not as a wrong number of elements.
    if (type == "down") {
        e.type = RawInputEvent::Type::FingerDown;
    } else if (type == "move") {
        e.type = RawInputEvent::Type::FingerMove;
    } else if (type == "up") {
        e.type = RawInputEvent::Type::FingerUp;
    } else if (type == "cancel") {
        e.type = RawInputEvent::Type::FingerCancel;
    } else {
        return "unknown input \"" + CutUtf8(type, 40) + "\"";
    }
    // Compared as 64-bit before the narrowing to int further down: 2147483647 passes, 2147483648
    // is refused.
    if (j.size() != 4 || !j[1].is_number_integer() || j[1].get<int64_t>() < 0 ||
        j[1].get<int64_t>() > std::numeric_limits<int32_t>::max())
        return type + ": expected [\"" + type + "\", finger number, x, y]";
    const auto x = FiniteFloat(j[2]);
    const auto y = FiniteFloat(j[3]);
    // Only finiteness is required; a position may be negative or lie outside the recorded screen.
    if (!x || !y) return type + ": x and y must be finite pixel numbers";
    e.fingerId = static_cast<int>(j[1].get<int64_t>());
    e.position = Vector2(*x, *y);
    return {};
}

// Exactly one key is allowed, so an action has one meaning and the order of the tests below does
// not matter. The action is written to only after its value has passed.
std::string ReadAction(const json& j, ReplayAction& a) {
    if (!j.is_object() || j.size() != 1)
        return "expected {\"screen\": [w, h]}, {\"pause\": true|false} or {\"command\": {...}}";
    if (j.contains("screen")) {
        const json& s = j["screen"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
            s[0].get<int64_t>() < 1 || s[1].get<int64_t>() < 1 || s[0].get<int64_t>() > 16384 ||
            s[1].get<int64_t>() > 16384)
            return "screen: expected [width, height] in pixels (1..16384)";
        a.kind = ReplayAction::Kind::ScreenSize;
        a.width = s[0].get<int>();
        a.height = s[1].get<int>();
        return {};
    }
    if (j.contains("pause")) {
        if (!j["pause"].is_boolean()) return "pause: expected true or false";
        a.kind = ReplayAction::Kind::Pause;
        a.paused = j["pause"].get<bool>();
        return {};
    }
    if (j.contains("command")) {
        // Only the outer shape is checked; the command's contents are stored as they are.
        if (!j["command"].is_object()) return "command: expected a scenario command object";
        a.kind = ReplayAction::Kind::Command;
        a.command = j["command"];
        return {};
    }
    return "unknown action " + CutUtf8(DumpJson(j), 60);
}

// Fields are filled in as they pass, so a failure leaves the header half set; Load discards it
// then. Unlike in ReadFrame, entries with unknown names are ignored.
std::string ReadHeader(const json& j, ReplayHeader& h) {
    if (!j.contains("source") || !j["source"].is_string() || (j["source"] != "play" && j["source"] != "sim"))
        return "\"source\" must be \"play\" or \"sim\"";
    h.source = j["source"].get<std::string>();
    if (!j.contains("scene") || !j["scene"].is_string() || j["scene"].get<std::string>().empty())
        return "\"scene\" must be a scene name";
    h.scene = j["scene"].get<std::string>();
    // The parser marks a whole number without a minus sign as unsigned, so 5 passes while -5 and
    // 5.0 fail. The full 64-bit range is allowed.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() || j["seed"].get<uint64_t>() == 0)
        return "\"seed\" must be a whole number above 0";
    h.seed = j["seed"].get<uint64_t>();
    // A missing entry becomes a JSON null, which fails the array test, so missing and malformed
    // sizes share one message.
    const json& s = j.contains("screen") ? j["screen"] : json();
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
        s[0].get<int64_t>() < 1 || s[1].get<int64_t>() < 1 || s[0].get<int64_t>() > 16384 ||
        s[1].get<int64_t>() > 16384)
        return "\"screen\" must be [width, height] in pixels (1..16384)";
    h.screenWidth = s[0].get<int>();
    h.screenHeight = s[1].get<int>();
    if (!j.contains("quality") || !j["quality"].is_number_integer() || j["quality"].get<int64_t>() < -1 ||
        j["quality"].get<int64_t>() > 2)
        return "\"quality\" must be -1 (none), 0, 1 or 2";
    h.quality = j["quality"].get<int>();
    if (!j.contains("clock") || !j["clock"].is_number_integer())
        return "\"clock\" must be whole microseconds";
    h.clockMicros = j["clock"].get<int64_t>();
    // Optional, because HeaderLine leaves it out when it is empty.
    if (j.contains("banner")) {
        if (!j["banner"].is_string()) return "\"banner\" must be a folder name";
        h.unsavedBanner = j["banner"].get<std::string>();
    }
    if (!j.contains("prefs") || !j["prefs"].is_object()) return "\"prefs\" must be an object of saved values";
    for (const auto& [key, value] : j["prefs"].items()) {
        // The way a number is written decides the saved value's type: 3 comes back as an int32_t,
        // 3.0 as a float. The integer test must come first, since FiniteFloat would take both.
        if (value.is_number_integer()) {
            const int64_t v = value.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return "saved value \"" + CutUtf8(key, 60) + "\" does not fit a 32-bit int";
            h.prefs.emplace_back(key, static_cast<int32_t>(v));
        } else if (const auto f = FiniteFloat(value)) {
            h.prefs.emplace_back(key, *f);
        } else {
            return "saved value \"" + CutUtf8(key, 60) + "\" must be a number";
        }
    }
    return {};
}

// The number is the one this line must carry, so a missing, repeated or swapped frame line is
// caught at once. The frame arrives with the previous stick and tilt already in it, and an absent
// entry leaves them alone.
std::string ReadFrame(const json& j, int number, ReplayFrame& f) {
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int64_t>() != number)
        return "expected {\"frame\": " + std::to_string(number) + ", ...} here";
    // Both ends are allowed: a frame may take 0 seconds, or exactly 1.
    if (!j.contains("dt") || !j["dt"].is_number() || !std::isfinite(j["dt"].get<double>()) ||
        j["dt"].get<double>() < 0 || j["dt"].get<double>() > kMaxFrameTime)
        return "\"dt\" must be the frame's seconds, 0..1";
    f.dt = j["dt"].get<double>();
    if (j.contains("before")) {
        if (!j["before"].is_array()) return "\"before\" must be a list of actions";
        for (size_t i = 0; i < j["before"].size(); ++i) {
            ReplayAction a;
            // Messages count from 1 and grow on the way out: a bad second action in frame 7 reads
            // "frame 7: action 2: pause: expected true or false" after the file's path.
            if (auto problem = ReadAction(j["before"][i], a); !problem.empty())
                return "action " + std::to_string(i + 1) + ": " + problem;
            f.before.push_back(std::move(a));
        }
    }
    if (j.contains("input")) {
        if (!j["input"].is_array()) return "\"input\" must be a list of events";
        for (size_t i = 0; i < j["input"].size(); ++i) {
            RawInputEvent e;
            if (auto problem = ReadEvent(j["input"][i], e); !problem.empty())
                return "input " + std::to_string(i + 1) + ": " + problem;
            f.input.push_back(e);
        }
    }
    if (j.contains("stick")) {
        const json& s = j["stick"];
        // Null and absent differ: null means there is no stick value from this frame on, absent
        // means the last one still holds. Tilt works the same way.
        if (s.is_null()) {
            f.stick.reset();
        } else {
            const auto h = s.is_array() && s.size() == 2 ? FiniteFloat(s[0]) : std::nullopt;
            const auto v = s.is_array() && s.size() == 2 ? FiniteFloat(s[1]) : std::nullopt;
            if (!h || !v || std::abs(*h) > 1 || std::abs(*v) > 1)
                return "\"stick\" must be [horizontal, vertical] in -1..1, or null";
            f.stick = Vector2(*h, *v);
        }
    }
    if (j.contains("tilt")) {
        if (j["tilt"].is_null()) {
            f.tilt.reset();
        } else {
            const auto t = FiniteFloat(j["tilt"]);
            if (!t || std::abs(*t) > 1) return "\"tilt\" must be -1..1, or null";
            f.tilt = *t;
        }
    }
    // Refusing unknown names keeps a misspelt entry, say "inputs", from being dropped in silence
    // and the replay from running without it. An entry added to FrameLine must be added here too.
    for (const auto& [key, value] : j.items()) {
        if (key != "frame" && key != "dt" && key != "before" && key != "input" && key != "stick" &&
            key != "tilt")
            return "unknown entry \"" + CutUtf8(key, 40) + "\"";
    }
    return {};
}

}  // namespace

json ReplayFile::HeaderLine(const ReplayHeader& h) {
    json prefs = json::object();
    for (const auto& [key, value] : h.prefs) {
        // Keeping the stored type matters: the number goes out as an integer or a floating-point
        // one, and ReadHeader picks the type from that.
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            prefs[key] = *i;
        } else {
            prefs[key] = std::get<float>(value);
        }
    }
    // A braced list of pairs that each begin with a string becomes a JSON object; the two plain
    // numbers of the screen size become an array.
    json line = {{kMagic, kVersion},
                 {"source", h.source},
                 {"scene", h.scene},
                 {"seed", h.seed},
                 {"screen", {h.screenWidth, h.screenHeight}},
                 {"quality", h.quality},
                 {"clock", h.clockMicros},
                 {"prefs", prefs}};
    if (!h.unsavedBanner.empty()) line["banner"] = h.unsavedBanner;
    return line;
}

json ReplayFile::FrameLine(int number, const ReplayFrame& f, const ReplayFrame* previous) {
    json line = {{"frame", number}, {"dt", f.dt}};
    if (!f.before.empty()) {
        json before = json::array();
        for (const auto& a : f.before) {
            switch (a.kind) {
                case ReplayAction::Kind::ScreenSize:
                    // The double braces make an object with one key, as ReadAction demands; a
                    // single pair would become an array.
                    before.push_back({{"screen", {a.width, a.height}}});
                    break;
                case ReplayAction::Kind::Pause:
                    before.push_back({{"pause", a.paused}});
                    break;
                case ReplayAction::Kind::Command:
                    before.push_back({{"command", a.command}});
                    break;
            }
        }
        line["before"] = std::move(before);
    }
    if (!f.input.empty()) {
        json input = json::array();
        for (const auto& e : f.input) input.push_back(EventJson(e));
        line["input"] = std::move(input);
    }
    // Compared in place: copies of the optionals trip a false "maybe uninitialized" in release builds.
    const bool stickChanged = previous ? f.stick != previous->stick : f.stick.has_value();
    const bool tiltChanged = previous ? f.tilt != previous->tilt : f.tilt.has_value();
    // A default-constructed json is null, which records that the value went away.
    if (stickChanged) line["stick"] = f.stick ? json::array({f.stick->x, f.stick->y}) : json();
    if (tiltChanged) line["tilt"] = f.tilt ? json(*f.tilt) : json();
    return line;
}

// The count must equal the number of frame lines written and the check must be an object, or Load
// refuses the file.
json ReplayFile::EndLine(int frames, const json& check) {
    return {{"end", frames}, {"check", check}};
}

// The output is cleared first and filled only after the whole file has passed, so a failed load
// leaves it empty and never partly read. The error is set on failure only.
bool ReplayFile::Load(const std::string& path, ReplayRecording& out, std::string& error) {
    out = {};
    // Binary mode passes the bytes through without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the replay " + path + " cannot be read";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    ReplayRecording r;
    size_t start = 0;
    int line = 0;
    bool ended = false;
    // Returns false so that a caller can set the message and leave in one statement.
    const auto fail = [&](const std::string& message) {
        error = "the replay " + path + ": " + message;
        return false;
    };
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const bool complete = end != std::string::npos;
        // A view into the text, which outlives the loop, so lines are not copied.
        const std::string_view content(text.data() + start, (complete ? end : text.size()) - start);
        start = complete ? end + 1 : text.size();
        ++line;
        // The number this line must have if it is a frame. At the end check it is one past the
        // last: after 3 frames it is 4, and the check must say 3.
        const int frame = static_cast<int>(r.frames.size()) + 1;
        const std::string where = line == 1 ? std::string("the header") : "frame " + std::to_string(frame);
        // Every line, the last included, must end in a newline. This is tested before parsing
        // because a line that lost only its newline would still be valid JSON and pass for
        // complete.
        if (!complete)
            return fail("cut off in " + (ended ? std::string("the end check") : where) + " (line " +
                        std::to_string(line) + " has no end)");
        // Nothing may come after the end check, not even a blank line.
        if (ended) return fail("line " + std::to_string(line) + " follows the end check");
        json j;
        std::string problem;
        if (!ParseJson(content, kMaxLineDepth, j, problem) || !j.is_object())
            return fail(where + " (line " + std::to_string(line) + ") is not a JSON object" +
                        (problem.empty() ? "" : ": " + problem));
        if (line == 1) {
            if (!j.contains(kMagic))
                return fail("this is no replay (its first line has no \"gridlock-replay\")");
            // Only the exact version is read. It is tested before the other header entries, so a
            // recording in another format is reported by its version and not by some entry it
            // lacks.
            if (!j[kMagic].is_number_integer() || j[kMagic].get<int64_t>() != kVersion)
                return fail("version " + DumpJson(j[kMagic]) + " is not one this game reads (it reads " +
                            std::to_string(kVersion) + ")");
            if (auto bad = ReadHeader(j, r.header); !bad.empty()) return fail("the header: " + bad);
            continue;
        }
        // Tested before ReadFrame, which would refuse the line for having no frame number.
        if (j.contains("end")) {
            if (!j["end"].is_number_integer() || j["end"].get<int64_t>() != frame - 1)
                return fail("the end check counts " + DumpJson(j["end"]) + " frames, the file holds " +
                            std::to_string(frame - 1));
            if (!j.contains("check") || !j["check"].is_object())
                return fail("the end check has no \"check\" object");
            r.check = j["check"];
            ended = true;
            continue;
        }
        // Stick and tilt carry over from the frame before unless the line changes them.
        ReplayFrame f;
        if (!r.frames.empty()) {
            f.stick = r.frames.back().stick;
            f.tilt = r.frames.back().tilt;
        }
        if (auto bad = ReadFrame(j, frame, f); !bad.empty()) return fail(where + ": " + bad);
        r.frames.push_back(std::move(f));
    }
    // A file of no bytes never enters the loop, and without this would load as a recording with a
    // default header.
    if (line == 0) return fail("the file is empty");
    out = std::move(r);
    return true;
}

}  // namespace platform
