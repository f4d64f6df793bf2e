#pragma once
// What the game asks of the application around it: to quit, and to open a
// web address in the browser. The runtime hands both on to the back end
// after the frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

class Application : public EngineService {
  public:
    bool quitRequested = false;
    std::vector<std::string> urlsToOpen;  // taken by the runtime each frame

    static void Quit();
    // Only an http or https address is opened; anything else (another
    // scheme, blanks, control characters) is refused and logged. True when
    // it was handed on.
    static bool OpenURL(const std::string& url);
    static bool IsWebAddress(std::string_view url);
    // The folder the services keep their files in (analytics, the push
    // inbox, the device's identifiers): `filesFolder` when the app names
    // one, else the saved store's folder; empty when there is neither
    // (tests, tools), and then nothing is kept on disk.
    std::string filesFolder;
    static std::string SaveFolder();
    // Where the game may keep files of its own: the save folder, or the
    // working folder when there is none.
    static std::string PersistentDataPath();
};

}  // namespace pg
