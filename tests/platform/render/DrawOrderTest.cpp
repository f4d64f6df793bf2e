// Drawing order of world sprites and where they land on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RecordingDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TestFrame.h"
#include "platform/services/Handheld.h"

namespace pg {
namespace {

struct Scene {
    Engine engine;
    test::RecordingDevice device;
    Scene() { engine.CreateObject("Main Camera")->AddComponent<Camera>(); }
    SpriteRenderer* Add(const char* sprite, int order, float z, GameObject* parent = nullptr) {
        GameObject* g = engine.CreateObject(sprite, parent ? &parent->transform : nullptr);
        g->transform.localPosition = {0, 0, z};
        auto* s = g->AddComponent<SpriteRenderer>();
        s->sprite = sprite;
        s->sortingOrder = order;
        s->size = {1, 1};
        return s;
    }
    std::vector<std::string> Draw() {
        device.Reset();
        test::Frame(engine, &device);
        return device.Names();
    }
};

TEST(DrawOrder, SortingOrderFirstThenLowerZInFront) {
    Scene s;
    // Enabled in an order unlike the drawing order, so sorting must do the work.
    s.Add("egg", 0, 1);
    s.Add("hud_bg", 5, 3);
    s.Add("ship", 0, -2);
    s.Add("background", -10, 0);
    s.Add("bullet", 0, 0);
    s.Add("item", 0, 1);  // same order and z as the egg: enable order decides
    EXPECT_EQ(s.Draw(),
              (std::vector<std::string>{"background", "egg", "item", "bullet", "ship", "hud_bg"}));
}

// A look tint (set by something that only decorates) multiplies the drawn
// colour without touching the sprite's own; at no opacity it is not drawn.
TEST(DrawOrder, ALookTintColoursTheDrawnSpriteOnly) {
    struct Case {
        glm::vec4 color, look, drawn;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {{1, 0.5f, 0.5f, 1}, {1, 1, 1, 0.4f}, {1, 0.5f, 0.5f, 0.4f}},
        {{1, 1, 1, 0.5f}, {0.5f, 1, 1, 0.5f}, {0.5f, 1, 1, 0.25f}},
        {{1, 1, 1, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Scene s;
        SpriteRenderer* ship = s.Add("ship", 0, 0);
        ship->color = c.color;
        ship->look.value.rgba = c.look;
        s.Draw();
        if (c.drawn.a == 0) {
            EXPECT_TRUE(s.device.draws.empty());
            continue;
        }
        ASSERT_EQ(s.device.draws.size(), 1u);
        EXPECT_EQ(s.device.draws[0].quad.color, c.drawn);
        EXPECT_EQ(ship->color, c.color);
    }
}

// An overlay marked to be composed onto its parent's sprite is drawn with it
// as one picture, in the parent's place, only while it lies exactly over it.
TEST(DrawOrder, AnOverlayLyingExactlyOverItsParentIsDrawnComposedWithIt) {
    struct Case {
        const char* what;
        void (*change)(GameObject& tile, SpriteRenderer& nebula, test::RecordingDevice& d);
        std::vector<std::string> drawn;
    };
    const std::vector<std::string> apart{"tile", "rock", "nebula", "ship"};
    const Case cases[] = {
        {"over it",
         [](GameObject&, SpriteRenderer&, test::RecordingDevice&) {},
         {"tile+nebula", "rock", "ship"}},
        {"moved a little",
         [](GameObject&, SpriteRenderer& n, test::RecordingDevice&) {
             n.transform().localPosition.x = 0.05f;
         },
         apart},
        {"another size",
         [](GameObject&, SpriteRenderer& n, test::RecordingDevice&) {
             n.size = {7.2f, 12.0f};
         },
         apart},
        {"faded", [](GameObject&, SpriteRenderer& n, test::RecordingDevice&) { n.color.a = 0.5f; },
         apart},
        {"not marked",
         [](GameObject&, SpriteRenderer& n, test::RecordingDevice&) {
             n.composeOntoParent = false;
         },
         apart},
        {"a device that cannot compose",
         [](GameObject&, SpriteRenderer&, test::RecordingDevice& d) { d.composes = false; }, apart},
        {"a picture that cannot be composed",
         [](GameObject&, SpriteRenderer&, test::RecordingDevice& d) { d.composingFails = true; },
         {"tile", "nebula", "rock", "ship"}},
        {"the tile's sprite off",
         [](GameObject& t, SpriteRenderer&, test::RecordingDevice&) {
             t.GetComponent<SpriteRenderer>()->SetEnabled(false);
         },
         {"rock", "nebula", "ship"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.device.composes = true;
        SpriteRenderer* tile = s.Add("tile", -100, 20);
        tile->size = {7.2f, 12.84f};
        SpriteRenderer* nebula = s.Add("nebula", -99, 0, tile->gameObject());
        nebula->size = tile->size;
        nebula->composeOntoParent = true;
        s.Add("rock", -100, 10);  // between the two in the order
        s.Add("ship", 0, 0);
        c.change(*tile->gameObject(), *nebula, s.device);
        EXPECT_EQ(s.Draw(), c.drawn);
    }
}

TEST(DrawOrder, WorldZComesFromTheHierarchyAndFollowsChanges) {
    Scene s;
    GameObject* root = s.engine.CreateObject("formation");
    root->transform.localPosition = {0, 0, 2};
    s.Add("chicken", 0, 0, root);  // world z 2
    SpriteRenderer* bullet = s.Add("bullet", 0, 1);
    EXPECT_EQ(s.Draw(), (std::vector<std::string>{"chicken", "bullet"}));
    root->transform.localPosition.z = 0;  // now z 0, in front of the bullet at 1
    EXPECT_EQ(s.Draw(), (std::vector<std::string>{"bullet", "chicken"}));
    bullet->sortingOrder = -1;
    root->transform.localPosition.z = 5;
    EXPECT_EQ(s.Draw(), (std::vector<std::string>{"bullet", "chicken"}));
}

TEST(DrawOrder, OnlyEnabledActiveSpritesDraw) {
    Scene s;
    SpriteRenderer* a = s.Add("a", 0, 0);
    SpriteRenderer* b = s.Add("b", 0, 0);
    SpriteRenderer* c = s.Add("c", 0, 0);
    a->SetEnabled(false);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(s.Draw(), (std::vector<std::string>{"b"}));
    c->gameObject()->SetActive(true);
    a->SetEnabled(true);
    // Re-enabled ones draw after, so in front of, older ones of equal rank.
    EXPECT_EQ(s.Draw(), (std::vector<std::string>{"b", "c", "a"}));
    s.engine.Destroy(b->gameObject());
    test::Frame(s.engine, nullptr);
    EXPECT_EQ(s.Draw(), (std::vector<std::string>{"c", "a"}));
}

TEST(DrawOrder, SpritePlacementSizeRotationAndFlip) {
    Scene s;
    SpriteRenderer* sr = s.Add("ship", 0, 0);
    GameObject* g = sr->gameObject();
    g->transform.localPosition = {1, -2, 0};
    g->transform.localEulerAngles.z = 30;
    g->transform.localScale = {-2, 1, 1};
    sr->size = {0.5f, 0.25f};
    sr->color = {1, 0.5f, 0.25f, 0.5f};
    s.Draw();
    ASSERT_EQ(s.device.draws.size(), 1u);
    const DrawQuad& q = s.device.draws[0].quad;
    // 720 px over 7.2 units: 100 px per unit; world y up, screen y down.
    EXPECT_NEAR(q.centre.x, 360 + 100, 1e-3);
    EXPECT_NEAR(q.centre.y, 640 + 200, 1e-3);
    EXPECT_NEAR(q.size.x, 100, 1e-3);
    EXPECT_NEAR(q.size.y, 25, 1e-3);
    EXPECT_FLOAT_EQ(q.angle, 30);
    EXPECT_TRUE(q.flipX);  // from the negative scale
    EXPECT_FALSE(q.flipY);
    EXPECT_EQ(q.color, sr->color);
}

TEST(DrawOrder, OffscreenSpritesAreNotDrawnOrRasterised) {
    Scene s;
    SpriteRenderer* far = s.Add("far", 0, 0);
    far->gameObject()->transform.localPosition = {0, 20, 0};
    s.Add("near", 0, 0);
    EXPECT_EQ(s.Draw(), (std::vector<std::string>{"near"}));
    EXPECT_EQ(s.device.spriteRequests.size(), 1u);
}

// Opaque backdrop tiles that together cover the whole viewport hide what is
// behind them: it is not drawn, nor is the camera's background fill. Only
// tiles that are opaque, at full alpha, unturned, spanning the full width and
// leaving no row uncovered do so.
TEST(DrawOrder, WhatOpaqueBackdropTilesCoverIsNotDrawn) {
    struct Tile {
        glm::vec2 at, size;
        float alpha = 1, angle = 0;
        const char* sprite = "tile";
    };
    struct Case {
        const char* what;
        std::vector<Tile> tiles;
        bool hides;
    } cases[] = {
        {"one tile over the view", {{{0, 0}, {7.2f, 12.84f}}}, true},
        {"two tiles meeting", {{{0, 3.2f}, {7.2f, 6.41f}}, {{0, -3.2f}, {7.2f, 6.41f}}}, true},
        {"two tiles with a gap", {{{0, 3.5f}, {7.2f, 6.4f}}, {{0, -3.5f}, {7.2f, 6.4f}}}, false},
        {"a faded tile", {{{0, 0}, {7.2f, 12.84f}, 0.5f}}, false},
        {"a turned tile", {{{0, 0}, {7.2f, 12.84f}, 1, 0.5f}}, false},
        {"a tile not as wide", {{{0, 0}, {7.0f, 12.84f}}}, false},
        {"a see-through sprite", {{{0, 0}, {7.2f, 12.84f}, 1, 0, "glass"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.device.opaque = {"tile"};
        s.Add("deep", -200, 0);
        std::vector<std::string> front;
        for (const Tile& t : c.tiles) {
            SpriteRenderer* r = s.Add(t.sprite, -100, 0);
            r->size = t.size;
            r->color.a = t.alpha;
            r->gameObject()->transform.localPosition = {t.at, 0};
            r->gameObject()->transform.localEulerAngles.z = t.angle;
            front.push_back(t.sprite);
        }
        s.Add("egg", 0, 0);
        front.push_back("egg");
        std::vector<std::string> all = front;
        all.insert(all.begin(), "deep");
        EXPECT_EQ(s.Draw(), c.hides ? front : all);
        EXPECT_EQ(s.device.fills.size(), c.hides ? 0u : 1u);
    }
}

TEST(DrawOrder, AVibrationShakesTheViewForAMomentAndMovesNothing) {
    Scene s;
    s.Add("ship", 0, 0);
    s.Draw();
    const glm::vec2 still = s.device.draws.at(0).quad.centre;
    Handheld::Vibrate();
    float most = 0;  // pixels off its place over the shake
    for (int i = 0; i < 10; ++i) {
        s.Draw();
        most = std::max(most, glm::length(s.device.draws.at(0).quad.centre - still));
    }
    EXPECT_GT(most, 1.0f) << "the view shook";
    EXPECT_LE(most, Handheld::kShakeReach * 100 * 1.5f) << "a small shake (100 px a unit)";
    EXPECT_EQ(GameObject::Find("ship")->transform.position(), glm::vec3(0, 0, 0))
        << "the world did not move";
    for (int i = 0; i < 20; ++i) s.Draw();  // past the quarter second
    EXPECT_EQ(s.device.draws.at(0).quad.centre, still);
}

}  // namespace
}  // namespace pg
