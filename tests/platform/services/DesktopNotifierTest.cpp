// Desktop notifications over D-Bus: with a notification service on the bus a
// message's title and body reach it; with no bus or no service the game is
// never held, one line is logged and the log alone serves from then on.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/backend/desktop/DesktopNotifier.h"

// Each test points a notifier at its own bus address: a path with no socket, or a dbus-daemon
// started for the test, with or without a fake service on it. Show() returns before the outcome is
// known, so the tests poll Shown() or GaveUp() through Eventually before they check the captured
// log. Folder, bus, service and notifier are built in that order and destroyed in reverse, so
// clients leave before the daemon ends and its socket folder goes.
extern char** environ;

namespace pg {
namespace {

using test::LogLines;
using test::ScratchFolder;

// Waits on another thread's work, not on a time budget.
template <class Done>
bool Eventually(Done done) {
    // A thousand sleeps of 10 ms give a condition that never holds about ten seconds before the
    // test fails.
    for (int i = 0; i < 1000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked once more, so a change during the last sleep still counts; done must therefore bear
    // being called again after it returned true.
    return done();
}

Notification Note(const char* title, const char* body) {
    return Notification{title, body, std::nullopt};
}

TEST(DesktopNotifier, WithNoBusItGivesUpOnceAndNeverHoldsTheGame) {
    ScratchFolder folder;
    LogLines log;
    // Nothing listens at this path in the fresh folder, so connecting must fail whatever session
    // bus the machine has.
    DesktopNotifier notifier("Plumeguard", "icon", "unix:path=" + (folder / "no-bus"));
    notifier.Show(Note("One", "first"));  // returns at once: the bus is another thread's
    ASSERT_TRUE(Eventually([&] { return notifier.GaveUp(); }));
    // Twenty calls after giving up: were each of them to log, the count below would be 21 instead
    // of 1.
    for (int i = 0; i < 20; ++i) notifier.Show(Note("More", "later"));
    EXPECT_EQ(log.Count("push: no desktop notifications"), 1) << log.Text();
    EXPECT_EQ(notifier.Shown(), 0);
}

// A private session bus (dbus-daemon) for the test, ended with it.
struct PrivateBus {
    // Stays -1 without a child. Both uses test for a positive value, as kill() with -1 would
    // signal every process the user may signal.
    pid_t pid = -1;
    // Empty when the pipe or the spawn failed or the daemon printed nothing; the tests skip
    // themselves on that.
    std::string address;
    explicit PrivateBus(const ScratchFolder& folder) {
        const std::string config = folder / "bus.conf";
        // With unix:dir= the daemon picks the socket's name itself, so the address can only be
        // learned from what it prints. The policy lets any client own a name, which the fake
        // service needs.
        test::WriteText(config, R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" + folder.path.string() +
                                    R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>)");
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end, matching --print-address=1
        // below.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Named strings, because argv needs writable char pointers that live until the spawn. With
        // --nofork the daemon stays the direct child, so pid is the process to end and wait for.
        std::string program = "dbus-daemon", nofork = "--nofork", print = "--print-address=1",
                    configArg = "--config-file=" + config;
        std::vector<char*> argv{program.data(), nofork.data(), print.data(), configArg.data(),
                                nullptr};
        // A failed spawn returns an error number and leaves pid unspecified, hence the reset.
        if (::posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (pid > 0) {
            // Our copy of the write end is closed by now, so a daemon that dies early gives end of
            // file here instead of a read that blocks forever.
            char c;
            while (::read(out[0], &c, 1) == 1 && c != '\n') address += c;
        }
        ::close(out[0]);
    }
    ~PrivateBus() {
        // Waiting after the signal reaps the child and keeps the socket's folder in place until
        // the daemon is gone.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// The freedesktop notification service, as far as a notifier uses it: it
// answers GetServerInformation and records each Notify.
struct FakeNotificationService {
    // A context of its own, so calls are dispatched on the service's thread and the test needs no
    // main loop.
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* bus = nullptr;
    std::thread thread;
    // Guards notified and ready, which the service's thread writes and the test's thread reads.
    std::mutex mutex;
    std::vector<std::string> notified;  // "app|title|body"
    bool ready = false;

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* args, GDBusMethodInvocation* call,
                       gpointer self) {
        // The pointer given as user data at registration; a C callback has no this.
        auto* service = static_cast<FakeNotificationService*>(self);
        if (g_strcmp0(method, "GetServerInformation") == 0) {
            g_dbus_method_invocation_return_value(call,
                                                  g_variant_new("(ssss)", "fake", "t", "1", "1.2"));
            return;
        }
        // Only Notify is left: GDBus itself turns away methods and argument types that the
        // registered interface does not declare.
        const gchar *app, *icon, *title, *body;
        guint32 replaces;
        GVariantIter *actions, *hints;
        gint32 expire;
        // The & strings are borrowed from args and must not be freed; the two iterators are
        // allocated here and must be.
        g_variant_get(args, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &title, &body, &actions,
                      &hints, &expire);
        {
            std::lock_guard lock(service->mutex);
            service->notified.push_back(std::string(app) + "|" + title + "|" + body);
        }
        g_variant_iter_free(actions);
        g_variant_iter_free(hints);
        g_dbus_method_invocation_return_value(call, g_variant_new("(u)", 7u));
    }

    // Returns before the service is up, so callers wait for Ready(). The thread starts in the
    // body, when every member it uses, the mutex included, has been built.
    explicit FakeNotificationService(const std::string& address) {
        thread = std::thread([this, address] {
            // Must come before the registration: GDBus delivers an object's calls to the context
            // that was the thread's default at that time.
            g_main_context_push_thread_default(context);
            bus = g_dbus_connection_new_for_address_sync(
                address.c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, nullptr);
            // Without a connection the thread simply ends and ready stays false.
            if (bus) {
                GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
                    "<node><interface name='org.freedesktop.Notifications'>"
                    "<method name='GetServerInformation'><arg type='s' direction='out'/>"
                    "<arg type='s' direction='out'/><arg type='s' direction='out'/>"
                    "<arg type='s' direction='out'/></method>"
                    "<method name='Notify'><arg type='s' direction='in'/>"
                    "<arg type='u' direction='in'/><arg type='s' direction='in'/>"
                    "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
                    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
                    "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
                    "</interface></node>",
                    nullptr);
                static const GDBusInterfaceVTable vtable{&OnCall, nullptr, nullptr, {}};
                // Registered before the name is requested, so whoever finds the name also finds
                // the object behind it.
                g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                                  node->interfaces[0], &vtable, this, nullptr,
                                                  nullptr);
                g_dbus_node_info_unref(node);
                GVariant* owned = g_dbus_connection_call_sync(
                    bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
                if (owned) g_variant_unref(owned);
                {
                    std::lock_guard lock(mutex);
                    ready = owned != nullptr;
                }
                g_main_loop_run(loop);
                g_object_unref(bus);
            }
            g_main_context_pop_thread_default(context);
        });
    }
    ~FakeNotificationService() {
        // The loop may not run yet: quit from inside it.
        g_main_context_invoke(
            context,
            [](gpointer l) {
                g_main_loop_quit(static_cast<GMainLoop*>(l));
                return G_SOURCE_REMOVE;
            },
            loop);
        // The thread uses loop and context to its end, so they are released only after the join.
        thread.join();
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }
    bool Ready() {
        std::lock_guard lock(mutex);
        return ready;
    }
    std::vector<std::string> Notified() {
        std::lock_guard lock(mutex);
        return notified;
    }
};

TEST(DesktopNotifier, TheServiceOnTheBusGetsEachTitleAndBody) {
    ScratchFolder folder;
    PrivateBus bus(folder);
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to make a private bus with";
    FakeNotificationService service(bus.address);
    // A notifier that finds no service gives up for good, so the name must be on the bus first.
    ASSERT_TRUE(Eventually([&] { return service.Ready(); }));
    LogLines log;
    {
        DesktopNotifier notifier("Plumeguard", "io.github.plumeguard.Plumeguard", bus.address);
        notifier.Show(Note("New levels", "Ten more"));
        // Text that is not UTF-8 would be refused by the bus: it is mended.
        notifier.Show(Note("caf\xE9", "ok"));
        ASSERT_TRUE(Eventually([&] { return notifier.Shown() == 2; })) << log.Text();
        EXPECT_FALSE(notifier.GaveUp());
    }
    // The lone byte E9 is not valid UTF-8 and arrives as EF BF BD, the replacement character
    // U+FFFD; the rest of the title is unchanged.
    EXPECT_EQ(service.Notified(), (std::vector<std::string>{"Plumeguard|New levels|Ten more",
                                                            "Plumeguard|caf\xEF\xBF\xBD|ok"}));
    EXPECT_EQ(log.Count("push:"), 0) << log.Text();
}

// A bus on which nobody offers notifications: one line, and nothing more.
TEST(DesktopNotifier, ABusWithoutTheServiceIsLoggedOnce) {
    ScratchFolder folder;
    PrivateBus bus(folder);
    if (bus.address.empty()) GTEST_SKIP() << "no dbus-daemon to make a private bus with";
    LogLines log;
    DesktopNotifier notifier("Plumeguard", "icon", bus.address);
    notifier.Show(Note("Nobody", "listens"));
    ASSERT_TRUE(Eventually([&] { return notifier.GaveUp(); }));
    notifier.Show(Note("Still", "nobody"));
    EXPECT_EQ(log.Count("push: no desktop notifications"), 1) << log.Text();
}

}  // namespace
}  // namespace pg
