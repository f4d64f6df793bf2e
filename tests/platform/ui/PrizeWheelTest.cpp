// The prize wheel through the engine: which slice a spin picks, where the
// wheel stops, and that every accepted spin pays exactly one result.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/app/RegisterPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/TestFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/PrizeWheel.h"

namespace pg {
namespace {

// A 400x400 wheel image turned by a PrizeWheel on its parent; every result
// is recorded in order.
struct WheelScene : test::UiScene {
    PrizeWheel* wheel;
    GameObject* disc;
    // Filled by the listener below, one entry per paid spin, so its size is the number of
    // payments.
    std::vector<int> results;

    explicit WheelScene(const std::vector<float>& weights) {
        GameObject* panel = Element("Wheel", nullptr, {0, 0}, {400, 400});
        disc = Element("Disc", panel, {0, 0}, {400, 400});
        disc->AddComponent<Image>()->sprite = "wheel";
        wheel = panel->AddComponent<PrizeWheel>();
        // The component sits on the panel but turns the disc, so the tests read the angle from the
        // disc and switch the panel off.
        wheel->wheel = disc;
        for (float w : weights) wheel->slices.push_back({w, {}});
        wheel->AddResultListener([this](int slice) { results.push_back(slice); });
    }
    // A spin still under way pays as the engine takes the wheel down, after
    // this scene's own members are gone: it ends here, while they are not.
    ~WheelScene() { wheel->FinishSpin(); }
    // Enough 1/60 s frames for a whole spin and a few more.
    void StepThroughSpin() {
        // Reads duration at the time of the call, so set it first. A duration of 2 gives 125
        // frames; a negative one such as -1 gives -55, and the loop then runs none.
        const int frames = static_cast<int>(std::ceil(wheel->duration * 60)) + 5;
        for (int i = 0; i < frames; ++i) Step();
    }
};

// The slice under a pointer at the top, worked out from the disc's rotation
// alone: turn the pointer's direction into the disc's own frame and read its
// clockwise angle from "up".
int SliceAtPointer(const GameObject& disc, const PrizeWheel& w, float* degreesIntoSlice = nullptr) {
    const float z = disc.transform.localEulerAngles.z * std::numbers::pi_v<float> / 180;
    const float x = std::sin(z);  // (0,1) rotated by -z
    const float y = std::cos(z);
    // With x as the first argument atan2 measures clockwise from up, not counter-clockwise from
    // the right. A disc turned to z = 100 gives 100 degrees; with four slices and no offset that
    // is slice 1, 10 degrees in.
    float clockwise = std::atan2(x, y) * 180 / std::numbers::pi_v<float> - w.angleOffset;
    // fmod keeps the sign of its first argument, so one call would leave -30 as it is; adding 360
    // and folding again gives 330, and positive angles come out unchanged.
    clockwise = std::fmod(std::fmod(clockwise, 360.0f) + 360.0f, 360.0f);
    const float width = 360.0f / static_cast<float>(w.slices.size());
    const int slice = static_cast<int>(clockwise / width);
    if (degreesIntoSlice) *degreesIntoSlice = clockwise - static_cast<float>(slice) * width;
    return slice;
}

TEST(PrizeWheel, PicksSlicesInProportionToTheirWeights) {
    const std::vector<float> weights{1, 2, 3, 0, 4};
    WheelScene s(weights);
    Random::InitState(20261224);
    constexpr int kSpins = 20000;
    std::vector<int> counts(weights.size(), 0);
    for (int i = 0; i < kSpins; ++i) {
        // FinishSpin ends the spin at once without a frame, which keeps 20000 spins cheap;
        // ChosenSlice still tells the winner afterwards.
        ASSERT_TRUE(s.wheel->Spin());
        s.wheel->FinishSpin();
        ++counts[static_cast<size_t>(s.wheel->ChosenSlice())];
    }
    ASSERT_EQ(s.results.size(), static_cast<size_t>(kSpins));
    for (size_t i = 0; i < weights.size(); ++i) {
        // The weights add up to 10; change them and this divisor has to follow.
        const double p = weights[i] / 10.0;
        const double expected = kSpins * p;
        // Six standard deviations: a fixed seed makes it exact anyway, and a
        // stream change still cannot put a fair wheel outside it.
        const double tolerance = 6 * std::sqrt(kSpins * p * (1 - p));
        // For weight 1, p is 0.1: 2000 wins expected, give or take 6 * sqrt(1800), about 255. For
        // weight 0 both expectation and tolerance are 0, so a single win fails.
        EXPECT_NEAR(counts[i], expected, tolerance) << "slice " << i;
    }
    EXPECT_EQ(counts[3], 0);
}

TEST(PrizeWheel, ZeroWeightSlicesNeverWin) {
    // The zeros stand first, last and between winners, so a draw at either end of the range or on
    // a boundary would show up. The 0.001 checks that a tiny weight still wins when it is the only
    // one.
    for (const std::vector<float>& weights : std::vector<std::vector<float>>{
             {0, 0, 5, 0}, {7, 0, 0, 0}, {0, 0, 0, 0.001f}, {0, 1, 0, 1, 0}}) {
        WheelScene s(weights);
        Random::InitState(7);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_TRUE(s.wheel->Spin());
            s.wheel->FinishSpin();
            EXPECT_GT(weights[static_cast<size_t>(s.wheel->ChosenSlice())], 0)
                << "slice " << s.wheel->ChosenSlice();
        }
    }
}

TEST(PrizeWheel, ASpinRunningRefusesAnotherAndPaysOnce) {
    WheelScene s({1, 1, 1, 1, 1, 1, 1, 1});
    // Capture starts before the first spin, so the check for an empty log below covers the whole
    // spin as well as the refusal.
    CaptureLog(true);
    ClearCapturedLog();
    Random::InitState(3);
    s.Step();
    ASSERT_TRUE(s.wheel->Spin());
    const int chosen = s.wheel->ChosenSlice();
    EXPECT_TRUE(s.wheel->IsSpinning());
    // One second of frames, which has to stay shorter than the default duration: the refusal needs
    // a spin still under way.
    for (int i = 0; i < 60; ++i) s.Step();
    EXPECT_TRUE(s.wheel->IsSpinning());
    // Comparing the generator's state shows even a draw whose result was thrown away; a refused
    // spin must not shift later random numbers.
    const uint64_t stream = Random::Gameplay().State();
    EXPECT_FALSE(s.wheel->Spin());
    EXPECT_EQ(Random::Gameplay().State(), stream);  // a refusal draws nothing
    EXPECT_EQ(s.wheel->ChosenSlice(), chosen);
    EXPECT_TRUE(s.results.empty());
    s.StepThroughSpin();
    EXPECT_FALSE(s.wheel->IsSpinning());
    EXPECT_EQ(s.results, std::vector<int>{chosen});
    // Two more seconds at rest, in which a second payment for the same spin would turn up.
    for (int i = 0; i < 120; ++i) s.Step();
    EXPECT_EQ(s.results.size(), 1u);
    EXPECT_TRUE(CapturedLog().empty());  // refusing a busy wheel is not a fault
    CaptureLog(false);
    // Once stopped it spins again, and that spin pays once more.
    ASSERT_TRUE(s.wheel->Spin());
    s.StepThroughSpin();
    EXPECT_EQ(s.results.size(), 2u);
}

TEST(PrizeWheel, AResultHandlerMaySpinAgain) {
    WheelScene s({1, 1, 1});
    Random::InitState(11);
    int respins = 0;
    // Spin is called from inside the result callback, so the wheel must already count as stopped
    // when it tells its listeners, or respins would stay 0. This listener refers to a local that
    // is destroyed before s, whose destructor ends a running spin; the passes below therefore have
    // to outlast the last respin.
    s.wheel->AddResultListener([&](int) {
        if (respins < 2 && s.wheel->Spin()) ++respins;
    });
    s.wheel->Spin();
    // The first spin and two respins take three passes; the fourth shows that nothing further
    // starts.
    for (int spin = 0; spin < 4; ++spin) s.StepThroughSpin();
    EXPECT_EQ(respins, 2);
    EXPECT_EQ(s.results.size(), 3u);
}

// One row of wheel settings and a starting angle; the test runs it once for every slice as the
// target.
struct Landing {
    int slices;
    float angleOffset;
    float startTurn;  // the disc's rotation before the spin
    int turns;
    friend void PrintTo(const Landing& c, std::ostream* os) {
        *os << c.slices << " slices, offset " << c.angleOffset << ", from " << c.startTurn << ", "
            << c.turns << " turns";
    }
};

class LandsOnItsSlice : public ::testing::TestWithParam<Landing> {};

// Forces each slice in turn, follows the disc frame by frame to check direction and distance, then
// checks the stop with SliceAtPointer, which does not rely on the wheel's own arithmetic.
TEST_P(LandsOnItsSlice, UnderThePointerAfterTheTurnsAskedFor) {
    const Landing c = GetParam();
    WheelScene s(std::vector<float>(static_cast<size_t>(c.slices), 1.0f));
    s.wheel->angleOffset = c.angleOffset;
    s.wheel->turns = c.turns;
    s.wheel->duration = 2;
    Random::InitState(5);
    s.Step();
    for (int target = 0; target < c.slices; ++target) {
        // Put back for every target, since the previous spin left the disc at its own stop.
        s.disc->transform.localEulerAngles.z = c.startTurn;
        s.wheel->forcedResult = target;
        ASSERT_TRUE(s.wheel->Spin());
        // Clockwise only, and at least the whole turns asked for.
        float previous = s.disc->transform.localEulerAngles.z;
        // Sums the clockwise degrees seen per frame. The frame that ends the spin leaves the loop
        // before it is measured, so the last small step is missing from the sum.
        float turned = 0;
        while (s.wheel->IsSpinning()) {
            s.Step();
            if (!s.wheel->IsSpinning()) break;
            const float z = s.disc->transform.localEulerAngles.z;
            // Positive z is counter-clockwise, so a clockwise wheel may only go down; the margin
            // is for float rounding.
            EXPECT_LE(z, previous + 1e-3f);
            turned += previous - z;
            previous = z;
        }
        // One slice width is allowed off the full turns: with 8 slices and 5 turns at least 1800 -
        // 45 = 1755 degrees must have been seen.
        EXPECT_GE(turned, 360.0f * static_cast<float>(c.turns) - 360.0f / c.slices);
        ASSERT_EQ(s.results.back(), target);
        float into = 0;
        EXPECT_EQ(SliceAtPointer(*s.disc, *s.wheel, &into), target);
        EXPECT_EQ(s.wheel->SliceUnderPointer(), target);
        // Inside the landing spread, well clear of the slice's edges.
        const float width = 360.0f / static_cast<float>(c.slices);
        // The spread is a fraction of the half slice. With 8 slices the middle lies 22.5 degrees
        // in, and a spread of 0.5, say, would allow 11.25 to 33.75.
        EXPECT_NEAR(into, width / 2, s.wheel->landingSpread * width / 2 + 1e-3f);
    }
    EXPECT_EQ(s.results.size(), static_cast<size_t>(c.slices));
}

// The starting angles include one beyond a full turn backwards and one just short of a turn, the
// offsets go both ways, and there are rows with no whole turns and with a single 360-degree slice.
INSTANTIATE_TEST_SUITE_P(Table, LandsOnItsSlice,
                         ::testing::Values(Landing{8, 0, 0, 5}, Landing{10, 0, 123, 3},
                                           Landing{3, 22.5f, -700, 1}, Landing{8, -40, 359, 0},
                                           Landing{1, 0, 45, 2}));

TEST(PrizeWheel, EasesOutToItsStop) {
    WheelScene s({1, 1, 1, 1});
    s.wheel->easing = "OutCubic";
    s.wheel->duration = 3;
    Random::InitState(9);
    s.Step();
    ASSERT_TRUE(s.wheel->Spin());
    std::vector<float> steps;
    float previous = s.disc->transform.localEulerAngles.z;
    // Three seconds are 180 frames; stopping at 170 keeps the spin running, so the last step
    // measured is still part of the easing.
    for (int i = 0; i < 170; ++i) {
        s.Step();
        const float z = s.disc->transform.localEulerAngles.z;
        steps.push_back(previous - z);
        previous = z;
    }
    ASSERT_TRUE(s.wheel->IsSpinning());
    // Fast at first, crawling at the end.
    EXPECT_GT(steps.front(), 10 * steps.back());
    EXPECT_GT(steps.back(), 0);
}

// The way from one angle to another, -180 to 180 degrees.
float AngleStep(float from, float to) {
    // The remainder lies between -360 and 360, and the next line folds it to the shorter way
    // round: from 350 to 10 it is -340, which becomes 20. Exactly -180 is returned as 180.
    const float d = std::fmod(to - from, 360.0f);
    return d > 180 ? d - 360 : (d <= -180 ? d + 360 : d);
}

TEST(PrizeWheel, IsDrawnTurningClockwise) {
    WheelScene s({1, 1, 1, 1});
    Random::InitState(6);
    s.Step();
    // The disc is the only thing drawn, which makes draw 0 the disc in the frames below.
    ASSERT_EQ(s.device.draws.size(), 1u);
    ASSERT_TRUE(s.wheel->Spin());
    float previous = s.device.draws.at(0).quad.angle;
    for (int i = 0; i < 30; ++i) {
        s.Step();
        const DrawQuad& quad = s.device.draws.at(0).quad;
        // Compared as a step between angles, since the quad and the transform may differ by whole
        // turns and still look the same.
        EXPECT_NEAR(AngleStep(s.disc->transform.localEulerAngles.z, quad.angle), 0, 1e-3f);
        // Only tells the direction while a frame turns the disc by less than half a turn; beyond
        // that the shorter way round is the other one.
        EXPECT_LT(AngleStep(previous, quad.angle), 0);  // counter-clockwise angles going down
        previous = quad.angle;
    }
}

TEST(PrizeWheel, TurnsOnRealTimeUnlessToldToFollowTheGame) {
    for (bool unscaled : {true, false}) {
        WheelScene s({1, 1});
        s.wheel->unscaledTime = unscaled;
        s.wheel->duration = 1;
        // Stops game time while frames keep coming, so only a wheel on unscaled time can move.
        s.engine.time.timeScale = 0;
        Random::InitState(2);
        s.Step();
        ASSERT_TRUE(s.wheel->Spin());
        // 90 frames are 1.5 seconds, past the one-second duration; the wheel on game time is still
        // spinning and has paid nothing.
        for (int i = 0; i < 90; ++i) s.Step();
        EXPECT_EQ(s.results.size(), unscaled ? 1u : 0u) << "unscaled " << unscaled;
        EXPECT_EQ(s.wheel->IsSpinning(), !unscaled);
    }
}

TEST(PrizeWheel, TakenOutOfPlayMidSpinItStillPaysOnce) {
    WheelScene s({1, 1, 1, 1, 1});
    Random::InitState(4);
    s.Step();
    ASSERT_TRUE(s.wheel->Spin());
    for (int i = 0; i < 30; ++i) s.Step();
    // The checks that follow run without another frame: switching the object off must itself stop
    // the spin, pay it and put the disc at its final angle.
    s.wheel->gameObject()->SetActive(false);
    EXPECT_FALSE(s.wheel->IsSpinning());
    ASSERT_EQ(s.results.size(), 1u);
    EXPECT_EQ(s.results[0], s.wheel->ChosenSlice());
    EXPECT_EQ(SliceAtPointer(*s.disc, *s.wheel), s.wheel->ChosenSlice());
    // Back in play, the spin must neither resume nor pay again.
    s.wheel->gameObject()->SetActive(true);
    s.StepThroughSpin();
    EXPECT_EQ(s.results.size(), 1u);
}

TEST(PrizeWheel, TheSameSeedGivesTheSameSpins) {
    auto run = [](uint64_t seed) {
        WheelScene s({5, 1, 3, 0, 2, 8});
        // Seeded after the scene is built, so each run starts its spins from the same point in the
        // stream.
        Random::InitState(seed);
        std::vector<float> stops;
        for (int i = 0; i < 40; ++i) {
            s.wheel->Spin();
            s.wheel->FinishSpin();
            stops.push_back(s.disc->transform.localEulerAngles.z);
        }
        return std::pair{s.results, stops};
    };
    // The stops are compared as exact floats, so where in the slice the disc lands must repeat as
    // well, not just which slice wins.
    EXPECT_EQ(run(77), run(77));
    EXPECT_NE(run(77).first, run(78).first);
}

struct BadWheel {
    const char* name;
    std::vector<float> weights;
    std::function<void(PrizeWheel&)> tweak;
    // Text the log line has to contain, so that a row cannot pass by being refused for some other
    // reason.
    const char* why;
    friend void PrintTo(const BadWheel& c, std::ostream* os) { *os << c.name; }
};

class RefusesBadData : public ::testing::TestWithParam<BadWheel> {};

TEST_P(RefusesBadData, WithOneLogLineAndNoDraw) {
    const BadWheel& c = GetParam();
    WheelScene s(c.weights);
    if (c.tweak) c.tweak(*s.wheel);
    // Capture covers the frame before the spin too, so anything logged by that frame would break
    // the count of one line.
    CaptureLog(true);
    ClearCapturedLog();
    Random::InitState(1);
    // A bad wheel has to be turned down before the generator is touched; the state is compared
    // after the attempt.
    const uint64_t stream = Random::Gameplay().State();
    s.Step();
    EXPECT_FALSE(s.wheel->Spin());
    const std::vector<std::string> lines = CapturedLog();
    CaptureLog(false);
    ClearCapturedLog();
    EXPECT_FALSE(s.wheel->IsSpinning());
    EXPECT_EQ(Random::Gameplay().State(), stream);
    ASSERT_EQ(lines.size(), 1u);
    // "Wheel" is the name of the object carrying the component, which lets a reader of the log
    // find it.
    EXPECT_NE(lines[0].find("prize wheel Wheel: spin refused"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    s.StepThroughSpin();
    EXPECT_TRUE(s.results.empty());
}

// With two slices the valid forced results are 0 and 1, so 2 is the first past the end. The rows
// for a wheel switched off, by object or by component, have sound data and fail only on being out
// of play.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusesBadData,
    ::testing::Values(
        BadWheel{"no_slices", {}, nullptr, "no slices"},
        BadWheel{"negative_weight", {1, -2, 3}, nullptr, "negative"},
        BadWheel{"not_a_number", {1, std::nanf(""), 3}, nullptr, "not a number"},
        BadWheel{"all_zero", {0, 0, 0}, nullptr, "every slice weight is zero"},
        BadWheel{"forced_past_the_end",
                 {1, 1},
                 [](PrizeWheel& w) { w.forcedResult = 2; },
                 "forced result"},
        BadWheel{"forced_below_minus_one",
                 {1, 1},
                 [](PrizeWheel& w) { w.forcedResult = -2; },
                 "forced result"},
        BadWheel{"unknown_easing", {1, 1}, [](PrizeWheel& w) { w.easing = "Bouncy"; }, "easing"},
        BadWheel{"negative_turns", {1, 1}, [](PrizeWheel& w) { w.turns = -1; }, "turns"},
        BadWheel{"out_of_play",
                 {1, 1},
                 [](PrizeWheel& w) { w.gameObject()->SetActive(false); },
                 "not in play"},
        BadWheel{"disabled", {1, 1}, [](PrizeWheel& w) { w.SetEnabled(false); }, "not in play"},
        BadWheel{"negative_duration", {1, 1}, [](PrizeWheel& w) { w.duration = -1; }, "duration"}),
    [](const ::testing::TestParamInfo<BadWheel>& tested) {
        return std::string(tested.param.name);
    });

// The results a scene file wires to each slice, as the game will.
class Prizes : public Behaviour {
  public:
    std::vector<int> won;
    void Methods(MethodTable& m) override { m.Add("Won", &Prizes::Won); }
    void Won(int prize) { won.push_back(prize); }
};

TEST(PrizeWheel, SceneDataWiresAResultCallPerSlice) {
    RegisterPlatformTypes();
    // The scene text names this type, so it has to be registered before loading, and under this
    // name, not the class's own.
    Types::Register<Prizes>("WheelPrizes");
    Engine engine;
    // Only the middle slice has weight, so the seed cannot change the outcome: each spin must call
    // Won with 500. A target is written as an object path, a colon and the component type.
    LoadObjectsFromString(engine, R"({"objects": [
      {"name": "Prizes", "components": [{"type": "WheelPrizes"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Wheel", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 400]},
          {"type": "PrizeWheel", "duration": 1, "turns": 2, "wheel": "/Canvas/Wheel/Disc",
           "slices": [
             {"weight": 0, "onResult": [{"target": "/Prizes:WheelPrizes", "method": "Won", "arg": 100}]},
             {"weight": 1, "onResult": [{"target": "/Prizes:WheelPrizes", "method": "Won", "arg": 500}]},
             {"weight": 0, "onResult": [{"target": "/Prizes:WheelPrizes", "method": "Won", "arg": 900}]}
           ]}],
         "children": [{"name": "Disc", "components": [
           {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]}]}]}]})",
                          "inline.json");
    auto* prizes = GameObject::Find("Prizes")->GetComponent<Prizes>();
    auto* wheel = GameObject::Find("Canvas")
                      ->transform.Find("Wheel")
                      ->gameObject()
                      ->GetComponent<PrizeWheel>();
    ASSERT_NE(wheel, nullptr);
    Random::InitState(8);
    for (int spin = 0; spin < 3; ++spin) {
        test::Frame(engine, nullptr);
        // Started by method name, the way scene data would call it, and not through the C++
        // method.
        ASSERT_TRUE(wheel->CallMethod("Spin"));
        // These frames have to outlast the one-second spin, so that it has paid before the next
        // round asks for another.
        for (int i = 0; i < 70; ++i) test::Frame(engine, nullptr);
    }
    EXPECT_EQ(prizes->won, (std::vector<int>{500, 500, 500}));
}

}  // namespace
}  // namespace pg
