/*
 * Moves values between JSON and typed C++ fields, led by a FieldType that says what lies behind a
 * void pointer. ReadDescribedFields and WriteDescribedFields run a target's describe callback with
 * a FieldVisitor, which passes each field to ReadField or WriteField; structs and lists recurse
 * through the same functions. Reading reports problems to the error list in the shared
 * FieldReadContext, with a JSON path, and goes on with the next field. Scene references are handed
 * to the context, to be resolved at once or after the objects exist. FindDescribedField uses the
 * same visitor to reach a single field by name.
 */
#include "platform/scene/field_json.h"

#include "platform/math/rotation.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/json_number.h"
#include "platform/scene/layer_names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

using nlohmann::json;

namespace {

// Only records the problem and returns normally, so the caller has to leave by itself without
// assigning the field. ctx.errors must not be null.
void Fail(FieldReadContext& ctx, const std::string& path, const std::string& what) {
    ctx.errors->Add(ctx.file, path, what);
}

// Checks the whole array's shape before converting, but out may be partly filled on failure: for
// [1, 1e60, 2] out[0] is already 1 when the second number is refused at path + "/1". Callers
// therefore read into a local array and assign the field only when this returns true.
bool ReadFloats(const json& v, float* out, size_t n, FieldReadContext& ctx, const std::string& path,
                const char* what) {
    if (!v.is_array() || v.size() != n ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); })) {
        Fail(ctx, path, std::string("expected ") + what);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const std::optional<float> f = JsonFloat(v[i]);
        if (!f) {
            Fail(ctx, path + "/" + std::to_string(i), "the number is too large for a float");
            return false;
        }
        out[i] = *f;
    }
    return true;
}

// Gives -1 for a character that is not a hex digit, so callers must test the sign before using the
// result; 'b' and 'B' both give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const json& v, Color& c, FieldReadContext& ctx, const std::string& path) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 because the seven-character form has only three digit pairs and
            // never reaches ch[3].
            float ch[4] = {1, 1, 1, 1};
            bool ok = true;
            // Pair i sits at characters 1 + 2i and 2 + 2i, after the '#'. "#ff8000" runs for i =
            // 0, 1, 2 and gives 255/255 = 1, 128/255 = about 0.5, and 0; a nine-character string
            // adds i = 3 for alpha.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                ok = ok && hi >= 0 && lo >= 0;
                // With a bad digit hi or lo is -1 and this channel is meaningless, so the colour
                // is assigned only if ok held for every pair.
                ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                c = {ch[0], ch[1], ch[2], ch[3]};
                return true;
            }
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
               std::all_of(v.begin(), v.end(), [](const json& e) { return JsonFloat(e).has_value(); })) {
        c = {*JsonFloat(v[0]), *JsonFloat(v[1]), *JsonFloat(v[2]), v.size() == 4 ? *JsonFloat(v[3]) : 1.0f};
        return true;
    }
    Fail(ctx, path, "expected a colour: [r, g, b], [r, g, b, a] (0..1) or \"#rrggbb\"");
    return false;
}

void ReadLayerMask(const json& v, LayerMask& mask, FieldReadContext& ctx, const std::string& path) {
    if (v.is_number_integer()) {
        // A plain number is the mask itself, not a layer index: 5 selects layers 0 and 2. A
        // negative number or one above 32 bits falls through to the general error at the end.
        if (const auto bits = JsonWholeNumber(v, 0, 0xffffffffLL)) {
            mask.value = static_cast<uint32_t>(*bits);
            return;
        }
    }
    if (v.is_array()) {
        // Bits are gathered here first, so one bad name leaves the mask as it was. An empty list
        // gives 0, and a repeated name changes nothing because the bits are ORed.
        uint32_t bits = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            // An entry that is not a string gets -1 too, so it shares the error for an unknown
            // name. The shift below needs an index under 32.
            const int index =
                v[i].is_string() ? LayerIndexByName(ctx.contentDir, v[i].get<std::string>()) : -1;
            if (index < 0) {
                Fail(ctx, path + "/" + std::to_string(i), "expected a layer name from layers.json");
                return;
            }
            bits |= 1u << index;
        }
        mask.value = bits;
        return;
    }
    Fail(ctx, path, "expected a layer mask: a number or a list of layer names");
}

void ReadEnum(const json& v, void* field, const FieldType& type, FieldReadContext& ctx,
              const std::string& path) {
    // A string is matched exactly, case included, and its position in enumNames becomes the value.
    // An unknown name drops out of the loop to the error at the end, as does a string for an enum
    // that has no names.
    if (v.is_string() && type.enumCount > 0) {
        const std::string s = v.get<std::string>();
        for (size_t i = 0; i < type.enumCount; ++i) {
            if (type.enumNames[i] == s) {
                type.enumSet(field, static_cast<int>(i));
                return;
            }
        }
    } else if (v.is_number_integer()) {
        // Without names the full int range is accepted. With names only their positions are: three
        // names allow 0 to 2, so 3 is refused.
        const int64_t last = type.enumCount == 0 ? std::numeric_limits<int32_t>::max()
                                                 : static_cast<int64_t>(type.enumCount) - 1;
        const int64_t first = type.enumCount == 0 ? std::numeric_limits<int32_t>::min() : 0;
        if (const auto n = JsonWholeNumber(v, first, last)) {
            type.enumSet(field, static_cast<int>(*n));
            return;
        }
    }
    std::string names;
    for (size_t i = 0; i < type.enumCount; ++i) names += (i ? ", " : "") + std::string(type.enumNames[i]);
    Fail(ctx, path, type.enumCount ? "expected one of: " + names : "expected a number");
}

void ReadAsset(const json& v, void* field, const FieldType& type, FieldReadContext& ctx,
               const std::string& path) {
    // Null is a valid value that clears the reference, unlike an asset that fails to load, which
    // is an error and leaves the field alone.
    if (v.is_null()) {
        type.assetAssign(field, nullptr, "");
        return;
    }
    const std::string kind = type.assetKind;
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    // For a kind "mesh", "mesh:Crate" passes and leaves the name "Crate", while a different kind
    // before the colon is refused before the database is asked.
    if (!v.is_string() || v.get<std::string>().rfind(kind + ":", 0) != 0) {
        Fail(ctx, path, "expected \"" + kind + ":Name\"");
        return;
    }
    const std::string text = v.get<std::string>();
    const std::string name = text.substr(kind.size() + 1);
    std::vector<std::string> problems;
    auto asset = AssetDatabase::Get().Load(ctx.contentDir, kind, name, problems);
    if (!asset) {
        // A failed load may give no reason; without this entry the loop below would report nothing
        // and the field would silently keep its old value.
        if (problems.empty()) problems.push_back("not found");
        for (const std::string& p : problems) Fail(ctx, path, "asset \"" + text + "\": " + p);
        return;
    }
    type.assetAssign(field, std::move(asset), name);
}

}  // namespace

// The casts below are unchecked: field must point to an object of exactly the C++ type that type
// was built for. A new FieldKind needs a case here and in WriteField, since an unhandled kind does
// nothing here and writes null there.
void ReadField(const json& v, void* field, const FieldType& type, FieldReadContext& ctx,
               const std::string& path) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (v.is_boolean())
                *static_cast<bool*>(field) = v.get<bool>();
            else
                Fail(ctx, path, "expected true or false");
            return;
        case FieldKind::Int:
            // The JSON library keeps 3.0 as a floating value, so is_number_integer refuses it even
            // though it is whole. The range check comes before the cast, so a number beyond 32
            // bits is an error and does not wrap.
            if (const auto n = v.is_number_integer() ? JsonWholeNumber(v, std::numeric_limits<int32_t>::min(),
                                                                       std::numeric_limits<int32_t>::max())
                                                     : std::nullopt)
                *static_cast<int*>(field) = static_cast<int>(*n);
            else
                Fail(ctx, path, "expected a whole number within 32 bits");
            return;
        case FieldKind::Float:
            if (const auto f = JsonFloat(v))
                *static_cast<float*>(field) = *f;
            else
                Fail(ctx, path, v.is_number() ? "the number is too large for a float" : "expected a number");
            return;
        case FieldKind::Double:
            if (v.is_number())
                *static_cast<double*>(field) = v.get<double>();
            else
                Fail(ctx, path, "expected a number");
            return;
        case FieldKind::String:
            if (v.is_string())
                *static_cast<std::string*>(field) = v.get<std::string>();
            else
                Fail(ctx, path, "expected a string");
            return;
        case FieldKind::U16String:
            if (v.is_string())
                *static_cast<std::u16string*>(field) = Utf8ToUtf16(v.get<std::string>());
            else
                Fail(ctx, path, "expected a string");
            return;
        case FieldKind::Vector2: {
            float f[2];
            if (ReadFloats(v, f, 2, ctx, path, "[x, y]")) *static_cast<Vector2*>(field) = {f[0], f[1]};
            return;
        }
        case FieldKind::Vector3: {
            float f[3];
            if (ReadFloats(v, f, 3, ctx, path, "[x, y, z]"))
                *static_cast<Vector3*>(field) = {f[0], f[1], f[2]};
            return;
        }
        case FieldKind::Vector4: {
            float f[4];
            if (ReadFloats(v, f, 4, ctx, path, "[x, y, z, w]"))
                *static_cast<Vector4*>(field) = {f[0], f[1], f[2], f[3]};
            return;
        }
        // Content holds three Euler angles while the field holds a quaternion. Writing converts
        // back, so the angles that come out may differ from those read and still mean the same
        // rotation.
        case FieldKind::Quaternion: {
            float f[3];
            if (ReadFloats(v, f, 3, ctx, path, "Euler degrees [x, y, z]"))
                *static_cast<Quaternion*>(field) = QuaternionFromEuler({f[0], f[1], f[2]});
            return;
        }
        case FieldKind::Color:
            ReadColor(v, *static_cast<Color*>(field), ctx, path);
            return;
        case FieldKind::LayerMask:
            ReadLayerMask(v, *static_cast<LayerMask*>(field), ctx, path);
            return;
        case FieldKind::Enum:
            ReadEnum(v, field, type, ctx, path);
            return;
        case FieldKind::List:
            if (!v.is_array()) {
                Fail(ctx, path, "expected a list");
                return;
            }
            // The list takes its final size once, before any element is read. Pending references
            // keep the address of their element, and resizing during or after the loop could move
            // the elements and leave those addresses dangling.
            type.listResize(field, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                ReadField(v[i], type.listAt(field, i), *type.element, ctx, path + "/" + std::to_string(i));
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (v.is_null()) {
                if (type.kind == FieldKind::ObjectRef)
                    *static_cast<Ref<GameObject>*>(field) = nullptr;
                else
                    type.refAssign(field, nullptr);
                return;
            }
            if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '#') {
                Fail(ctx, path, "expected a reference \"#id\", \"#id/child/path\" or \"#id:TypeName\"");
                return;
            }
            // resolveNow wins when both it and references are set. The queued entry holds raw
            // pointers to the field and its type, so the object owning the field must stay where
            // it is until the reference has been resolved.
            if (ctx.resolveNow) {
                ctx.resolveNow({field, &type, v.get<std::string>(), ctx.file, path});
            } else if (ctx.references) {
                ctx.references->push_back({field, &type, v.get<std::string>(), ctx.file, path});
            } else {
                Fail(ctx, path, "references to scene objects are not allowed here");
            }
            return;
        case FieldKind::Asset:
            ReadAsset(v, field, type, ctx, path);
            return;
        case FieldKind::Struct:
            if (!v.is_object()) {
                Fail(ctx, path, "expected an object");
                return;
            }
            // The ignored list is empty because a nested struct has no caller with keys of its
            // own; every key in it must be a described field.
            ReadDescribedFields(v, [&](Fields& f) { type.describe(field, f); }, ctx, path, {});
            return;
    }
}

namespace {

// Visits a description and hands each field to a callback.
class FieldVisitor final : public Fields {
  public:
    explicit FieldVisitor(std::function<void(const char*, void*, const FieldType&)> onField)
        : onField_(std::move(onField)) {}

  protected:
    void Field(const char* name, void* value, const FieldType& type) override { onField_(name, value, type); }
    // Operations hold no value to read or write, so a description that lists them can be visited
    // here without effect.
    void Operation(const char*, const void*, size_t, OpInvoker) override {}

  private:
    std::function<void(const char*, void*, const FieldType&)> onField_;
};

}  // namespace

// The value must be a JSON object, or be empty or null, because it.key() throws for array
// elements. ReadField checks this before it descends into a struct.
void ReadDescribedFields(const json& object, const std::function<void(Fields&)>& describe,
                         FieldReadContext& ctx, const std::string& path,
                         const std::vector<std::string>& ignored) {
    std::vector<std::string> known;
    FieldVisitor visitor([&](const char* name, void* value, const FieldType& type) {
        // The name is noted even when the JSON lacks the key. A missing key is no error: the field
        // just keeps the value it had, so defaults set in C++ survive.
        known.emplace_back(name);
        auto it = object.find(name);
        if (it != object.end()) ReadField(*it, value, type, ctx, path + "/" + name);
    });
    describe(visitor);
    // This pass has to follow describe, which fills known; run earlier, it would report every key.
    // It catches misspellings: "speeed" inside "/stats" is reported at "/stats/speeed".
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
        Fail(ctx, path + "/" + key, "unknown field \"" + key + "\"");
    }
}

// Produces the shapes ReadField accepts, choosing one where several are allowed: a colour becomes
// four numbers, never "#rrggbb", and a layer mask becomes its bits, never names.
json WriteField(const void* field, const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(field);
        case FieldKind::Int:
            return *static_cast<const int*>(field);
        case FieldKind::Float:
            return *static_cast<const float*>(field);
        case FieldKind::Double:
            return *static_cast<const double*>(field);
        case FieldKind::String:
            return *static_cast<const std::string*>(field);
        case FieldKind::U16String:
            return Utf16ToUtf8(*static_cast<const std::u16string*>(field));
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(field);
            return json::array({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(field);
            return json::array({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            const auto& v = *static_cast<const Vector4*>(field);
            return json::array({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion: {
            const Vector3 e = EulerFromQuaternion(*static_cast<const Quaternion*>(field));
            return json::array({e.x, e.y, e.z});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(field);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::LayerMask:
            return static_cast<const LayerMask*>(field)->value;
        case FieldKind::Enum: {
            const int v = type.enumGet(field);
            // The sign is tested before the cast to size_t, which would turn a negative value into
            // a huge one. A value without a name is written as its number.
            if (v >= 0 && static_cast<size_t>(v) < type.enumCount) return std::string(type.enumNames[v]);
            return v;
        }
        case FieldKind::List: {
            json out = json::array();
            // listAt takes a mutable pointer because reading into a list uses it too; here the
            // elements are only read.
            void* list = const_cast<void*>(field);
            for (size_t i = 0; i < type.listSize(field); ++i)
                out.push_back(WriteField(type.listAt(list, i), *type.element));
            return out;
        }
        case FieldKind::ObjectRef: {
            // An empty reference is written as null, which ReadField takes as clearing the field.
            const GameObject* o = static_cast<const Ref<GameObject>*>(field)->get();
            return o ? json("#" + o->Path()) : json(nullptr);
        }
        case FieldKind::ComponentRef: {
            const Component* c = type.refGet(field);
            return c ? json("#" + c->gameObject().Path() + ":" + std::string(c->TypeName())) : json(nullptr);
        }
        case FieldKind::Asset: {
            const std::string* name = type.assetName(field);
            return name && !name->empty() ? json(std::string(type.assetKind) + ":" + *name) : json(nullptr);
        }
        case FieldKind::Struct:
            // The one describe function serves both directions and so wants a mutable pointer. The
            // visitor behind this call only reads through it.
            return WriteDescribedFields([&](Fields& f) { type.describe(const_cast<void*>(field), f); });
    }
    return nullptr;
}

// Starting from an object, not null, makes a target without fields come out as {}. The JSON
// library sorts keys by name, so the order of the description is lost, and a name described twice
// keeps its last value.
json WriteDescribedFields(const std::function<void(Fields&)>& describe) {
    json out = json::object();
    FieldVisitor visitor(
        [&](const char* name, void* value, const FieldType& type) { out[name] = WriteField(value, type); });
    describe(visitor);
    return out;
}

// Resolves one name segment per call. "stats.health" splits into head "stats" and the rest
// "health", which is looked up inside the struct found; without a dot, substr(0, npos) takes the
// whole name. The handle points into the described target and is valid only as long as that target
// stays in place.
FieldHandle FindDescribedField(const std::function<void(Fields&)>& describe, const std::string& name) {
    const size_t dot = name.find('.');
    const std::string head = name.substr(0, dot);
    FieldHandle found;
    FieldVisitor visitor([&](const char* fieldName, void* value, const FieldType& type) {
        // Testing !found makes the first match win if a name is described twice.
        if (!found && head == fieldName) found = {value, &type};
    });
    describe(visitor);
    if (!found || dot == std::string::npos) return found;
    // A dotted name can pass only through structs; a list or reference before the dot gives an
    // empty handle.
    if (found.type->kind != FieldKind::Struct) return {};
    const FieldType& structType = *found.type;
    void* structField = found.field;
    return FindDescribedField([&](Fields& f) { structType.describe(structField, f); }, name.substr(dot + 1));
}

// The lead byte gives the sequence length and its top bits, then each following byte adds six
// more. For the bytes c3 a9, c & 0x1f is 3, and (3 << 6) | 0x29 is 0xe9, the letter é.
std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    // The byte count is enough room: a sequence of one to three bytes gives one unit, and one of
    // four gives at most two.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1f;
            len = 2;
        } else if ((c >> 4) == 0xe) {
            cp = c & 0x0f;
            len = 3;
        } else if ((c >> 3) == 0x1e) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A byte that cannot start a sequence becomes one replacement character, and reading
            // resumes at the very next byte.
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the string gives a single replacement character and
        // ends the conversion, which also keeps s[i + k] within bounds.
        if (i + len > s.size()) {
            out.push_back(0xfffd);
            break;
        }
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        i += len;
        // Code points above 0xffff need a surrogate pair. For 0x1f600 the remainder is 0xf600,
        // whose upper ten bits 0x3d give 0xd83d and lower ten bits 0x200 give 0xde00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        // A high surrogate counts only with a low one right after it, and the extra ++i skips that
        // second unit. The pair d83d de00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600.
        if (cp >= 0xd800 && cp < 0xdc00 && i + 1 < s.size() && s[i + 1] >= 0xdc00 && s[i + 1] < 0xe000) {
            cp = 0x10000 + ((cp - 0xd800) << 10) + (s[i + 1] - 0xdc00);
            ++i;
        } else if (cp >= 0xd800 && cp < 0xe000) {
            cp = 0xfffd;  // a lone surrogate
        }
        // The size of the code point sets the byte count, from one to four, with six bits in each
        // byte after the first. 0x20ac takes three: 0xe0 | 2, 0x80 | 2 and 0x80 | 0x2c, that is e2
        // 82 ac.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
        }
    }
    return out;
}

}  // namespace platform
