#pragma once
// The one list of what the game keeps between launches: every key of the
// saved store, its kind and its value when absent. Game code reads and writes
// the store only through these names.
#include <cstdint>
#include <string>

namespace pg {

namespace SaveKeys {
inline constexpr const char* GOLD = "GOLD";
inline constexpr const char* Level = "Level";
inline constexpr const char* TotalLevelDone = "TotalLevelDone";
inline constexpr const char* BoughtItem = "BoughtItem";
inline constexpr const char* Bought = "Bought";
inline constexpr const char* FirstOnApp = "FirstOnApp";
inline constexpr const char* Money = "Money";
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* HighScoreEndless = "HighScoreEndless";
inline constexpr const char* BestScoreAll = "BestScoreAll";
inline constexpr const char* ScenesIDLoad = "ScenesIDLoad";
inline constexpr const char* FreeAdsNumber = "FreeAdsNumber";
inline constexpr const char* CheckForAds = "CheckForAds";
inline constexpr const char* IntAds = "IntAds";
// The names run against their uses: FREE times the daily gift, DAILY the
// free-coin adverts' cooldown.
inline constexpr const char* NextFreeAdsRewardTimePPK = "VELOX_NEXT_FREE_REWARD_TIME";
inline constexpr const char* NextRewardTimePPK = "VELOX_NEXT_DAILY_REWARD_TIME";
// The coin store's record of the purchases it has paid that the in-app
// store may still deliver again: transaction ids, one a line.
inline constexpr const char* GrantedPurchases = "GrantedPurchases";
// The prize wheel's spin under way: the result (1 to 10) it pays when it
// stops, saved with its charge; absent when no spin is owed.
inline constexpr const char* SpinUnderWay = "SpinUnderWay";
// "HighScore_" + level number in decimal, no leading zeros.
std::string HighScore(int level);
}  // namespace SaveKeys

// Typed access on the running game's store.
namespace Saved {
int Gold();
// Reads, adds and writes back in one step; saves unless told not to.
void AddGold(int amount, bool save = true);
void SetGold(int gold, bool save = true);

int GetInt(const char* key, int def = 0);
void SetInt(const char* key, int value);
std::string GetString(const char* key, const std::string& def = "");
void SetString(const char* key, const std::string& value);
// The stored string without a copy; null when absent.
const std::string* FindString(const std::string& key);
bool HasKey(const char* key);
void DeleteKey(const char* key);
bool Save();

int HighScore(int level);
void SetHighScore(int level, int score);

// The two reward times as local moments (ticks); absent or damaged reads now.
int64_t RewardTime(const char* key);
void SetRewardTime(const char* key, int64_t localTicks);
}  // namespace Saved

}  // namespace pg
