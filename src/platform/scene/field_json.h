#pragma once

#include "platform/scene/field_type.h"
#include "platform/scene/load_errors.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Component;
class GameObject;

// A reference in content ("#id", "#id/child/path", "#id:TypeName") waiting for every object to exist.
struct PendingReference {
    void* field;
    const FieldType* type;
    std::string text;
    std::string file;
    std::string jsonPath;
};

// What reading a field needs besides the value: where it came from and where to put what it cannot do yet.
struct FieldReadContext {
    std::string contentDir;
    std::string file;
    LoadErrors* errors;
    std::vector<PendingReference>* references;  // nullptr: references are refused (settings records)
    // Resolves references at once instead (the scenario runner's set); may be empty.
    std::function<bool(const PendingReference&)> resolveNow;
};

// Reads `value` into the field at `field` of `type`. Problems are added to the context's errors with
// `jsonPath`; the field keeps its value then.
void ReadField(const nlohmann::json& value, void* field, const FieldType& type, FieldReadContext& ctx,
               const std::string& jsonPath);
// Reads the described fields of `target` (a component or a described struct) from a JSON object. Keys in
// `ignored` belong to the caller; any other key that is not a described field is an error.
void ReadDescribedFields(const nlohmann::json& object, const std::function<void(Fields&)>& describe,
                         FieldReadContext& ctx, const std::string& jsonPath,
                         const std::vector<std::string>& ignored);

// The field's value as JSON (references as "#Root/Child" paths, assets as "kind:Name").
nlohmann::json WriteField(const void* field, const FieldType& type);
// Every described field of a component or struct.
nlohmann::json WriteDescribedFields(const std::function<void(Fields&)>& describe);

// Finds one described field by name ("moveSpeed"; nested struct fields as "stats.health").
struct FieldHandle {
    void* field = nullptr;
    const FieldType* type = nullptr;
    explicit operator bool() const { return field != nullptr; }
};
FieldHandle FindDescribedField(const std::function<void(Fields&)>& describe, const std::string& name);

// UTF-8 <-> UTF-16 for text fields.
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);

}  // namespace platform
