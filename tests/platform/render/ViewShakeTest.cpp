// The shake of the drawn view: how far it moves the picture over time, that
// a weaker blow never cuts a stronger one short, and that its state is made
// with the effect rather than at the first blow in play.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/app/RegisterPlatform.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/ViewShake.h"

namespace pg {
namespace {

float Reach(glm::vec2 v) {
    return glm::length(v);
}

TEST(ViewShake, FadesFromItsReachToNothingAndIsStillOutside) {
    ViewShakeState s;
    EXPECT_EQ(s.Offset(0), glm::vec2(0, 0)) << "no shake yet";
    s.Kick(10, 0.5, 0.2f);
    struct Case {
        double at;
        float most;
    };
    const Case cases[] = {{10.0, 0.2f * 1.42f},
                          {10.1, 0.2f * 1.42f * 0.64f},
                          {10.25, 0.2f * 1.42f * 0.25f},
                          {10.5, 0},
                          {11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_LE(Reach(s.Offset(c.at)), c.most + 1e-6f);
    }
    float biggest = 0;
    for (double t = 10; t < 10.05; t += 0.001) biggest = std::max(biggest, Reach(s.Offset(t)));
    EXPECT_GT(biggest, 0.15f) << "the blow is felt at its start";
    EXPECT_EQ(s.Offset(10.5), glm::vec2(0, 0));
}

TEST(ViewShake, AWeakerBlowNeverCutsAStrongerOneShort) {
    ViewShakeState s;
    s.Kick(0, 1.0, 0.3f);
    s.Kick(0.1, 0.2, 0.05f);
    EXPECT_DOUBLE_EQ(s.until, 1.0) << "the strong shake runs on";
    s.Kick(0.9, 0.4, 0.2f);
    EXPECT_DOUBLE_EQ(s.until, 1.3) << "a stronger blow late in it starts afresh";
    EXPECT_FLOAT_EQ(s.reach, 0.2f);
}

TEST(ViewShake, ItsStateIsMadeWhenTheEffectIsLoadedNotAtTheFirstBlow) {
    RegisterPlatformTypes();
    Engine e;
    ASSERT_EQ(e.TryGet<ViewShakeState>(), nullptr);
    const auto loaded = LoadObjectsFromString(e, R"({"objects": [
        {"name": "Blast", "active": false, "components": [{"type": "ViewShake"}]}]})",
                                              "inline");
    ASSERT_EQ(loaded.size(), 1u);
    const ViewShakeState* s = e.TryGet<ViewShakeState>();
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->until, -1) << "made, not kicked";
    loaded[0]->SetActive(true);  // the blow
    EXPECT_EQ(e.TryGet<ViewShakeState>(), s);
    EXPECT_GT(s->until, e.time.unscaledTime);
}

}  // namespace
}  // namespace pg
