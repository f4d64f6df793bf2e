#pragma once
// Shows push notifications on the desktop through the freedesktop
// notification service on the session bus (GIO's D-Bus). Every call to the
// bus runs on a thread of its own with a time limit, so the game never
// waits on it. Where no session bus or no notification service answers
// (CI, Xvfb) that is logged once and the log alone serves from then on.
#include <memory>
#include <string>

#include "platform/services/Messaging.h"

namespace pg {

class DesktopNotifier final : public MessageNotifier {
  public:
    static constexpr int kCallMilliseconds = 2000;

    // `busAddress` empty: the session bus of the environment, if there is
    // one (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus); a bus is
    // never started for it.
    explicit DesktopNotifier(std::string appName, std::string icon, std::string busAddress = {});
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Queues the notification; the first one starts the bus thread.
    void Show(const Notification& notification) override;
    // How many notifications the service has accepted so far (tests).
    int Shown() const;
    // True once it has given up (no bus, no service, a refused call).
    bool GaveUp() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace pg
