/*
 * Each reader looks up one key, checks its type and returns the value, or reports through Error
 * and returns an empty result or the caller's fallback, so reading goes on after a mistake.
 * Callers build the path with Join and Index as they descend. On a value that is not an object a
 * lookup finds nothing, so a required field is reported as missing there; ExpectObject gives the
 * clearer message when called first.
 */
#include "platform/anim/json_checker.h"
#include "platform/scene/json_number.h"

namespace platform {

// `errors_` belongs to the caller and may already hold messages from elsewhere, so `count_` keeps
// the number reported through this checker alone.
void JsonChecker::Error(const std::string& path, const std::string& message) {
    ++count_;
    errors_.push_back(file_ + ": " + (path.empty() ? "(top level)" : path) + ": " + message);
}

// Join("bones[2]", "name") gives "bones[2].name"; the empty path is the top level and gets no
// leading dot.
std::string JsonChecker::Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonChecker::Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void JsonChecker::AllowOnly(const Json& object, const std::string& path,
                            std::initializer_list<std::string_view> keys) {
    // Another type passes without a message here, since reporting it is ExpectObject's part.
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == it.key();
        if (!known) Error(Join(path, it.key()), "unknown field");
    }
}

bool JsonChecker::ExpectObject(const Json& value, const std::string& path) {
    if (value.is_object()) return true;
    Error(path, std::string("expected an object, found ") + value.type_name());
    return false;
}

const JsonChecker::Json* JsonChecker::RequireArray(const Json& object, const std::string& path,
                                                   const char* key) {
    auto it = object.find(key);
    if (it == object.end()) {
        Error(Join(path, key), "missing field (expected an array)");
        return nullptr;
    }
    if (!it->is_array()) {
        Error(Join(path, key), std::string("expected an array, found ") + it->type_name());
        return nullptr;
    }
    // Points into the caller's document, so it holds only while that document lives and is not
    // changed.
    return &*it;
}

const JsonChecker::Json* JsonChecker::OptionalArray(const Json& object, const std::string& path,
                                                    const char* key) {
    if (!object.contains(key)) return nullptr;
    // The key is present by now, so only a wrong type can be reported; an explicit null counts as
    // present and is an error.
    return RequireArray(object, path, key);
}

std::optional<std::string> JsonChecker::RequireString(const Json& object, const std::string& path,
                                                      const char* key) {
    auto it = object.find(key);
    if (it == object.end()) {
        Error(Join(path, key), "missing field (expected a string)");
        return std::nullopt;
    }
    // The type test must come first, because get_ref throws on a value that is not a string.
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        Error(Join(path, key), std::string("expected a non-empty string, found ") + it->dump());
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<float> JsonChecker::RequireNumber(const Json& object, const std::string& path,
                                                const char* key) {
    auto it = object.find(key);
    if (it == object.end()) {
        Error(Join(path, key), "missing field (expected a number)");
        return std::nullopt;
    }
    if (!it->is_number()) {
        Error(Join(path, key), std::string("expected a number, found ") + it->dump());
        return std::nullopt;
    }
    const std::optional<float> value = JsonFloat(*it);
    if (!value) Error(Join(path, key), "the number " + it->dump() + " is too large for a float");
    return value;
}

float JsonChecker::OptionalNumber(const Json& object, const std::string& path, const char* key,
                                  float fallback) {
    if (!object.contains(key)) return fallback;
    // A present but unusable number is reported and still gives the fallback, so the caller gets a
    // value either way.
    return RequireNumber(object, path, key).value_or(fallback);
}

bool JsonChecker::OptionalBool(const Json& object, const std::string& path, const char* key, bool fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) {
        Error(Join(path, key), std::string("expected true or false, found ") + it->dump());
        return fallback;
    }
    return it->get<bool>();
}

}  // namespace platform
