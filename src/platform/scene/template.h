#pragma once

#include "platform/math/types.h"
#include "platform/scene/asset_ref.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

// An authored scene object (content/templates/<Name>.json) that is copied into the scene: characters, cars,
// pickups, effects, UI pieces. Checked once when first loaded, so a copy never fails halfway.
struct Template {
    std::string name;
    std::string file;
    std::shared_ptr<const nlohmann::json> root;
    // Objects in one copy, nested templates included, and the chain of templates that holds most of them
    // (this one first): what a scene that places too many objects is told.
    size_t objectCount = 0;
    std::vector<std::string> heaviestChain;
};

template <>
struct AssetTraits<Template> {
    static constexpr const char* kind = "template";
};

// Builds a copy at once (Awake and OnEnable run inside the call) at a world pose, under `parent` when given
// (else a root of the active scene). nullptr (and a log line) when the template is empty.
GameObject* Instantiate(const AssetRef<Template>& original, const Vector3& position,
                        const Quaternion& rotation, GameObject* parent = nullptr);
GameObject* Instantiate(const AssetRef<Template>& original, GameObject* parent = nullptr);

// Loads a template by name from the current engine's content (for code that is not handed one by content).
AssetRef<Template> LoadTemplate(const std::string& name);

}  // namespace platform
