/*
 * Forwards static preference calls to one installed store, held as a bare pointer that Use
 * replaces. The reading and writing calls fetch it through StoreOrWarn and fall back to the
 * default, false or nothing when it is null.
 */
#include "platform/prefs/prefs.h"

#include "platform/log/log.h"

#include <atomic>

namespace platform {
namespace {

// Engine service: the store the engine installed. Not owned.
PrefsStore* g_store = nullptr;
std::atomic<bool> g_warnedNoStore{false};

// `call` names the first call made without a store, which is usually enough to find the early caller.
PrefsStore* StoreOrWarn(const char* call, const std::string& key) {
    // The flag is touched only when the store is missing. exchange returns the old value, so when
    // several threads arrive together just one of them sees false and logs.
    if (g_store == nullptr && !g_warnedNoStore.exchange(true)) {
        Log::Warning(
            "prefs: {}('{}') with no preferences store installed; reads give defaults and writes are "
            "dropped until one is",
            call, key);
    }
    return g_store;
}

}  // namespace

void Prefs::Use(PrefsStore* store) {
    g_store = store;
}
PrefsStore* Prefs::Current() {
    return g_store;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    PrefsStore* store = StoreOrWarn("GetInt", key);
    // The default applies only when the store has no value for the key: a stored 0 comes back as 0
    // even if defaultValue is 5.
    return store != nullptr ? store->GetInt(key).value_or(defaultValue) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    PrefsStore* store = StoreOrWarn("GetFloat", key);
    return store != nullptr ? store->GetFloat(key).value_or(defaultValue) : defaultValue;
}

void Prefs::SetInt(const std::string& key, int v) {
    if (PrefsStore* store = StoreOrWarn("SetInt", key)) store->SetInt(key, v);
}

void Prefs::SetFloat(const std::string& key, float v) {
    if (PrefsStore* store = StoreOrWarn("SetFloat", key)) store->SetFloat(key, v);
}

bool Prefs::HasKey(const std::string& key) {
    PrefsStore* store = StoreOrWarn("HasKey", key);
    return store != nullptr && store->HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
    if (PrefsStore* store = StoreOrWarn("DeleteKey", key)) store->DeleteKey(key);
}

void Prefs::DeleteAll() {
    if (PrefsStore* store = StoreOrWarn("DeleteAll", {})) store->DeleteAll();
}

void Prefs::Save() {
    if (PrefsStore* store = StoreOrWarn("Save", {})) store->Flush();
}

bool Prefs::CannotSave() {
    // Uses Current rather than StoreOrWarn, so asking about the state does not use up the single
    // warning.
    const PrefsStore* store = Current();
    return store != nullptr && store->CannotSave();
}

}  // namespace platform
