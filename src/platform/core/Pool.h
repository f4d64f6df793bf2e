#pragma once
// The object pool. Spawn returns an object that is exactly a fresh instance of
// its template: fields, private state, children's active flags, transforms.
// A recycled instance is reset in place, so a warm pool spawns without heap
// allocation. Recycling an object that did not come from the pool destroys it.
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace pg {

class GameObject;
class Object;
class Engine;

class Pool {
  public:
    explicit Pool(Engine& engine) : engine_(engine) {
        // Room for resetting large trees without growing.
        srcScratch_.reserve(256);
        dstScratch_.reserve(256);
    }

    GameObject* Spawn(GameObject* prototype);
    GameObject* Spawn(GameObject* prototype, const glm::vec3& position);
    GameObject* Spawn(GameObject* prototype, const glm::vec3& position, float rotationZ);
    void Recycle(GameObject* obj);

    size_t FreeCount(GameObject* prototype) const;
    // Creates instances ahead of play until `count` are free, so the first
    // spawns allocate nothing. A missing prototype is ignored.
    void Prewarm(GameObject* prototype, size_t count);
    // Makes `more` free instances on top of those already free, for a
    // second user of a shared template.
    void PrewarmMore(GameObject* prototype, size_t more) {
        Prewarm(prototype, FreeCount(prototype) + more);
    }
    // Called when an object is freed: it can no longer be reused.
    void Forget(GameObject* obj);

  private:
    bool ResetFrom(GameObject& instance, const GameObject& prototype);
    bool SameShape(const GameObject& a, const GameObject& b) const;

    Engine& engine_;
    std::unordered_map<const GameObject*, std::vector<GameObject*>> free_;
    std::vector<const Object*> srcScratch_;
    std::vector<Object*> dstScratch_;
};

// Game-facing helpers on the running engine.
GameObject* Spawn(GameObject* prototype);
GameObject* Spawn(GameObject* prototype, const glm::vec3& position);
GameObject* Spawn(GameObject* prototype, const glm::vec3& position, float rotationZ);
void Recycle(GameObject* obj);
GameObject* Instantiate(GameObject* source);
GameObject* Instantiate(GameObject* source, const glm::vec3& position);
void Destroy(GameObject* obj);
void Destroy(GameObject* obj, float delay);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace pg
