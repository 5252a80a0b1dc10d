#pragma once

#include <string>

namespace platform {

class PrefsStore;

class Prefs {
public:
    static void Use(PrefsStore* store);
    static PrefsStore* Current();
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetInt(const std::string& key, int v);
    static void SetFloat(const std::string& key, float v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace platform
