/*
 * Forwards the static preference calls to the store of the running engine's Prefs, looked up anew
 * on each call. Until Open() runs, Save() writes nothing.
 */
#include "platform/store/Prefs.h"

namespace pg {

Prefs::Prefs() : store_(std::make_unique<SavedStore>(std::string())) {}
Prefs::~Prefs() = default;

bool Prefs::Open(const std::string& folder) {
    folder_ = folder;
    // Destroys the previous store: entries set before Open() are dropped, not merged, and pointers
    // from FindString() or references from Store() dangle.
    store_ = std::make_unique<SavedStore>(folder);
    // Stays true even when Load() returns false, so a store that started empty can still be saved.
    open_ = true;
    return store_->Load();
}

namespace {
Prefs& Current() {
    return Engine::Current().Get<Prefs>();
}
}  // namespace

int Prefs::GetInt(const std::string& key, int def) {
    return Current().Store().GetInt(key, def);
}
void Prefs::SetInt(const std::string& key, int value) {
    Current().Store().SetInt(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    return Current().Store().GetString(key, def);
}
const std::string* Prefs::FindString(const std::string& key) {
    return Current().Store().FindString(key);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Current().Store().SetString(key, value);
}
bool Prefs::HasKey(const std::string& key) {
    return Current().Store().HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
    Current().Store().DeleteKey(key);
}
bool Prefs::Save() {
    Prefs& p = Current();
    return p.open_ ? p.store_->Save() : true;
}

}  // namespace pg
