#pragma once

#include "platform/scene/fields.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Settings records loaded by path from content/resources/<path>.json ("TarnixSDK/Tarnix SDK Setting").
// T is a plain type with `void Describe(Fields&)`; unknown keys and bad values are errors.
class Resources {
  public:
    // nullptr, with the problems in the engine log (file, JSON path, what), when the record is missing or
    // bad.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto record = std::make_shared<T>();
        if (!LoadInto(path, [&](Fields& f) { record->Describe(f); })) return nullptr;
        return record;
    }

  private:
    static bool LoadInto(const std::string& path, const std::function<void(Fields&)>& describe);
};

}  // namespace platform
