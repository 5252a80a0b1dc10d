#include "platform/prefs/prefs.h"

#include "platform/log/log.h"
#include "platform/prefs/prefs_store.h"

namespace platform {
namespace {
PrefsStore* current = nullptr;
}

void Prefs::Use(PrefsStore* store) { current = store; }
PrefsStore* Prefs::Current() { return current; }
int Prefs::GetInt(const std::string& key, int defaultValue) {
    return current ? current->GetInt(key).value_or(defaultValue) : defaultValue;
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return current ? current->GetFloat(key).value_or(defaultValue) : defaultValue;
}
void Prefs::SetInt(const std::string& key, int v) {
    if (current) current->SetInt(key, v);
}
void Prefs::SetFloat(const std::string& key, float v) {
    if (current) current->SetFloat(key, v);
}
bool Prefs::HasKey(const std::string& key) { return current && current->HasKey(key); }
void Prefs::DeleteKey(const std::string& key) {
    if (current) current->DeleteKey(key);
}
void Prefs::DeleteAll() {
    if (current) current->DeleteAll();
}
void Prefs::Save() {
    if (current) current->Flush();
}

}  // namespace platform
