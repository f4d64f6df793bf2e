// Colliders meet as the engine's layer matrix says: the default layer meets
// every layer, a named layer only those it is set to meet, a scene's own
// meetings replace the project's, and a layer the project lacks meets all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameLoop.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace pg {
namespace {

// Five overlapping circles on the given layers, named by their layers.
std::vector<std::string> Contacts(Engine& engine, const std::vector<std::string>& layers) {
    for (size_t i = 0; i < layers.size(); ++i) {
        GameObject* g = engine.CreateDormant(
            std::to_string(i) + (layers[i].empty() ? "-" : layers[i]), nullptr, false);
        g->transform.localPosition = {0.01f * static_cast<float>(i), 0, 0};
        g->AddComponent<CircleCollider2D>()->layer = layers[i];
        engine.Activate(g);
    }
    test::RunFrame(engine, {}, -1);
    test::RunFrame(engine, {}, -1);
    std::vector<std::pair<Collider2D*, Collider2D*>> pairs;
    engine.Get<PhysicsWorld>().GetContacts(pairs);
    std::vector<std::string> out;
    for (auto [a, b] : pairs) out.push_back(a->gameObject()->name + "+" + b->gameObject()->name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ContactLayer, PairsFormOnlyWhereTheLayersMeet) {
    const char* project = R"({"layers": ["A", "B", "C"], "meet": [["A", "B"]]})";
    struct Case {
        const char* what;
        const char* scene;  // a scene document setting the matrix in play
        std::vector<std::string> layers;
        std::vector<std::string> contacts;
    } cases[] = {
        {"the project's meetings",
         R"({"objects": []})",
         {"", "A", "A", "B", "C"},
         {"0-+1A", "0-+2A", "0-+3B", "0-+4C", "1A+3B", "2A+3B"}},
        {"a scene's own meetings replace them",
         R"({"objects": [], "layers": {"meet": [["A", "A"], ["B", "C"]]}})",
         {"", "A", "A", "B", "C"},
         {"0-+1A", "0-+2A", "0-+3B", "0-+4C", "1A+2A", "3B+4C"}},
        {"a layer the project lacks meets all",
         R"({"objects": []})",
         {"C", "Z", "C"},
         {"0C+1Z", "1Z+2C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        LoadLayers(engine, project, "layers.json");
        LoadObjectsFromString(engine, c.scene, "scene.json");
        EXPECT_EQ(Contacts(engine, c.layers), c.contacts);
    }
}

}  // namespace
}  // namespace pg
