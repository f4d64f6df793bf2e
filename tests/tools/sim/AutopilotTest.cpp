// The autopilot on small scenes of one ship and a few objects: it clears
// what flies at the ship and lines up under what it shoots at, the boss
// first, of what is on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "RegisterGame.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"

namespace pg::test {
namespace {

// A still ship the finger drags, at the height the autopilot rests at.
constexpr const char* kShip =
    R"({"name": "Player_ingame", "position": [0, -4.5, -2],
        "components": [{"type": "CircleCollider2D", "radius": 0.42}, {"type": "MovePlayer"}]})";

// An egg without a hit area (so it never ends the play) flying from one
// point to another.
std::string Egg(glm::vec2 from, glm::vec2 to, float speed) {
    auto point = [](glm::vec2 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", 0]";
    };
    return R"({"name": "Egg", "position": )" + point(from) +
           R"(, "components": [{"type": "BulletEnemy", "speed": )" + std::to_string(speed) +
           R"(, "startPosition": )" + point(from) + R"(, "targetPosition": )" + point(to) + "}]}";
}

std::string Still(const char* name, const char* tag, glm::vec2 at) {
    return R"({"name": ")" + std::string(name) + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(at.x) + ", " + std::to_string(at.y) + ", 0]}";
}

struct Track {
    glm::vec2 ship;
    std::optional<glm::vec2> egg;  // while it is in play
};

// Plays a scene of a camera, the ship and `objects` for `frames` frames
// under the autopilot and returns where the ship and the egg were.
std::vector<Track> Fly(const std::vector<std::string>& objects, int frames) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pg_autopilot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::string scene = R"({"objects": [{"name": "Main Camera", "position": [0, 0, -10],
        "components": [{"type": "Camera"}]}, )" +
                        std::string(kShip);
    for (const std::string& o : objects) scene += ", " + o;
    std::ofstream(root / "scenes" / "Sight.json") << scene << "]}";
    Assets::SetRoots({root.string(), PG_ASSETS_DIR});
    RegisterGameTypes();
    HeadlessBackend backend(720, 1280, false);
    backend.SetFrameSeconds(1.0 / 60);
    Runtime runtime(backend, 1);
    runtime.Boot("Sight");
    Autopilot pilot(backend);
    std::vector<Track> track;
    Engine& engine = runtime.engine();
    for (int f = 0; f < frames; ++f) {
        pilot.Steer(engine, 1.0f / 60);
        runtime.Frame(1.0 / 60);
        Track t{glm::vec2(engine.Find("Player_ingame")->transform.position()), std::nullopt};
        if (GameObject* egg = engine.Find("Egg"); egg && egg->activeInHierarchy())
            t.egg = glm::vec2(egg->transform.position());
        track.push_back(t);
    }
    std::filesystem::remove_all(root);
    return track;
}

// The nearest the egg came to the ship.
float Closest(const std::vector<Track>& track) {
    float d = 1e9f;
    for (const Track& t : track)
        if (t.egg) d = std::min(d, glm::length(*t.egg - t.ship));
    return d;
}

constexpr float kContact = 0.42f + 0.14f;  // the ship's and an egg's hit areas

TEST(Autopilot, ClearsAnEggFallingOrSlantingOntoTheShip) {
    struct Case {
        const char* what;
        glm::vec2 from, to;
        float speed;
    };
    const Case cases[] = {
        {"straight down", {0, 2}, {0, -5.5f}, 5},
        {"fast", {0, 1}, {0, -5.5f}, 9},
        {"slanting in from the left", {-3, 1}, {0.6f, -5.5f}, 5},
        {"aimed at where the ship is", {2, 3}, {0, -4.5f}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto track = Fly({Egg(c.from, c.to, c.speed)}, 150);
        EXPECT_GT(Closest(track), kContact + 0.1f);
        EXPECT_GT(std::count_if(track.begin(), track.end(), [](const Track& t) { return t.egg; }),
                  30)
            << "the egg was in play";
    }
}

// What is off the screen is not seen: the ship stays where it rests.
TEST(Autopilot, LinesUpUnderWhatItSeesTheBossFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        float x;  // where the ship ends
    };
    const Case cases[] = {
        {"a chicken", {Still("Chicken", "enemy", {2, 3})}, 2},
        {"the nearer of two chickens",
         {Still("Chicken", "enemy", {-2.4f, 3}), Still("Chicken", "enemy", {1.2f, 3})},
         1.2f},
        {"the boss before a nearer chicken",
         {Still("Chicken", "enemy", {0.6f, 3}), Still("Boss", "boss", {-1.8f, 3.5f})},
         -1.8f},
        {"a chicken above the screen", {Still("Chicken", "enemy", {2, 7.5f})}, 0},
        {"a chicken beside the screen", {Still("Chicken", "enemy", {4.4f, 2})}, 0},
        {"a boss above the screen",
         {Still("Boss", "boss", {-2, 8}), Still("Chicken", "enemy", {1, 3})},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto track = Fly(c.objects, 120);
        EXPECT_NEAR(track.back().ship.x, c.x, 0.25f);
    }
}

}  // namespace
}  // namespace pg::test
