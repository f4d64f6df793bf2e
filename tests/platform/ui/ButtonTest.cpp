// Button clicks through injected pointer input: a press and a release over
// the same button, nothing in the way, and the button clickable.
#include <gtest/gtest.h>

#include <functional>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace pg {
namespace {

// Plays pointer input into a scene with one button and checks that each click leaves by two
// routes: a call by method name on another component, and a listener added in code. Table cases
// alter a fresh scene, run one frame, then feed one list of events per frame and hold both
// counters to the same number. The single tests after the table look at the moments in between:
// the button's state and drawn quad while held, the hit query, and what a copy carries over.
class ClickCounter : public Behaviour {
  public:
    int clicks = 0;
    // The name given here is the one MethodCall::method must spell, as ButtonScene does; the two
    // strings have to change together.
    void Methods(MethodTable& m) override { m.Add("OnClick_Count", &ClickCounter::OnClick_Count); }
    void OnClick_Count() { ++clicks; }
};

// A 200x100 button in the middle of the screen: (260,590)-(460,690).
struct ButtonScene : test::UiScene {
    Button* button;
    Image* image;
    ClickCounter* counter;
    int listenerCalls = 0;
    ButtonScene() {
        GameObject* g = Element("Play", nullptr, {0, 0}, {200, 100});
        image = g->AddComponent<Image>();
        image->sprite = "btn_play";
        button = g->AddComponent<Button>();
        // The counter sits on an object of its own, so switching the button off or copying it
        // leaves the counter in place to receive calls.
        counter = engine.CreateObject("Screen")->AddComponent<ClickCounter>();
        MethodCall call;
        call.target = counter;
        call.method = "OnClick_Count";
        button->onClick.push_back(call);
        // The listener captures this, so a ButtonScene has to stay where it was built: a copied or
        // moved one would still count into the old object.
        button->AddListener([this] { ++listenerCalls; });
    }
};

constexpr glm::vec2 kOn{360, 640};
// Five units inside the right and top edges (460 - 455, 690 - 685): far from kOn, yet still over
// the button.
constexpr glm::vec2 kOnEdge{455, 685};
// Straight below kOn, 290 units under the button's bottom edge at 590.
constexpr glm::vec2 kOff{360, 300};

struct Case {
    const char* name;
    std::function<void(ButtonScene&)> setup;
    // The outer list is frames and the inner one is the events delivered within that frame, so
    // {{down, up}} is a tap inside one frame and {{down}, {up}} spans two.
    std::vector<std::vector<InputEvent>> frames;
    int clicks;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Clicks : public ::testing::TestWithParam<Case> {};

TEST_P(Clicks, CountIsRight) {
    const Case& c = GetParam();
    ButtonScene s;
    // A nullptr setup makes an empty std::function, and calling one throws.
    if (c.setup) c.setup(s);
    s.Step();
    for (const auto& events : c.frames) s.Step(events);
    // One more frame without input, so that a late or repeated click would still show in the
    // counts.
    s.Step();
    EXPECT_EQ(s.counter->clicks, c.clicks) << c.name;
    EXPECT_EQ(s.listenerCalls, c.clicks) << c.name;
}

using E = InputEvent;
INSTANTIATE_TEST_SUITE_P(
    Table, Clicks,
    ::testing::Values(
        Case{"press_release_over", nullptr, {{E::PointerDown(kOn)}, {E::PointerUp(kOnEdge)}}, 1},
        Case{"tap_in_one_frame", nullptr, {{E::PointerDown(kOn), E::PointerUp(kOn)}}, 1},
        Case{"released_elsewhere",
             nullptr,
             {{E::PointerDown(kOn)}, {E::PointerMove(kOff)}, {E::PointerUp(kOff)}},
             0},
        Case{"slid_off_and_back",
             nullptr,
             {{E::PointerDown(kOn)},
              {E::PointerMove(kOff)},
              {E::PointerMove(kOn)},
              {E::PointerUp(kOn)}},
             1},
        Case{"pressed_elsewhere",
             nullptr,
             {{E::PointerDown(kOff)}, {E::PointerMove(kOn)}, {E::PointerUp(kOn)}},
             0},
        Case{"not_interactable",
             [](ButtonScene& s) { s.button->interactable = false; },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             0},
        Case{"button_disabled",
             [](ButtonScene& s) { s.button->SetEnabled(false); },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             0},
        Case{"covered_by_an_image",
             [](ButtonScene& s) {
                 // Alpha 0 makes the cover invisible but not absent: it still takes the press.
                 s.Element("cover", nullptr, {0, 0}, {720, 1280})->AddComponent<Image>()->color.a =
                     0;
             },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             0},
        Case{"covered_by_a_label",
             [](ButtonScene& s) {
                 // The label is as large as the image cover above, but text is no raycast target
                 // unless told to be, so the press goes through it.
                 s.Element("label", nullptr, {0, 0}, {720, 1280})->AddComponent<Text>()->text = "x";
             },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             1},
        Case{"cover_ignores_raycasts",
             [](ButtonScene& s) {
                 s.Element("cover", nullptr, {0, 0}, {720, 1280})
                     ->AddComponent<Image>()
                     ->raycastTarget = false;
             },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             1},
        Case{"covered_by_a_higher_canvas",
             [](ButtonScene& s) {
                 // Order 10 puts this canvas over the scene's own, and -10 in the next case puts
                 // one under it; only the upper one may take the press.
                 GameObject* top = s.AddCanvas("Popup", 10);
                 s.Element("dim", top, {0, 0}, {720, 1280})->AddComponent<Image>();
             },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             0},
        Case{"above_a_lower_canvas",
             [](ButtonScene& s) {
                 GameObject* back = s.AddCanvas("Back", -10);
                 s.Element("bg", back, {0, 0}, {720, 1280})->AddComponent<Image>();
             },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             1},
        Case{"group_not_interactable",
             [](ButtonScene& s) { s.canvas->AddComponent<CanvasGroup>()->interactable = false; },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             0},
        Case{"label_child_is_part_of_the_button",
             [](ButtonScene& s) {
                 auto* caption = s.Element("caption", s.button->gameObject(), {0, 0}, {200, 100})
                                     ->AddComponent<Text>();
                 // Now the caption itself is what the pointer hits, and the click has to find its
                 // way up to the Button on the parent.
                 caption->raycastTarget = true;
             },
             {{E::PointerDown(kOn)}, {E::PointerUp(kOn)}},
             1}),
    [](const ::testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

TEST(Button, TurningInteractableOffWhileHeldCancelsTheClick) {
    ButtonScene s;
    s.Press(kOn);
    // Changed between press and release: a press that began validly is not enough, the button must
    // still be interactable at the release.
    s.button->interactable = false;
    s.Release(kOn);
    EXPECT_EQ(s.counter->clicks, 0);
}

TEST(Button, PressedLookWhileHeldOverIt) {
    ButtonScene s;
    s.Step();
    // Taken by value, because the device's draw list changes with later frames and this quad is
    // the yardstick for them.
    const DrawQuad normal = s.device.draws.at(0).quad;
    EXPECT_EQ(normal.color, glm::vec4(1));
    s.Press(kOn);
    EXPECT_TRUE(s.button->IsPressedLook());
    // Press, Move and Release run a frame themselves, which is why the new draw can be read
    // without a Step.
    const DrawQuad pressed = s.device.draws.at(0).quad;
    EXPECT_LT(pressed.color.r, 0.9f);
    EXPECT_NEAR(pressed.size.x, normal.size.x * s.button->pressedScale, 1e-3);
    s.Move(kOff);
    EXPECT_FALSE(s.button->IsPressedLook());
    EXPECT_EQ(s.device.draws.at(0).quad.size, normal.size);
    s.Move(kOn);
    EXPECT_TRUE(s.button->IsPressedLook());
    s.Release(kOn);
    EXPECT_FALSE(s.button->IsPressedLook());
    EXPECT_EQ(s.device.draws.at(0).quad.color, glm::vec4(1));
    s.button->interactable = false;
    s.Step();
    EXPECT_EQ(s.device.draws.at(0).quad.color, s.button->disabledColor);
}

TEST(Button, PointerOverUiForTheInputLayer) {
    ButtonScene s;
    s.Element("hud", nullptr, {0, 500}, {720, 100})->AddComponent<Text>()->text = "Score";
    // Centred at 640 - 500 = 140, so it spans y 90 to 190; the label above spans 1090 to 1190. The
    // points queried below are their centres.
    GameObject* ghost = s.Element("ghost", nullptr, {0, -500}, {720, 100});
    ghost->AddComponent<Image>();
    ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    s.Step();
    UiSystem& ui = s.engine.Get<UiSystem>();
    EXPECT_TRUE(ui.PointerOverUi(kOn));
    EXPECT_FALSE(ui.PointerOverUi(kOff));
    EXPECT_FALSE(ui.PointerOverUi({360, 1140}));  // a label is not a target
    EXPECT_FALSE(ui.PointerOverUi({360, 140}));   // the group lets the pointer through
    // No frame is run before the query, so it has to answer from the objects' present state.
    s.button->gameObject()->SetActive(false);
    EXPECT_FALSE(ui.PointerOverUi(kOn));
}

TEST(Button, ACopyHasNoCodeListenersButKeepsDataCalls) {
    ButtonScene s;
    GameObject* copy = s.engine.Instantiate(*s.button->gameObject(), &s.canvas->transform);
    // The copy lies exactly over the original; with that one off, the tap can only reach the copy.
    s.button->gameObject()->SetActive(false);
    s.Step();
    s.Tap(kOn);
    EXPECT_EQ(s.counter->clicks, 1);
    EXPECT_EQ(s.listenerCalls, 0);
    EXPECT_EQ(copy->GetComponent<Button>()->listeners.value.size(), 0u);
}

}  // namespace
}  // namespace pg
