#pragma once

#include "platform/scene/field_json.h"
#include "platform/scene/load_errors.h"
#include "platform/scene/ref.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class GameObject;
struct Template;

// Builds detached object trees from scene and template JSON. Nothing is attached and no hook runs here, so a
// document with any problem is dropped whole: the caller attaches only what built without errors.
class SceneBuilder {
  public:
    SceneBuilder(std::string contentDir, LoadErrors& errors)
        : contentDir_(std::move(contentDir)), errors_(errors) {}

    // A scene document: {"objects": [...]}.
    std::vector<std::unique_ptr<GameObject>> BuildScene(const nlohmann::json& doc, const std::string& file);
    // The ids of the last BuildScene, for the scene to keep.
    std::map<std::string, Ref<GameObject>> TakeSceneIds() { return std::move(sceneIds_); }
    // One copy of a template; its ids are its own.
    std::unique_ptr<GameObject> BuildTemplate(const Template& original);

    // Most objects one scene or one template copy may hold, nested templates included: a few templates that
    // each place the next several times would otherwise build millions before anything is said.
    static constexpr size_t kMaxObjects = 50000;
    // Deepest parent-child nesting of objects (a template's root counts as a child where it is placed).
    static constexpr int kMaxObjectDepth = 64;

    // Objects made by this builder so far, and the chain of templates behind most of them (for the
    // template's own record after its trial build).
    size_t objectsBuilt() const { return objectsBuilt_; }
    const std::vector<std::string>& heaviestChain() const { return heaviestChain_; }

  private:
    struct Scope {
        std::map<std::string, GameObject*> ids;
        std::vector<PendingReference> references;
    };

    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& o, const std::string& file,
                                            const std::string& path, Scope& scope, int depth);
    std::unique_ptr<GameObject> BuildTemplateInstance(const nlohmann::json& o, const std::string& file,
                                                      const std::string& path, Scope& scope, int depth);
    void ApplyObjectKeys(const nlohmann::json& o, GameObject& obj, const std::string& file,
                         const std::string& path, Scope& scope);
    void BuildComponents(const nlohmann::json& list, GameObject& obj, const std::string& file,
                         const std::string& path, Scope& scope, bool mergeWithExisting);
    void BuildChildren(const nlohmann::json& list, GameObject& obj, const std::string& file,
                       const std::string& path, Scope& scope, int depth);
    void Resolve(Scope& scope);
    // Every component's CheckSurroundings over a built tree.
    void CheckSurroundings(const GameObject& object, const std::string& file);
    FieldReadContext Context(const std::string& file, Scope& scope);

    std::string contentDir_;
    LoadErrors& errors_;
    size_t objectsBuilt_ = 0;
    int objectDepth_ = 0;
    bool tooMany_ = false;                    // reported once; nothing more is built after it
    std::vector<std::string> templateStack_;  // templates being expanded, outermost first
    std::vector<std::string> heaviestChain_;
    // Templates whose own errors this build has reported: a broken template placed fifty times is one
    // mistake to mend, reported at its first placement.
    std::set<std::string> reportedTemplates_;
    size_t heaviestCount_ = 0;
    std::map<std::string, Ref<GameObject>> sceneIds_;
};

}  // namespace platform
