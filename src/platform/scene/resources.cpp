/*
 * Fills a settings record from one JSON file under the content directory. The path is checked, the
 * text read and parsed, and the object handed to the caller's describe function, each stage
 * running only if the one before it succeeded. Problems from these stages gather in one error
 * list, which decides the result.
 */
#include "platform/scene/resources.h"

#include "platform/scene/content_paths.h"
#include "platform/scene/engine.h"
#include "platform/scene/field_json.h"
#include "platform/scene/json_document.h"

#include <nlohmann/json.hpp>

namespace platform {

bool Resources::LoadInto(const std::string& path, const std::function<void(Fields&)>& describe) {
    LoadErrors errors;
    const std::string contentDir = Engine::Current().config().contentDir;
    // Only builds the string; the path check below still comes before the read. A path of "a/b"
    // gives contentDir/resources/a/b.json.
    const std::string file = contentDir + "/resources/" + path + ".json";
    std::string text;
    if (!IsSafeContentName(path, true)) {
        errors.AddRaw("\"" + path + "\" is not a resource path");
    } else if (!ReadTextFile(file, text)) {
        errors.AddRaw("no resource \"" + path + "\" (" + file + " cannot be read)");
    } else {
        nlohmann::json doc;
        std::string problem;
        if (!ParseJson(text, kMaxContentJsonDepth, doc, problem)) {
            // Where, never the parser's excerpt of what it last read: a damaged record must not echo what it
            // holds (the services' record carries an account key).
            if (const size_t excerpt = problem.find("; last read"); excerpt != std::string::npos)
                problem.erase(excerpt);
            errors.AddRaw(file + ": not JSON: " + problem);
        } else if (!doc.is_object()) {
            errors.Add(file, "", "expected an object of settings");
        } else {
            // No reference list is passed, since a settings record has no object tree whose ids
            // could be resolved.
            FieldReadContext ctx{contentDir, file, &errors, nullptr, {}};
            try {
                ReadDescribedFields(doc, describe, ctx, "", {});
            } catch (const nlohmann::json::exception& e) {
                errors.AddRaw(file + ": " + e.what());
            }
        }
    }
    errors.Report();
    // The record may be partly filled when this is false, so the caller must drop it.
    return errors.empty();
}

}  // namespace platform
