/*
 * Hands notifications from the game's thread to one worker thread that does the blocking D-Bus
 * calls. Show puts text in a bounded queue and starts the worker on first use; Work connects,
 * checks that a service answers, then sends the entries one at a time. Both sides meet only in
 * Shared, under its mutex, with one condition variable for new work, stopping and the worker's
 * end. The first failure is final: the queue is emptied and later messages are dropped.
 */
#include "platform/backend/desktop/DesktopNotifier.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

namespace pg {

// Owned jointly by the notifier and the worker, so it outlives whichever goes first. The three
// strings are written before the worker starts and only read afterwards, so they need no lock; the
// fields that change later are guarded by the mutex.
struct DesktopNotifier::Shared {
    std::string appName, icon, busAddress;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::string>> queue;  // title, body
    bool started = false;
    bool stop = false;
    bool finished = false;
    bool gaveUp = false;
    int shown = 0;
};

namespace {

using Shared = DesktopNotifier::Shared;

// The session bus's address from the environment; empty when there is none,
// so no bus is ever launched just for a notification.
std::string SessionBusAddress() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::string socket = std::string(run) + "/bus";
        struct stat st {};
        if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
    }
    return {};
}

// Takes the mutex itself, so it must not be called with the lock held. Work sees gaveUp at its
// next wait and leaves its loop.
void GiveUp(Shared& s, const std::string& why) {
    DeviceLog().info("push: no desktop notifications ({}); messages are in the log only",
                     EscapeForLog(why));
    std::lock_guard lock(s.mutex);
    s.gaveUp = true;
    s.queue.clear();
}

// Takes over the error and frees it. Only the local copy of the pointer is cleared, so the caller
// must not use its own again; Work makes no further call once it has given up.
std::string Reason(GError* error) {
    std::string why = error ? error->message : "no answer";
    g_clear_error(&error);
    return why;
}

// Blocks until the reply, an error or the time limit. A reply whose type differs from the one
// named comes back as null with an error set. Floating arguments are consumed by the call, while a
// returned reply belongs to the caller.
GVariant* Call(GDBusConnection* bus, const char* method, GVariant* args, const char* reply,
               GError** error) {
    return g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", method, args, G_VARIANT_TYPE(reply),
        G_DBUS_CALL_FLAGS_NONE, DesktopNotifier::kCallMilliseconds, nullptr, error);
}

void Work(const std::shared_ptr<Shared>& s) {
    GError* error = nullptr;
    const std::string address = s->busAddress.empty() ? SessionBusAddress() : s->busAddress;
    GDBusConnection* bus = nullptr;
    if (address.empty()) {
        GiveUp(*s, "no session bus");
    } else {
        // A connection made from a bare address does not greet a bus by itself; the message bus
        // flag makes it do so, and without that the bus would not route calls.
        bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!bus) GiveUp(*s, Reason(error));
    }
    // Something must answer before the first notification is sent.
    if (bus) {
        if (GVariant* info = Call(bus, "GetServerInformation", nullptr, "(ssss)", &error)) {
            g_variant_unref(info);
        } else {
            GiveUp(*s, Reason(error));
        }
    }
    for (;;) {
        std::unique_lock lock(s->mutex);
        // The condition is tested before sleeping, so a message queued during the connection, or a
        // failure there, is not missed.
        s->wake.wait(lock, [&] { return s->stop || s->gaveUp || !s->queue.empty(); });
        // Stopping comes before sending: what is still queued at shutdown is dropped.
        if (s->stop || s->gaveUp) break;
        auto [title, body] = std::move(s->queue.front());
        s->queue.pop_front();
        // Released for the length of the call, so Show and the getters do not wait on the bus.
        lock.unlock();
        GVariantBuilder actions, hints;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // Building the tuple uses up both builders, so they need no clearing. The 0 asks for a new
        // notification in place of none, and -1 leaves the display time to the service.
        GVariant* args = g_variant_new("(susssasa{sv}i)", s->appName.c_str(), 0u, s->icon.c_str(),
                                       title.c_str(), body.c_str(), &actions, &hints, -1);
        if (GVariant* id = Call(bus, "Notify", args, "(u)", &error)) {
            g_variant_unref(id);
            std::lock_guard done(s->mutex);
            ++s->shown;
        } else {
            GiveUp(*s, Reason(error));
        }
    }
    if (bus) g_object_unref(bus);
    std::lock_guard lock(s->mutex);
    s->finished = true;
    // Wakes the destructor, which may be waiting for finished.
    s->wake.notify_all();
}

// The bus wants valid UTF-8; bad bytes become U+FFFD.
std::string ValidText(const std::string& text) {
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string appName, std::string icon, std::string busAddress)
    : shared_(std::make_shared<Shared>()) {
    shared_->appName = std::move(appName);
    shared_->icon = std::move(icon);
    shared_->busAddress = std::move(busAddress);
}

DesktopNotifier::~DesktopNotifier() {
    std::unique_lock lock(shared_->mutex);
    // No worker was ever started, so nobody would set finished and the wait below would run to its
    // full limit.
    if (!shared_->started) return;
    shared_->stop = true;
    shared_->wake.notify_all();
    // A call under way ends within its time limit; the game does not wait
    // longer than that, and a thread still inside one keeps what it uses.
    shared_->wake.wait_for(lock, std::chrono::milliseconds(kCallMilliseconds + 500),
                           [&] { return shared_->finished; });
}

void DesktopNotifier::Show(const Notification& notification) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->gaveUp || shared_->stop) return;
    // A flood waits no longer than the few most recent.
    if (shared_->queue.size() >= 8) shared_->queue.pop_front();
    shared_->queue.emplace_back(ValidText(notification.title), ValidText(notification.body));
    if (!shared_->started) {
        shared_->started = true;
        // The thread gets its own reference to the shared state and never touches the notifier,
        // which may be gone before the thread ends.
        std::thread([s = shared_] { Work(s); }).detach();
    }
    shared_->wake.notify_all();
}

int DesktopNotifier::Shown() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->shown;
}

bool DesktopNotifier::GaveUp() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->gaveUp;
}

}  // namespace pg
