/*
 * Records quit requests and web addresses in the engine's Application service, and settles which
 * folder the services save to.
 */
#include "platform/services/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace pg {

void Application::Quit() {
    Engine::Current().Get<Application>().quitRequested = true;
}

bool Application::IsWebAddress(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // A blank or a control character could split the address or smuggle
    // another one past the browser.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, UTF-8 bytes could be negative and be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::string Application::SaveFolder() {
    Engine& engine = Engine::Current();
    const std::string& named = engine.Get<Application>().filesFolder;
    // A named folder wins, even while the prefs store is open.
    if (!named.empty()) return named;
    const Prefs& prefs = engine.Get<Prefs>();
    return prefs.IsOpen() ? prefs.Folder() : std::string();
}

std::string Application::PersistentDataPath() {
    std::string folder = SaveFolder();
    return folder.empty() ? std::string(".") : folder;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        DeviceLog().warn("application: not a web address, not opened: {}", EscapeForLog(url));
        return false;
    }
    Engine::Current().Get<Application>().urlsToOpen.push_back(url);
    return true;
}

}  // namespace pg
