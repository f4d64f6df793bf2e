// The push-messaging service and its desktop back end: messages reach the
// handlers only at the service step and only while one listens; the inbox
// folder is read at most once a second, each message file moved to done/,
// anything else to bad/ with one log line; the token is made once, kept
// beside the device identifier and never logged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/app/Frame.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/services/MessageInbox.h"
#include "platform/services/Messaging.h"
#include "platform/services/SystemInfo.h"
#include "platform/store/Prefs.h"

namespace pg {
namespace {

namespace fs = std::filesystem;
using test::LogLines;
using test::ScratchFolder;
using test::WriteText;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
        if (!e.is_directory() || e.is_symlink()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// An inbox in a scratch folder, polled with a time the test moves.
struct Inbox : ::testing::Test {
    ScratchFolder root;
    fs::path folder = root.path / "inbox";
    MessageInbox inbox{folder.string()};
    std::vector<PushMessage> got;
    double now = 0;

    void Drop(const std::string& name, std::string_view text) {
        fs::create_directories(folder);
        WriteText(folder / name, text);
    }
    // One poll a second later than the last.
    void Second() {
        inbox.Poll(now, got);
        now += 1;
    }
};

TEST_F(Inbox, AMessageFileIsReadWholeAndMovedToDone) {
    Drop("hello.json", R"({
        // Comments are allowed, as in every data file.
        "from": "/topics/Quillon",
        "link": "https://example.org/news",
        "notification": { "title": "New levels", "body": "Ten more",
                          "android": { "channel_id": "news" } },
        "data": { "screen": "store", "reward": "100", "empty": "" } })");
    Drop("plain.json", R"({ "notification": { "title": "Only a title" } })");
    Second();
    ASSERT_EQ(got.size(), 2u);
    const PushMessage& m = got[0];
    ASSERT_TRUE(m.notification);
    EXPECT_EQ(m.notification->title, "New levels");
    EXPECT_EQ(m.notification->body, "Ten more");
    ASSERT_TRUE(m.notification->android);
    EXPECT_EQ(m.notification->android->channelId, "news");
    EXPECT_EQ(m.from, "/topics/Quillon");
    EXPECT_EQ(m.link, "https://example.org/news");
    EXPECT_EQ(m.data, (std::vector<std::pair<std::string, std::string>>{
                          {"empty", ""}, {"reward", "100"}, {"screen", "store"}}))
        << "data pairs in key order";
    const PushMessage& bare = got[1];
    ASSERT_TRUE(bare.notification);
    EXPECT_EQ(bare.notification->body, "");
    EXPECT_FALSE(bare.notification->android);
    EXPECT_EQ(bare.from, "");
    EXPECT_FALSE(bare.link);
    EXPECT_TRUE(bare.data.empty());
    EXPECT_EQ(Names(folder), std::vector<std::string>{});
    EXPECT_EQ(Names(folder / "done"), (std::vector<std::string>{"hello.json", "plain.json"}));
    Second();
    EXPECT_EQ(got.size(), 2u) << "a message is read once";

    // A later message of a name already in done/ keeps the earlier one.
    Drop("hello.json", R"({"data": {"again": "yes"}})");
    Second();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Names(folder / "done"),
              (std::vector<std::string>{"hello.2.json", "hello.json", "plain.json"}));
}

TEST_F(Inbox, TheFolderIsReadAtMostOnceASecond) {
    inbox.Poll(0, got);  // makes the folders
    EXPECT_TRUE(fs::is_directory(folder / "done") && fs::is_directory(folder / "bad"));
    Drop("a.json", "{}");
    for (double t : {0.25, 0.5, 0.99}) inbox.Poll(t, got);
    EXPECT_TRUE(got.empty()) << "not read within the second";
    inbox.Poll(1.0, got);
    EXPECT_EQ(got.size(), 1u);
}

// Hidden files and other names are a writer's work in progress: left alone.
TEST_F(Inbox, OnlyVisibleJsonNamesAreTaken) {
    for (const char* name : {".hidden.json", "notes.txt", "msg.json.part", ".json"})
        Drop(name, R"({"data": {"k": "v"}})");
    Second();
    Second();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{".hidden.json", ".json", "msg.json.part", "notes.txt"}));
}

// What is not a message goes to bad/ with one log line naming it; the
// inbox goes on and delivers the good message beside it.
TEST_F(Inbox, WhatIsNotAMessageGoesToBadWithOneLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;  // in the one log line
    };
    const std::vector<Case> cases = {
        {"torn.json", R"({"data": {"k": )", "inbox/torn.json: line 1"},
        {"list.json", "[1, 2]", "inbox/list.json: expected an object"},
        {"typo.json", R"({"notifcation": {}})", "inbox/typo.json: /notifcation: unknown key"},
        {"number.json", R"({"data": {"reward": 100}})",
         "inbox/number.json: /data/reward: expected a string"},
        {"twice.json", R"({"from": "a", "from": "b"})", "inbox/twice.json: /from"},
        {"android.json", R"({"notification": {"android": {"channel": "x"}}})",
         "inbox/android.json: /notification/android/channel: unknown key"},
        {"latin1.json", "{\"from\": \"caf\xE9\"}", "inbox/latin1.json: line 1"},
        {"empty.json", "", "inbox/empty.json"},
        {"huge.json", R"({"from": ")" + std::string(MessageInbox::kMaxBytes, 'x') + R"("})",
         "inbox/huge.json is over 64 KiB"},
    };
    for (const Case& c : cases) Drop(c.name, c.text);
    Drop("good.json", R"({"data": {"k": "v"}})");
    fs::create_symlink(root.path / "elsewhere.json", folder / "link.json");
    WriteText(root.path / "elsewhere.json", R"({"data": {"stolen": "yes"}})");
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    fs::create_directories(folder / "folder.json");

    LogLines log;
    Second();
    ASSERT_EQ(got.size(), 1u) << "the good message is not held up";
    EXPECT_EQ(got[0].data[0].first, "k");
    Second();  // a file that does not parse gets a second look first
    Second();
    EXPECT_EQ(got.size(), 1u);
    for (const Case& c : cases) EXPECT_EQ(log.Count(c.says), 1) << c.name << "\n" << log.Text();
    for (const char* name : {"link.json", "pipe.json", "folder.json"})
        EXPECT_EQ(log.Count(std::string("inbox/") + name + " is not a plain file"), 1) << name;
    EXPECT_EQ(log.Count("moved to inbox/bad/"), static_cast<int>(cases.size()) + 3);
    EXPECT_EQ(Names(folder), std::vector<std::string>{});
    EXPECT_EQ(Names(folder / "bad").size(), cases.size() + 2) << "and the folder.json folder";
    EXPECT_TRUE(fs::is_directory(folder / "bad" / "folder.json"));
    EXPECT_TRUE(fs::is_symlink(folder / "bad" / "link.json")) << "the link moved, not followed";
    EXPECT_EQ(test::ReadText(root.path / "elsewhere.json"), R"({"data": {"stolen": "yes"}})");
}

// A parse error quotes the file, which may hold any bytes: the log line
// escapes what is no UTF-8 character.
TEST_F(Inbox, ALogLineNeverCarriesRawBytesOfAMessage) {
    Drop("latin1.json", "{\"from\": \"caf\xE9\"}");
    LogLines log;
    for (int i = 0; i < 3; ++i) Second();
    ASSERT_EQ(log.Count("inbox/latin1.json"), 1) << log.Text();
    EXPECT_EQ(log.Text().find('\xE9'), std::string::npos) << log.Text();
    EXPECT_EQ(log.Count("\\xe9"), 1) << log.Text();
}

// Everything waiting is taken, as much as a frame's time allows, frame
// after frame, not so many a second.
TEST_F(Inbox, WhatIsWaitingIsTakenFrameByFrame) {
    constexpr int kMessages = 100;
    for (int i = 0; i < kMessages; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "m%03d.json", i);
        Drop(name, R"({"data": {"n": ")" + std::to_string(i) + R"("}})");
    }
    for (int frame = 0; frame < 120 && got.size() < kMessages; ++frame) {
        inbox.Poll(now, got);
        now += 1.0 / 60;
    }
    ASSERT_EQ(got.size(), static_cast<size_t>(kMessages)) << "within two seconds of frames";
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(got[i].data[0].second, std::to_string(i));
    EXPECT_EQ(Names(folder / "done").size(), static_cast<size_t>(kMessages));
}

// Archived messages of one name are never replaced, however many there are.
TEST_F(Inbox, AnArchivedMessageIsNeverReplaced) {
    fs::create_directories(folder / "done");
    WriteText(folder / "done" / "daily.json", "first");
    for (int n = 2; n <= 1000; ++n)
        WriteText(folder / "done" / ("daily." + std::to_string(n) + ".json"), std::to_string(n));
    for (int i = 0; i < 2; ++i) {
        Drop("daily.json", R"({"data": {"again": "yes"}})");
        Second();
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(test::ReadText(folder / "done" / "daily.json"), "first");
    for (int n : {2, 999, 1000})
        EXPECT_EQ(test::ReadText(folder / "done" / ("daily." + std::to_string(n) + ".json")),
                  std::to_string(n));
    for (int n : {1001, 1002})
        EXPECT_EQ(test::ReadText(folder / "done" / ("daily." + std::to_string(n) + ".json")),
                  R"({"data": {"again": "yes"}})");
    EXPECT_EQ(Names(folder / "done").size(), 1002u);
}

// inbox/, done/ and bad/ are folders of the save folder itself: one that
// is a link is reported once and left alone with what it leads to, and no
// message is read or moved.
TEST(InboxFolders, ALinkedFolderIsReportedAndLeftAlone) {
    for (const char* linked : {"inbox", "inbox/done", "inbox/bad"}) {
        SCOPED_TRACE(linked);
        ScratchFolder root;
        const fs::path outside = root.path / "outside";
        fs::create_directories(outside);
        WriteText(outside / "outside.json", R"({"data": {"stolen": "yes"}})");
        const fs::path folder = root.path / "save" / "inbox";
        fs::create_directories(folder.parent_path());
        if (std::string_view(linked) != "inbox") fs::create_directories(folder);
        fs::create_directory_symlink(outside, root.path / "save" / linked);
        if (std::string_view(linked) != "inbox") {
            WriteText(folder / "mine.json", R"({"data": {"k": "v"}})");
            WriteText(folder / "torn.json", R"({"data": )");
        }

        LogLines log;
        MessageInbox inbox{folder.string()};
        std::vector<PushMessage> got;
        for (double now = 0; now < 4; now += 1) inbox.Poll(now, got);
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(log.Count(std::string("push: ") +
                            (std::string_view(linked) == "inbox" ? folder.string()
                                                                 : std::string(linked)) +
                            " is a link; it is left alone"),
                  1)
            << log.Text();
        EXPECT_EQ(Names(outside), std::vector<std::string>{"outside.json"});
        EXPECT_TRUE(fs::is_symlink(root.path / "save" / linked));
        if (std::string_view(linked) != "inbox") {
            const std::string link = fs::path(linked).filename().string();
            EXPECT_EQ(Names(folder), (std::vector<std::string>{link, "mine.json", "torn.json"}));
        }
    }
}

// A file still being written when it is first seen is read once complete.
TEST_F(Inbox, AFileFinishedWithinASecondIsAMessageNotBad) {
    Drop("slow.json", R"({"data": {"k": )");
    Second();
    EXPECT_TRUE(got.empty());
    Drop("slow.json", R"({"data": {"k": "v"}})");
    Second();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Names(folder / "bad"), std::vector<std::string>{});
    EXPECT_EQ(Names(folder / "done"), std::vector<std::string>{"slow.json"});
}

TEST(MessageFormat, ParseNamesTheFileAndPointer) {
    try {
        MessageInbox::Parse(R"({"notification": {"title": 5}})", "inbox/x.json");
        FAIL() << "a number is no title";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "inbox/x.json: /notification/title: expected a string");
    }
}

// ---- the service ----

struct Recorded {
    std::vector<std::string> calls;
    std::vector<std::string> tokens;
};

struct MessagingServiceTest : ::testing::Test {
    Engine engine;
    MessagingService& messaging = engine.Get<MessagingService>();
    MessageQueue* queue = nullptr;
    Recorded seen;

    void SetUp() override {
        auto q = std::make_unique<MessageQueue>();
        queue = q.get();
        messaging.UseSource(std::move(q));
    }
    MessagingService::Subscription Listen(const std::string& who) {
        return messaging.SubscribeMessageReceived(
            [this, who](const MessagingService&, const MessageReceivedEventArgs& e) {
                seen.calls.push_back(who + ":" + e.message.from);
            });
    }
    static PushMessage From(const std::string& from) {
        PushMessage m;
        m.from = from;
        return m;
    }
};

TEST_F(MessagingServiceTest, MessagesWaitForAListenerAndArriveAtTheServiceStep) {
    queue->Push(From("early"));
    RunFrame(engine, 1.0 / 60);
    EXPECT_TRUE(seen.calls.empty());
    const auto a = Listen("a");
    EXPECT_TRUE(seen.calls.empty()) << "not inside the subscription";
    RunFrame(engine, 1.0 / 60);
    EXPECT_EQ(seen.calls, std::vector<std::string>{"a:early"}) << "it waited, and came once";
    const auto b = Listen("b");
    queue->Push(From("both"));
    RunFrame(engine, 1.0 / 60);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"a:early", "a:both", "b:both"}));
    messaging.UnsubscribeMessageReceived(a);
    queue->Push(From("late"));
    RunFrame(engine, 1.0 / 60);
    EXPECT_EQ(seen.calls.back(), "b:late");
    EXPECT_EQ(seen.calls.size(), 4u);
    messaging.UnsubscribeMessageReceived(b);
}

// A handler that leaves during a delivery, or adds another, breaks nothing:
// the one that left gets no more, the new one waits for the next message.
TEST_F(MessagingServiceTest, HandlersMayComeAndGoDuringADelivery) {
    MessagingService::Subscription first = 0;
    first = messaging.SubscribeMessageReceived(
        [&](const MessagingService& sender, const MessageReceivedEventArgs& e) {
            seen.calls.push_back("first:" + e.message.from);
            const_cast<MessagingService&>(sender).UnsubscribeMessageReceived(first);
            Listen("added");
        });
    Listen("second");
    queue->Push(From("one"));
    queue->Push(From("two"));
    RunFrame(engine, 1.0 / 60);
    EXPECT_EQ(seen.calls,
              (std::vector<std::string>{"first:one", "second:one", "second:two", "added:two"}));
}

struct Notes final : MessageNotifier {
    std::vector<std::string>* shown;
    void Show(const Notification& n) override { shown->push_back(n.title + "|" + n.body); }
};

TEST_F(MessagingServiceTest, OnlyMessagesWithANotificationReachTheNotifier) {
    std::vector<std::string> shown;
    auto notes = std::make_unique<Notes>();
    notes->shown = &shown;
    messaging.UseNotifier(std::move(notes));
    Listen("a");
    PushMessage withNote = From("x");
    withNote.notification = Notification{"Title", "Body", std::nullopt};
    queue->Push(withNote);
    PushMessage dataOnly = From("y");
    dataOnly.data = {{"k", "v"}};
    queue->Push(dataOnly);
    RunFrame(engine, 1.0 / 60);
    EXPECT_EQ(shown, std::vector<std::string>{"Title|Body"});
    EXPECT_EQ(seen.calls.size(), 2u);
}

// The token: each handler gets it once at the service step after it
// subscribed; it is made on the first launch, kept beside the device
// identifier and the same on the next; it never reaches the log.
TEST(MessagingToken, IsKeptBesideTheDeviceIdAndNeverLogged) {
    ScratchFolder folder;
    LogLines log;
    std::vector<std::string> tokens;
    for (int launch = 0; launch < 2; ++launch) {
        Engine engine;
        engine.Get<Prefs>().Open(folder.path.string());
        SystemInfo::DeviceUniqueIdentifier();
        MessagingService& messaging = engine.Get<MessagingService>();
        messaging.SubscribeTokenReceived(
            [&](const MessagingService&, const TokenReceivedEventArgs& e) {
                tokens.push_back(e.token);
            });
        EXPECT_EQ(tokens.size(), static_cast<size_t>(launch)) << "not inside the subscription";
        for (int frame = 0; frame < 3; ++frame) RunFrame(engine, 1.0 / 60);
        EXPECT_EQ(tokens.size(), static_cast<size_t>(launch) + 1) << "once per handler";
    }
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], tokens[1]) << "the same token on the next launch";
    EXPECT_EQ(tokens[0].size(), 64u);
    EXPECT_EQ(tokens[0].find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(folder.path / SystemInfo::kFileName));
    EXPECT_EQ(test::ReadText(folder.path / MessagingService::kTokenFileName), tokens[0] + "\n");
    for (const std::string& line : log.All())
        EXPECT_EQ(line.find(tokens[0]), std::string::npos) << line;
}

// With a save folder the service reads inbox/ there, and the game's frames
// go on around a bad file.
TEST(MessagingBackEnd, TheSaveFolderHoldsTheInbox) {
    ScratchFolder folder;
    Engine engine;
    engine.Get<Prefs>().Open(folder.path.string());
    MessagingService& messaging = engine.Get<MessagingService>();
    std::vector<std::string> got;
    messaging.SubscribeMessageReceived(
        [&](const MessagingService&, const MessageReceivedEventArgs& e) {
            got.push_back(e.message.from);
        });
    RunFrame(engine, 1.0 / 60);
    const fs::path inbox = folder.path / MessageInbox::kFolderName;
    ASSERT_TRUE(fs::is_directory(inbox / "done")) << "made for the player to drop files in";
    WriteText(inbox / "bad.json", "not json");
    WriteText(inbox / "a.json", R"({"from": "server"})");
    for (int frame = 0; frame < 3 * 60; ++frame) RunFrame(engine, 1.0 / 60);
    EXPECT_EQ(got, std::vector<std::string>{"server"});
    EXPECT_TRUE(fs::exists(inbox / "bad" / "bad.json"));
    EXPECT_TRUE(fs::exists(inbox / "done" / "a.json"));
}

}  // namespace
}  // namespace pg
