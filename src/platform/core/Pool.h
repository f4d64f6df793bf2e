#pragma once
// The object pool. Spawn returns an object that is exactly a fresh instance of
// its template: fields, private state, children's active flags, transforms.
// A recycled instance is reset in place, so a warm pool spawns without heap
// allocation. Recycling an object that did not come from the pool destroys it.
//
// A pool with nothing free grows in a step: it makes as many instances again
// as it has (at least one), held aside until used, and logs the first step
// of each template. An instance made in a step enters the engine's lists
// only when it is first spawned, as a copy made at that moment would, so
// growing ahead changes nothing in play: not the update order, nor what a
// lookup finds, nor any draw from the random streams.
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pg {

class GameObject;
class Object;
class Engine;

class Pool {
  public:
    explicit Pool(Engine& engine);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    GameObject* Spawn(GameObject* prototype);
    GameObject* Spawn(GameObject* prototype, const glm::vec3& position);
    GameObject* Spawn(GameObject* prototype, const glm::vec3& position, float rotationZ);
    void Recycle(GameObject* obj);

    // Recycled instances waiting for a spawn (not those made in a step).
    size_t FreeCount(GameObject* prototype) const;
    // Instances of the template that exist: in play, free or made in a step.
    size_t MadeCount(GameObject* prototype) const;
    // Creates instances ahead of play until `count` are free, so the first
    // spawns allocate nothing. A missing prototype is ignored.
    void Prewarm(GameObject* prototype, size_t count);
    // Makes `more` free instances on top of those already free, for a
    // second user of a shared template.
    void PrewarmMore(GameObject* prototype, size_t more) {
        Prewarm(prototype, FreeCount(prototype) + more);
    }
    // Makes instances in a step ahead of need until `count` exist, held aside
    // as a growth step's are. Unlike Prewarm's they enter play only when
    // first spawned, so making them early changes nothing in play; for a
    // user that knows how many it can have out at once.
    void MakeAhead(GameObject* prototype, size_t count);
    // Called when an instance is freed: it can no longer be reused.
    void Forget(GameObject* obj);
    // Frees the instances made in steps and not yet used (a scene is left,
    // whose templates may go with it).
    void DropAhead();

  private:
    using Tree = std::vector<std::unique_ptr<GameObject>>;
    struct Stock {
        std::vector<GameObject*> free;  // recycled; taken from the end
        std::vector<Tree> ahead;        // made in a step, not yet in play
        size_t made = 0;
        bool told = false;  // its growth is in the log
    };
    bool ResetFrom(GameObject& instance, const GameObject& prototype);
    bool SameShape(const GameObject& a, const GameObject& b) const;
    void Grow(GameObject* prototype, Stock& stock);
    void AddAhead(GameObject* prototype, Stock& stock, size_t n);
    GameObject* TakeAhead(GameObject* prototype, Stock& stock);

    Engine& engine_;
    std::unordered_map<const GameObject*, Stock> stock_;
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
