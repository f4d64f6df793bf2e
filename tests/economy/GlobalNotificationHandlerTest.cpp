// The push handler: subscribed when it starts, to the game's topic; each
// message written to the log line by line in a fixed order, its data sent
// as "NotificationLaunch"; the token received but never logged; nothing
// more once its object is gone. Also the whole road from a file in inbox/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "economy/GlobalNotificationHandler.h"
#include "platform/services/MessageInbox.h"
#include "platform/services/Messaging.h"

namespace pg::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Lines = std::vector<std::string>;

// Messages come from a queue the test fills.
struct PushGame : ServicesFixture {
    // Borrowed: the messaging service owns the queue once SetUp has handed it over, so the pointer
    // is good only as long as the service keeps that source.
    MessageQueue* queue = nullptr;
    void SetUp() override {
        ServicesFixture::SetUp();
        auto q = std::make_unique<MessageQueue>();
        // Taken before the move, which leaves q empty.
        queue = q.get();
        engine.Get<MessagingService>().UseSource(std::move(q));
    }
    // The game as it starts: analytics and the handler, which starts on the
    // first frame.
    void Started() {
        StartGame();
        Step();
    }
};

// A message with every part filled in; the cases below take parts away from it. The gift entry has
// an empty value, which must still be logged and sent.
PushMessage Full() {
    PushMessage m;
    m.notification =
        Notification{"Ten new levels", "Play them now", AndroidNotificationParams{"news"}};
    m.from = "/topics/Quillon";
    m.link = "https://example.org/levels";
    m.data = {{"screen", "map"}, {"gift", ""}};
    return m;
}

TEST_F(PushGame, StartsOnTheGamesTopicAndTakesTheTokenWithoutLoggingIt) {
    std::string token;
    // The test listens for the token itself, since it must know the text to look for in the log
    // and the events. It subscribes before the game starts so as not to miss it.
    engine.Get<MessagingService>().SubscribeTokenReceived(
        [&](const MessagingService&, const TokenReceivedEventArgs& e) { token = e.token; });
    Started();
    auto* handler = GameObject::Find("Analytics")->GetComponent<GlobalNotificationHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->isMessagingInitialized);
    EXPECT_EQ(handler->topic, "Quillon");
    EXPECT_EQ(engine.Get<MessagingService>().Topics(), Lines{"Quillon"});
    EXPECT_EQ(LogCount("Messaging initialized."), 1);
    Step();
    EXPECT_EQ(LogCount("Received a registration token."), 1);
    // An empty token would be found in every line, and the checks below would fail for the wrong
    // reason.
    ASSERT_FALSE(token.empty());
    for (const std::string& line : CapturedLog())
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    // The token must stay out of the analytics events as well as the log.
    for (const json& event : Events())
        EXPECT_EQ(event.dump().find(token), std::string::npos) << event.dump();
}

TEST_F(PushGame, SceneDataNamesAnotherTopic) {
    LoadObjectsFromString(engine, R"({"objects": [{"name": "Push", "components": [
        {"type": "GlobalNotificationHandler", "topic": "Testers"}]}]})",
                          "push");
    Step();
    // The scene's topic replaces the default one: the handler is subscribed to Testers alone, not
    // to Quillon as well.
    EXPECT_EQ(engine.Get<MessagingService>().Topics(), Lines{"Testers"});
}

// The Part's lines, in its order, for each shape of message.
TEST_F(PushGame, EachMessageIsLoggedLineByLineAndItsDataSent) {
    struct Case {
        const char* name;
        PushMessage message;
        Lines lines;
        const char* sent;  // NotificationLaunch's parameters; null: no event
    };
    PushMessage noAndroid = Full();
    noAndroid.notification->android.reset();
    PushMessage dataOnly;
    dataOnly.data = {{"reward", "100"}};
    PushMessage noData = Full();
    noData.data.clear();
    // A link that is present but empty differs from an absent one: it gets its own "link: " line,
    // while a message without a link gets none.
    PushMessage emptyLink;
    emptyLink.link = "";
    // Control characters in a message. Written raw, the line break in the title would start a log
    // line that looks like the game's own, so the log shows it as a backslash and an n. The event
    // keeps the original characters, since JSON escapes them itself.
    PushMessage hostile;
    hostile.notification = Notification{"line\nforged: yes", "tab\there", std::nullopt};
    hostile.data = {{"k\x01", "v\r"}};
    const std::vector<Case> cases = {
        {"everything",
         Full(),
         {"Received a new message", "title: Ten new levels", "body: Play them now",
          "android channel_id: news", "from: /topics/Quillon", "link: https://example.org/levels",
          "data:", "  screen: map", "  gift: "},
         R"([["screen", "map"], ["gift", ""]])"},
        {"no Android parameters",
         noAndroid,
         {"Received a new message", "title: Ten new levels", "body: Play them now",
          "from: /topics/Quillon", "link: https://example.org/levels", "data:", "  screen: map",
          "  gift: "},
         R"([["screen", "map"], ["gift", ""]])"},
        {"data without a notification",
         dataOnly,
         {"Received a new message", "data:", "  reward: 100"},
         R"([["reward", "100"]])"},
        {"no data",
         noData,
         {"Received a new message", "title: Ten new levels", "body: Play them now",
          "android channel_id: news", "from: /topics/Quillon", "link: https://example.org/levels"},
         nullptr},
        {"an empty link", emptyLink, {"Received a new message", "link: "}, nullptr},
        {"outside text escaped",
         hostile,
         {"Received a new message", "title: line\\nforged: yes", "body: tab\\there",
          "data:", "  k\\x01: v\\r"},
         R"([["k\u0001", "v\r"]])"},
    };
    // Start-up and the token both write to the log, so they are out of the way before the first
    // case.
    Started();
    Step();  // the token
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LogFrom must find this case's message and not the one before. Events are not cleared, so
        // they are counted from where they stood.
        ClearCapturedLog();
        const size_t before = Events().size();
        queue->Push(c.message);
        Step();
        EXPECT_EQ(LogFrom("Received a new message"), c.lines);
        const auto events = Events();
        // A message without data sends no event at all, rather than one with empty parameters.
        if (!c.sent) {
            EXPECT_EQ(events.size(), before);
            continue;
        }
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back()["event"], "NotificationLaunch");
        // The parameters are an array of pairs and not an object, which keeps the entries in the
        // message's order.
        EXPECT_EQ(events.back()["params"], json::parse(c.sent));
    }
}

// StartGame() is not called, so the handler stands in a scene without analytics. Nine lines is the
// full message as listed in the case "everything", and no events file may appear.
TEST_F(PushGame, WithoutAnalyticsTheMessageIsStillLogged) {
    LoadObjectsFromString(engine, R"({"objects": [{"name": "Push", "components": [
        {"type": "GlobalNotificationHandler"}]}]})",
                          "push");
    Step();
    queue->Push(Full());
    Step();
    EXPECT_EQ(LogFrom("Received a new message").size(), 9u);
    EXPECT_FALSE(fs::exists(SaveFolder() / AnalyticsFile::kFileName));
}

TEST_F(PushGame, OnceItsObjectIsGoneNothingReachesIt) {
    LoadObjectsFromString(engine, R"({"objects": [{"name": "Push", "components": [
        {"type": "GlobalNotificationHandler"}]}]})",
                          "push");
    Step();
    engine.Destroy(GameObject::Find("Push"));
    // The handler has to have unsubscribed by the end of this frame. The message is pushed only
    // afterwards, and three frames give it time to be delivered.
    Step();
    queue->Push(Full());
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(LogCount("Received a new message"), 0);
}

// From the first scene on, a level's own copy stands down: one handler,
// each message logged once.
TEST_F(PushGame, AfterALevelLoadsAMessageIsLoggedOnce) {
    // The first handler is running before the level brings its copy. Were both subscribed, the
    // message would be logged twice.
    Started();
    Load("Level1");
    Step();
    queue->Push(Full());
    Step();
    EXPECT_EQ(LogCount("Received a new message"), 1);
}

// ---- the whole road, through the save folder's inbox ----

struct InboxGame : ServicesFixture {
    fs::path Inbox() const { return SaveFolder() / MessageInbox::kFolderName; }
    void Drop(const std::string& name, const std::string& text) {
        // The stream does not create folders, and the inbox may not be there yet. The temporary
        // stream closes at the end of its statement, so the file is complete before the next frame
        // can read it.
        fs::create_directories(Inbox());
        std::ofstream(Inbox() / name) << text;
    }
};

TEST_F(InboxGame, AMessageFileGivesTheLogLinesAndTheEvent) {
    // The file names screen before reward, but the log and the event give reward first:
    // nlohmann::json keeps object keys sorted, so the order in the file is lost. Messages pushed
    // through the queue keep the order they were given.
    Drop("welcome.json", R"({ "from": "/topics/Quillon",
        "notification": { "title": "Welcome back", "body": "A gift waits",
                          "android": { "channel_id": "gifts" } },
        "data": { "screen": "store", "reward": "100" } })");
    StartGame();
    Step();  // the handler starts
    Step();  // the inbox is read
    EXPECT_EQ(LogFrom("Received a new message"),
              (Lines{"Received a new message", "title: Welcome back", "body: A gift waits",
                     "android channel_id: gifts", "from: /topics/Quillon", "data:", "  reward: 100",
                     "  screen: store"}));
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "NotificationLaunch");
    EXPECT_EQ(events[0]["params"], json::parse(R"([["reward", "100"], ["screen", "store"]])"));
    // The file is moved out of the inbox once it is read, so it is not delivered a second time.
    EXPECT_TRUE(fs::exists(Inbox() / "done" / "welcome.json"));
    EXPECT_FALSE(fs::exists(Inbox() / "welcome.json"));
}

TEST_F(InboxGame, AMalformedFileGoesToBadAndTheGameGoesOn) {
    // The JSON itself parses; the fault is the reward, a number where the data of a message must
    // be text. The welcome message above writes it as "100" in quotes.
    Drop("broken.json", R"({"data": {"reward": 100}})");
    StartGame();
    // Runs 180 frames, so that a file left in place and tried again would show up as a second log
    // line.
    for (int i = 0; i < 3 * 60; ++i) Step();
    EXPECT_TRUE(fs::exists(Inbox() / "bad" / "broken.json"));
    int lines = 0;
    for (const std::string& line : CapturedLog())
        lines += line.find("inbox/broken.json") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(LogCount("Received a new message"), 0);
    // Play goes on, and the next message arrives as ever.
    Drop("next.json", R"({"data": {"k": "v"}})");
    // Waits many frames instead of one, so the test does not depend on which frame looks into the
    // inbox.
    for (int i = 0; i < 90; ++i) Step();
    EXPECT_EQ(LogCount("Received a new message"), 1);
}

}  // namespace
}  // namespace pg::test
