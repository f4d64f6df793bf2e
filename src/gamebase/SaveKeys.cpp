/*
 * Passes typed reads and writes to Prefs and adds the rules for gold, level scores and reward
 * times. The plain setters change the store without calling Prefs::Save, so their callers must
 * call Save themselves. The gold setters save unless told not to, and SetRewardTime does so each
 * time.
 */
#include "gamebase/SaveKeys.h"

#include <algorithm>
#include <cstdint>

#include "gamebase/DateTimeCode.h"
#include "platform/store/Prefs.h"

namespace pg {

std::string SaveKeys::HighScore(int level) {
    return "HighScore_" + std::to_string(level);
}

namespace Saved {

int GetInt(const char* key, int def) {
    return Prefs::GetInt(key, def);
}
void SetInt(const char* key, int value) {
    Prefs::SetInt(key, value);
}
std::string GetString(const char* key, const std::string& def) {
    return Prefs::GetString(key, def);
}
void SetString(const char* key, const std::string& value) {
    Prefs::SetString(key, value);
}
const std::string* FindString(const std::string& key) {
    return Prefs::FindString(key);
}
bool HasKey(const char* key) {
    return Prefs::HasKey(key);
}
void DeleteKey(const char* key) {
    Prefs::DeleteKey(key);
}
bool Save() {
    return Prefs::Save();
}

int Gold() {
    return Prefs::GetInt(SaveKeys::GOLD, 0);
}

void SetGold(int gold, bool save) {
    Prefs::SetInt(SaveKeys::GOLD, gold);
    if (save) Prefs::Save();
}

void AddGold(int amount, bool save) {
    // The balance stops at the ends of its 32 bits rather than wrap.
    const int64_t sum = int64_t{Gold()} + amount;
    // 2,147,483,000 plus 1,000 is stored as 2,147,483,647. A negative amount lowers the balance,
    // and zero is no floor.
    SetGold(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)), save);
}

int HighScore(int level) {
    return Prefs::GetInt(SaveKeys::HighScore(level), 0);
}
void SetHighScore(int level, int score) {
    Prefs::SetInt(SaveKeys::HighScore(level), score);
}

int64_t RewardTime(const char* key) {
    // The fallback to now is not written back, so an absent key reads as a later moment on each
    // call until SetRewardTime stores one.
    return DateTimeCode::ReadOrNow(key, Prefs::GetString(key, ""));
}

void SetRewardTime(const char* key, int64_t localTicks) {
    Prefs::SetString(key, DateTimeCode::Encode(localTicks));
    Prefs::Save();
}

}  // namespace Saved
}  // namespace pg
