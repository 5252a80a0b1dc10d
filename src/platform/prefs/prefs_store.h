#pragma once

#include "platform/prefs/prefs_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Where the player's saved preferences live. The game reaches it through the Prefs facade; the engine picks
// the backend (SqlitePrefsStore in play, MemoryPrefsStore in tests and tools).
//
// A key holds either an int or a float. Keys are compared byte for byte: case, blanks and trailing blanks
// all count. NaN is never stored (SetFloat with NaN logs an error and leaves the key as it was) and -0.0 is
// kept as 0.0, so that both backends behave alike and a value reads back the same after a restart.
class PrefsStore {
  public:
    virtual ~PrefsStore() = default;
    // nullopt if the key is absent or holds a float.
    virtual std::optional<int32_t> GetInt(const std::string& key) const = 0;
    // nullopt if the key is absent or holds an int.
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Both setters overwrite whatever the key held, the type included.
    virtual void SetInt(const std::string& key, int32_t v) = 0;
    virtual void SetFloat(const std::string& key, float v) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every key with its value, sorted by key: what a replay starts from.
    virtual std::vector<std::pair<std::string, PrefsValue>> Entries() const = 0;
    // Commits this frame's writes; the engine calls it once at the end of every frame.
    virtual void EndFrame() = 0;
    // Commits now and makes the file durable (exit, application pause).
    virtual void Flush() = 0;
    // True while a store that saves to a file cannot write it (disk full, read-only medium, file locked):
    // its values still serve the game and writes are held in memory and retried at every commit, but
    // progress made now would be lost if the game ended. The game tells the player. Stores that keep
    // nothing by design (the in-memory one) answer false.
    virtual bool CannotSave() const { return false; }
};

}  // namespace platform
