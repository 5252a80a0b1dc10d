#include "platform/scene/asset_database.h"

namespace platform {

AssetDatabase& AssetDatabase::Get() {
    static AssetDatabase database;
    return database;
}

void AssetDatabase::RegisterKind(std::string kind, Loader loader) {
    loaders_[std::move(kind)] = std::move(loader);
}

bool AssetDatabase::HasKind(const std::string& kind) const {
    return loaders_.count(kind) > 0;
}

std::shared_ptr<const void> AssetDatabase::Load(const std::string& contentDir, const std::string& kind,
                                                const std::string& name, std::vector<std::string>& errors) {
    const std::string key = contentDir + "|" + kind + "|" + name;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) {
        errors.push_back("unknown asset kind \"" + kind + "\" in \"" + kind + ":" + name + "\"");
        return nullptr;
    }
    std::shared_ptr<const void> asset = loader->second(contentDir, name, errors);
    if (asset) cache_[key] = asset;
    return asset;
}

void AssetDatabase::Put(const std::string& contentDir, const std::string& kind, const std::string& name,
                        std::shared_ptr<const void> asset) {
    cache_[contentDir + "|" + kind + "|" + name] = std::move(asset);
}

}  // namespace platform
