#include "platform/scene/asset_database.h"

#include "platform/scene/content_paths.h"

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
    // Every asset kind turns its name into a file under the content folder, so the one guard is here:
    // "clip:../../etc/passwd" names nothing.
    if (!IsSafeContentName(name, true)) {
        errors.push_back(
            "\"" + kind + ":" + name +
            "\" is not an asset name (no \"..\", no leading \"/\", no backslash, no empty folder)");
        return nullptr;
    }
    const std::string key = contentDir + "|" + kind + "|" + name;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A failure is remembered too: content does not change while the game runs, and a broken template
    // placed a thousand times (or nested in one that is) must not be read and checked a thousand times.
    if (auto it = failures_.find(key); it != failures_.end()) {
        errors.insert(errors.end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) {
        errors.push_back("unknown asset kind \"" + kind + "\" in \"" + kind + ":" + name + "\"");
        return nullptr;
    }
    const size_t before = errors.size();
    std::shared_ptr<const void> asset = loader->second(contentDir, name, errors);
    if (asset)
        cache_[key] = asset;
    else
        failures_[key].assign(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end());
    return asset;
}

void AssetDatabase::Put(const std::string& contentDir, const std::string& kind, const std::string& name,
                        std::shared_ptr<const void> asset) {
    const std::string key = contentDir + "|" + kind + "|" + name;
    failures_.erase(key);
    cache_[key] = std::move(asset);
}

}  // namespace platform
