#pragma once

#include "platform/scene/component_registry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Assets named in content as "kind:Name" ("clip:Explosion", "template:Cop", "controller:Player"). Each engine
// part registers a loader for its kinds; loaded assets are cached per content directory and shared.
class AssetDatabase {
  public:
    // Loads `name` from `contentDir`. On failure returns nullptr and appends messages naming the file and
    // what was wrong (JSON path where there is one).
    using Loader = std::function<std::shared_ptr<const void>(
        const std::string& contentDir, const std::string& name, std::vector<std::string>& errors)>;

    static AssetDatabase& Get();

    void RegisterKind(std::string kind, Loader loader);
    bool HasKind(const std::string& kind) const;
    std::shared_ptr<const void> Load(const std::string& contentDir, const std::string& kind,
                                     const std::string& name, std::vector<std::string>& errors);
    template <class T>
    std::shared_ptr<const T> Load(const std::string& contentDir, const std::string& kind,
                                  const std::string& name, std::vector<std::string>& errors) {
        return std::static_pointer_cast<const T>(Load(contentDir, kind, name, errors));
    }
    // Assets made in code (generated sounds, test fixtures) are put in by name.
    void Put(const std::string& contentDir, const std::string& kind, const std::string& name,
             std::shared_ptr<const void> asset);
    void ClearCache() {
        cache_.clear();
        failures_.clear();
    }

  private:
    std::map<std::string, Loader> loaders_;
    std::map<std::string, std::shared_ptr<const void>> cache_;  // key: dir|kind|name
    std::map<std::string, std::vector<std::string>> failures_;  // the same keys: what went wrong
};

namespace detail {
struct AssetKindRegistration {
    AssetKindRegistration(const char* kind, AssetDatabase::Loader loader) {
        AssetDatabase::Get().RegisterKind(kind, std::move(loader));
    }
};
}  // namespace detail

}  // namespace platform

// In a .cpp: GRIDLOCK_REGISTER_ASSET_KIND("clip", &LoadAudioClipAsset);
#define GRIDLOCK_REGISTER_ASSET_KIND(Kind, LoaderFn)                                                     \
    namespace {                                                                                          \
    const ::platform::detail::AssetKindRegistration GRIDLOCK_REGISTRATION_CONCAT(gridlockAssetKind,      \
                                                                                 __COUNTER__){Kind,      \
                                                                                              LoaderFn}; \
    }
