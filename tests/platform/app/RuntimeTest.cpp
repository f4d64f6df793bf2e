/*
 * Drives a whole runtime over the headless back end, one frame at a time, and checks what the
 * game's objects saw and in what order. Small fixture scenes hold probe behaviours that append
 * each callback to one shared list, which a test empties before the part it wants to check.
 * Requests such as a scene load, a web address or a quit are made between frames and take effect
 * only when the next frame runs, so each test asks, runs a frame and then looks. The last test
 * needs only an engine, since refused addresses must not even be queued.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"

namespace pg {
namespace {

// One list for all probes, because the tests check the order between objects as well as within
// one. It outlives each test, so the fixture clears it in SetUp.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Notes the moments it sees, with its label.
class SceneProbe : public Behaviour {
  public:
    std::string label;
    // The label comes from the scene file through this visitor, so each object there names itself
    // in the list. The broken scene is refused over this very field.
    void Fields(FieldVisitor& v) override { v("label", label); }
    void Note(const std::string& what) { Calls().push_back(label + ":" + what); }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnMouseDown() override { Note("OnMouseDown"); }
    void OnMouseDrag() override { Note("OnMouseDrag"); }
    void OnMouseUp() override { Note("OnMouseUp"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The runtime is built on the back end, so the back end must stay declared before it.
struct RuntimeFixture : ::testing::Test {
    HeadlessBackend backend{720, 1280};
    Runtime runtime{backend};
    void SetUp() override {
        // Has to come before Boot: the scene files refer to the probe by this name.
        Types::Register<SceneProbe>("SceneProbe");
        Assets::SetRoots({std::string(PG_TEST_DIR) + "/platform/app/fixtures", PG_ASSETS_DIR});
        Calls().clear();
    }
    void Frame() { runtime.Frame(1.0 / 50); }  // one physics step a frame
    // Returns what was noted since the last call and empties the list, so each check covers only
    // the frames in between. A bare call throws away notes that don't matter.
    std::vector<std::string> Take() {
        auto c = Calls();
        Calls().clear();
        return c;
    }
};

// Boot wakes the objects but does not start them; Start waits for the first frame, where every
// Start comes before any FixedUpdate, and every FixedUpdate before any Update.
TEST_F(RuntimeFixture, FrameOrderAndEndOfFrameSceneSwitch) {
    runtime.Boot();
    EXPECT_EQ(runtime.engine().scenes.Active().name, "First");
    EXPECT_EQ(runtime.engine().scenes.Active().buildIndex, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"local:Awake", "keeper:Awake"}));
    Frame();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"local:Start", "keeper:Start", "local:FixedUpdate",
                                        "keeper:FixedUpdate", "local:Update", "keeper:Update"}));

    // A load asked for during a frame happens at its end: this frame still
    // runs the old scene.
    SceneManager::LoadScene(1);
    Frame();
    auto calls = Take();
    // Guards the indexing below, where size() - 3 on a shorter list would wrap round to a huge
    // unsigned number.
    ASSERT_GE(calls.size(), 4u);
    // Counted from the end, because the old scene's own updates for this frame come first. The old
    // scene is destroyed before the new one wakes.
    EXPECT_EQ(calls[calls.size() - 3], "local:OnDestroy");
    EXPECT_EQ(calls[calls.size() - 2], "other:Awake");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(GameObject::Find("Local"), nullptr);
    ASSERT_NE(GameObject::Find("Keeper"), nullptr);  // kept across the load
    Frame();
    calls = Take();
    EXPECT_EQ(calls.front(), "other:Start");  // the kept object does not start again
}

// The file has to be checked before anything is torn down; otherwise a bad scene would leave the
// game with neither the old objects nor the new ones.
TEST_F(RuntimeFixture, ABrokenSceneIsRefusedAndTheGameStaysWhereItWas) {
    CaptureLog(true);
    ClearCapturedLog();
    runtime.Boot();
    Frame();
    Take();
    SceneManager::LoadScene("Broken");
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    const std::string refused = runtime.engine().scenes.RefusedLoad();
    // The refusal gives the file and the path to the bad value inside it: second object, first
    // component, its label.
    EXPECT_NE(refused.find("scenes/Broken.json: /objects/1/components/0/label: "),
              std::string::npos)
        << refused;
    const auto& log = CapturedLog();
    // Both parts must be in the same log line, so whoever reads it sees which scene failed and
    // where.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("'Broken' not loaded") != std::string::npos &&
               line.find("Broken.json: /objects/1") != std::string::npos;
    }));
    CaptureLog(false);
    const auto calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "local:OnDestroy"), 0) << "nothing went";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fine:Awake"), 0) << "nothing came";
    EXPECT_EQ(GameObject::Find("Fine"), nullptr);
    Frame();
    // No Start appears here: the objects were left running, not rebuilt.
    EXPECT_EQ(Take(), (std::vector<std::string>{"local:FixedUpdate", "keeper:FixedUpdate",
                                                "local:Update", "keeper:Update"}))
        << "play goes on in the scene it had";
}

// While allowSceneActivation is false the load stays pending across frames and the old scene
// remains active. Once it is true, the next frame switches scenes and sets isDone.
TEST_F(RuntimeFixture, BackgroundLoadReportsDone) {
    runtime.Boot();
    auto op = SceneManager::LoadSceneAsync("Second");
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = false;
    Frame();
    EXPECT_FALSE(op->isDone);  // held back
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(RuntimeFixture, DragGoesToTheObjectUnderThePressButNotThroughTheUi) {
    runtime.Boot("Second");
    Frame();
    Take();
    // The handle sits at world (0, -4): window pixel (360, 240) from the bottom,
    // under the UI panel that covers the lowest 300 canvas units.
    backend.PointerDown({360, 240});
    Frame();
    backend.PointerUp({360, 240});
    Frame();
    // The press hits both the panel and the handle behind it. The panel takes it, so not one mouse
    // callback may appear, not even the release.
    for (const auto& c : Take()) EXPECT_EQ(c.find("OnMouse"), std::string::npos) << c;

    GameObject* handle = GameObject::Find("Handle");
    // Four world units up is 400 pixels here, from y 240 to 640, which clears the panel's 300.
    handle->transform.SetPosition({0, 0, 0});  // world (0, 0): the window's centre
    Frame();
    Take();
    backend.PointerDown({360, 640});
    Frame();
    // 140 pixels right and 60 up, or 1.4 by 0.6 world units. The object that took the press keeps
    // the pointer until release, wherever it goes.
    backend.PointerMove({500, 700});  // off the collider: the drag goes on
    Frame();
    backend.PointerUp({500, 700});
    Frame();
    std::vector<std::string> mouse;
    for (const auto& c : Take())
        if (c.find("OnMouse") != std::string::npos) mouse.push_back(c);
    EXPECT_EQ(mouse, (std::vector<std::string>{"handle:OnMouseDown", "handle:OnMouseDrag",
                                               "handle:OnMouseDrag", "handle:OnMouseUp"}));
}

TEST_F(RuntimeFixture, LosingFocusHoldsTheWholeGameUntilItReturns) {
    runtime.Boot();
    runtime.engine().time.timeScale = 0.5f;
    Frame();
    // A copy, not a reference, so it keeps the values from before the focus was lost.
    const TimeState before = runtime.engine().time;
    backend.SetFocused(false);
    // Five frames would add 0.1 s of unscaled time if the game were running.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_DOUBLE_EQ(runtime.engine().time.time, before.time);
    EXPECT_DOUBLE_EQ(runtime.engine().time.unscaledTime, before.unscaledTime)
        << "real-time waits hold too";
    EXPECT_EQ(runtime.engine().time.frameCount, before.frameCount) << "no handler runs";
    EXPECT_FLOAT_EQ(runtime.engine().time.timeScale, 0.5f) << "the game's own scale is untouched";
    backend.SetFocused(true);
    Frame();
    EXPECT_FLOAT_EQ(runtime.engine().time.timeScale, 0.5f);
    EXPECT_GT(runtime.engine().time.time, before.time);
}

// OpenURL answers at once whether the address is accepted, but the back end receives it only
// during the next frame, in the order asked. The scheme may be in capitals, and the text is passed
// on unchanged.
TEST_F(RuntimeFixture, TheGameCanQuitAndOpenWebAddressesThroughTheBackEnd) {
    runtime.Boot();
    Frame();
    EXPECT_TRUE(Application::OpenURL("https://example.org/plumeguard?from=game"));
    EXPECT_TRUE(Application::OpenURL("HTTP://example.org"));
    EXPECT_FALSE(runtime.QuitRequested());
    Frame();
    EXPECT_EQ(backend.OpenedUrls(),
              (std::vector<std::string>{"https://example.org/plumeguard?from=game",
                                        "HTTP://example.org"}));
    // Only a request: QuitRequested turns true once a frame has picked it up.
    Application::Quit();
    Frame();
    EXPECT_TRUE(runtime.QuitRequested()) << "the main loop ends after this frame";
}

TEST_F(RuntimeFixture, RunEndsAfterItsFrameLimitOrAtAQuit) {
    runtime.Boot();
    EXPECT_EQ(runtime.Run(5), 0);
    EXPECT_EQ(runtime.frames(), 5u);
    runtime.Run(3);  // a limit counts from where the run starts
    EXPECT_EQ(runtime.frames(), 8u);
    // The back end's quit ends the run within the frame that reads it.
    backend.RequestQuit();
    // The limit of 100 is never reached. The frame that reads the quit still counts, so the total
    // goes from 8 to 9.
    runtime.Run(100);
    EXPECT_EQ(runtime.frames(), 9u);
    EXPECT_TRUE(runtime.QuitRequested());
}

TEST(Application, OnlyPlainWebAddressesAreOpened) {
    Engine engine;
    // Beyond other schemes and missing hosts, the list covers spaces and line breaks, which could
    // make one address read as several arguments when it is handed to the system.
    const char* refused[] = {
        "",
        "https://",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.org",
        "example.org",
        "https://exa mple.org",
        "https://example.org\n--flag",
        "mailto:a@b.c",
        " https://example.org",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Application::OpenURL(url));
    }
    EXPECT_TRUE(engine.Get<Application>().urlsToOpen.empty()) << "nothing refused is handed on";
}

}  // namespace
}  // namespace pg
