#pragma once
// A level as the enemy fire sees it: the game set up by GameFixture, frames
// that run the physics steps too (contacts are what hazards are about), and
// small helpers to add objects from inline scene text and to find what the
// pool has spawned from a template.
#include <string>
#include <string_view>
#include <vector>

#include "levelplay/GameFixture.h"
#include "platform/app/Frame.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/PhysicsWorld.h"

namespace pg::test {

struct FireFixture : GameFixture {
    // One frame in the Runtime's order, physics included.
    void Frame(double dt = 1.0 / 50) { RunFrame(engine, dt); }
    void Play(double seconds, double dt = 1.0 / 50) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }

    // Adds the objects of an inline scene document to the running scene.
    std::vector<GameObject*> Add(std::string_view objectsJson) {
        const std::string doc = "{ \"objects\": [" + std::string(objectsJson) + "] }";
        return LoadObjectsFromString(engine, doc, "inline");
    }

    GameObject* Template(const std::string& name) {
        return engine.Get<TemplateLibrary>().Get(name);
    }

    // Objects in play that the pool made from a template.
    std::vector<GameObject*> SpawnedFrom(const GameObject* proto) const {
        std::vector<GameObject*> out;
        for (const auto& o : engine.Objects())
            if (o->poolSource() == proto && o->activeInHierarchy() && !o->IsDestroyed())
                out.push_back(o.get());
        return out;
    }
    std::vector<GameObject*> SpawnedFrom(const std::string& templateName) {
        return SpawnedFrom(Template(templateName));
    }
};

}  // namespace pg::test
