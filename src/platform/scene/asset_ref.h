#pragma once

#include <memory>
#include <string>

namespace platform {

// Which content kind a type of asset is (the prefix in "clip:Explosion", "template:Cop"). Each asset type
// specialises this with a `static constexpr const char* kind`.
template <class T>
struct AssetTraits;

// A shared, read-only asset named in content.
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const T> asset, std::string name)
        : asset_(std::move(asset)), name_(std::move(name)) {}

    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return static_cast<bool>(asset_); }
    const std::string& name() const { return name_; }
    const std::shared_ptr<const T>& shared() const { return asset_; }

  private:
    std::shared_ptr<const T> asset_;
    std::string name_;
};

}  // namespace platform
