#include "platform/scene/template.h"

#include "platform/log/log.h"
#include "platform/scene/asset_database.h"
#include "platform/scene/content_paths.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/json_document.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/template_prototypes.h"

#include <nlohmann/json.hpp>

#include <set>

namespace platform {
namespace {

std::shared_ptr<const void> LoadTemplateAsset(const std::string& contentDir, const std::string& name,
                                              std::vector<std::string>& errors) {
    if (!IsSafeContentName(name, true)) {
        errors.push_back("\"" + name + "\" is not a template name");
        return nullptr;
    }
    const std::string file = contentDir + "/templates/" + name + ".json";
    std::string text;
    if (!ReadTextFile(file, text)) {
        errors.push_back("no template \"" + name + "\" (" + file + " cannot be read)");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = file;
    nlohmann::json doc;
    std::string problem;
    if (!ParseJson(text, kMaxContentJsonDepth, doc, problem)) {
        errors.push_back(file + ": not JSON: " + problem);
        return nullptr;
    }
    t->root = std::make_shared<const nlohmann::json>(std::move(doc));
    // A trial build checks every field and reference now, so copies made during play cannot fail. A template
    // met again while it is being checked contains itself.
    static std::set<std::string> beingChecked;
    const std::string key = contentDir + "|" + name;
    if (!beingChecked.insert(key).second) {
        errors.push_back(file + ": the template contains itself (templates nest too deep)");
        return nullptr;
    }
    LoadErrors problems;
    SceneBuilder trial(contentDir, problems);
    try {
        trial.BuildTemplate(*t);
    } catch (const nlohmann::json::exception& e) {
        problems.AddRaw(file + ": " + e.what());
    }
    beingChecked.erase(key);
    t->objectCount = trial.objectsBuilt();
    t->heaviestChain = {name};
    t->heaviestChain.insert(t->heaviestChain.end(), trial.heaviestChain().begin(),
                            trial.heaviestChain().end());
    if (!problems.empty()) {
        errors.insert(errors.end(), problems.messages().begin(), problems.messages().end());
        return nullptr;
    }
    return t;
}

}  // namespace

GRIDLOCK_REGISTER_ASSET_KIND("template", &LoadTemplateAsset)

namespace {

// A detached copy, or nullptr (reported) when there is nothing to copy: cloned from the engine's prototype
// of a small template, built from the content of a large one.
std::unique_ptr<GameObject> BuildCopy(const AssetRef<Template>& original) {
    return Engine::Current().Service<TemplatePrototypes>().Copy(original);
}

}  // namespace

GameObject* Instantiate(const AssetRef<Template>& original, const Vector3& position,
                        const Quaternion& rotation, GameObject* parent) {
    std::unique_ptr<GameObject> copy = BuildCopy(original);
    if (!copy) return nullptr;
    // The pose is set before attaching so Awake already sees it.
    if (parent) {
        copy->transform().SetLocalPosition(parent->transform().InverseTransformPoint(position));
        copy->transform().SetLocalRotation(glm::inverse(parent->transform().rotation()) * rotation);
        return &parent->AddChild(std::move(copy));
    }
    copy->transform().SetLocalPosition(position);
    copy->transform().SetLocalRotation(rotation);
    return &Engine::Current().AddRoot(std::move(copy));
}

GameObject* Instantiate(const AssetRef<Template>& original, GameObject* parent) {
    std::unique_ptr<GameObject> copy = BuildCopy(original);
    if (!copy) return nullptr;
    // Without a pose the template's own local pose stays (relative to the parent when there is one).
    return parent ? &parent->AddChild(std::move(copy)) : &Engine::Current().AddRoot(std::move(copy));
}

AssetRef<Template> LoadTemplate(const std::string& name) {
    std::vector<std::string> errors;
    auto t =
        AssetDatabase::Get().Load<Template>(Engine::Current().config().contentDir, "template", name, errors);
    for (const std::string& e : errors) Log::Error("{}", e);
    return t ? AssetRef<Template>(t, name) : AssetRef<Template>();
}

}  // namespace platform
