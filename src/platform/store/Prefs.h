#pragma once
// The saved store of the running game, as behaviours reach it. Until a save
// folder is opened (tests, headless runs) the entries live in memory only.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/SavedStore.h"

namespace pg {

class Prefs : public EngineService {
  public:
    Prefs();
    ~Prefs() override;

    // Loads the store in a folder; false when it started from the defaults.
    bool Open(const std::string& folder);
    bool IsOpen() const { return open_; }
    SavedStore& Store() { return *store_; }
    const std::string& Folder() const { return folder_; }

    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& def);
    static void SetString(const std::string& key, const std::string& value);
    static const std::string* FindString(const std::string& key);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Writes the store out; true without a folder, where memory is all there is.
    static bool Save();

  private:
    std::unique_ptr<SavedStore> store_;
    std::string folder_;
    bool open_ = false;
};

}  // namespace pg
