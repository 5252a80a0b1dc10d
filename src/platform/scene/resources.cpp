#include "platform/scene/resources.h"

#include "platform/scene/content_paths.h"
#include "platform/scene/engine.h"
#include "platform/scene/field_json.h"

#include <nlohmann/json.hpp>

namespace platform {

bool Resources::LoadInto(const std::string& path, const std::function<void(Fields&)>& describe) {
    LoadErrors errors;
    const std::string contentDir = Engine::Current().config().contentDir;
    const std::string file = contentDir + "/resources/" + path + ".json";
    std::string text;
    if (!IsSafeContentName(path, true)) {
        errors.AddRaw("\"" + path + "\" is not a resource path");
    } else if (!ReadTextFile(file, text)) {
        errors.AddRaw("no resource \"" + path + "\" (" + file + " cannot be read)");
    } else {
        try {
            const nlohmann::json doc = nlohmann::json::parse(text);
            if (!doc.is_object()) {
                errors.Add(file, "", "expected an object of settings");
            } else {
                FieldReadContext ctx{contentDir, file, &errors, nullptr, {}};
                ReadDescribedFields(doc, describe, ctx, "", {});
            }
        } catch (const nlohmann::json::parse_error& e) {
            // Only where, never the parser's excerpt: a damaged record must not echo what it holds (the
            // services' record carries an account key).
            errors.AddRaw(file + ": not JSON: syntax error near byte " + std::to_string(e.byte));
        }
    }
    errors.Report();
    return errors.empty();
}

}  // namespace platform
