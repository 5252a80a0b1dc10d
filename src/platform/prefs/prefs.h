#pragma once

#include "platform/prefs/prefs_store.h"

#include <string>

namespace platform {

// What the game calls to read and save player preferences. The engine installs the store (Use) at start-up
// and calls its EndFrame once per frame. With no store installed reads give the default and writes are
// dropped, with one warning per process.
class Prefs {
  public:
    static void Use(PrefsStore* store);  // not owned; nullptr uninstalls
    static PrefsStore* Current();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // See PrefsStore::CannotSave; false with no store installed.
    static bool CannotSave();
};

}  // namespace platform
