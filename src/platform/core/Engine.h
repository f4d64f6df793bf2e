#pragma once
// The world of one running game: its objects, their life, the clocks, and
// (through its Scheduler) timed routines and delayed calls. The Runtime
// (app/) drives a frame in this order:
//   1 input, 2 service events, 3 RunStarts, 4 fixed steps (RunFixedUpdates,
//   physics, ResumeRoutines(FixedStep)), 5 drag, 6 RunUpdates,
//   7 ResumeRoutines(Frame) and delayed calls, 8 draw,
//   9 ResumeRoutines(EndOfFrame), 10 EndFrame (destruction, scene switch).
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMatrix.h"
#include "platform/core/Pool.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace pg {

// Points references of copied components that lead into the source tree at
// the copies (dst[i] is the copy of src[i]); references outside stay.
void RemapReferences(const std::vector<const Object*>& src, const std::vector<Object*>& dst);

// A part of the engine looked up by type (physics world, input, renderer...).
class EngineService {
  public:
    virtual ~EngineService() = default;
    // Called before the objects of the old scene are destroyed.
    virtual void OnSceneUnload() {}
    // Called at the frame's service-event step, after input and before any
    // Start: a service hands the game what its back end reported since the
    // last frame. Never from inside the call that caused the event, so game
    // code sees service events only at this one moment of the frame.
    virtual void DeliverEvents() {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the calling thread; game code reaches it through static
    // helpers. A thread runs one engine at a time, and engines on other
    // threads share nothing of its game (see "Engines on threads" in
    // docs/design.md). An engine is made, run and destroyed on one thread.
    static Engine& Current();
    static bool HasCurrent();

    // Work a new game starts with, such as making the state the game keeps
    // in the engine: every engine runs the list once it is built, before
    // any scene loads; a scene load does not. Kept for the process, for the
    // engines of every thread; a function added again is not added twice.
    static void OnFreshGame(void (*hook)());

    TimeState time;
    Pool pool;
    SceneManager scenes;
    // Collider layers: the project's, from data, and those of the scene in
    // play (the project's unless the scene sets its own meetings). Without
    // data every collider is on the default layer and all meet.
    LayerMatrix projectLayers;
    LayerMatrix layers;

    // Objects. A new object is active; its components get Awake and OnEnable
    // when they are added (or when the object is activated).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of a tree, active as its source is; references inside the tree
    // point at the copies, references outside stay.
    GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, const glm::vec3& position,
                            Transform* parent = nullptr);
    // Objects built by the data loader: not yet awake, so references can be
    // resolved before any handler runs; Activate then wakes the tree.
    GameObject* CreateDormant(std::string name, GameObject* parent, bool asTemplate);
    void Activate(GameObject* root);
    // Brings freshly built trees into play as one: every object that is to
    // be active is so before the first handler runs, so a behaviour woken
    // early finds one listed later (by name, tag or among its children).
    // Handlers then run object by object in order, as Activate runs them.
    void ActivateTogether(const std::vector<GameObject*>& roots);
    // Copies a tree without waking it (templates and pool instances).
    GameObject* CloneTree(const GameObject& source, GameObject* parent, bool asTemplate);
    // A pool's growth: a copy of a tree made ahead of its use and held by the
    // caller, not yet among the engine's objects (`nodes` in the order
    // CloneTree makes them, the root first). Room is kept for it in the
    // object, start and update lists, so its entering play allocates nothing.
    void CloneAhead(const GameObject& source, std::vector<std::unique_ptr<GameObject>>& nodes);
    // Lists a tree made ahead as though it were copied at this moment: after
    // every object made so far, in creation order as CloneTree lists one,
    // so it updates, is found and is counted as a copy made now would be.
    // Returns its root, still dormant.
    GameObject* Adopt(std::vector<std::unique_ptr<GameObject>>& nodes);
    // Frees a tree made ahead that never entered play.
    void Discard(std::vector<std::unique_ptr<GameObject>>& nodes);
    void Destroy(GameObject* obj);
    void Destroy(GameObject* obj, float delay);
    void DontDestroyOnLoad(GameObject* obj);

    // The earliest made object in play with that name (tag), through an
    // index kept as objects enter and leave play under the name and tag they
    // have then; a lookup that misses walks every object once, to find one
    // named in play, which it then lists. (One named in play while another
    // of that name is listed is not seen before the listed one.)
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t LiveObjectCount() const;
    // Behaviours woken and not yet started, in the order they woke; an entry
    // is null once its behaviour is destroyed.
    const std::vector<Behaviour*>& PendingStarts() const { return pendingStart_; }

    // Frame steps, in the order above.
    void BeginFrame(double realDelta) { time.BeginFrame(realDelta); }
    // Each service's DeliverEvents, in the order the services were made.
    void DeliverServiceEvents();
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void ResumeRoutines(WaitKind kind) { scheduler_.ResumeRoutines(kind); }
    // Delayed destruction, then delayed calls.
    void RunInvokes();
    void EndFrame();

    // Services by type, created on first use.
    template <class T>
    T& Get() {
        for (auto& [type, svc] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*svc);
        services_.emplace_back(std::type_index(typeid(T)), std::make_unique<T>());
        return static_cast<T&>(*services_.back().second);
    }
    template <class T>
    T* TryGet() {
        for (auto& [type, svc] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(svc.get());
        return nullptr;
    }

    // Routines and delayed calls (used by Behaviour), kept by the scheduler.
    RoutineId StartRoutine(Behaviour* owner, Routine routine) {
        return scheduler_.StartRoutine(owner, std::move(routine));
    }
    void StopRoutine(Behaviour* owner, RoutineId id) { scheduler_.StopRoutine(owner, id); }
    void StopRoutines(Behaviour* owner) { scheduler_.StopRoutines(owner); }
    void AddInvoke(Behaviour* owner, int method, float delay, float repeat) {
        scheduler_.AddInvoke(owner, method, delay, repeat);
    }
    void CancelInvokes(Behaviour* owner, int method) {  // -1: all
        scheduler_.CancelInvokes(owner, method);
    }
    bool HasInvoke(const Behaviour* owner, int method) const {
        return scheduler_.HasInvoke(owner, method);
    }
    size_t RunningRoutineCount() const { return scheduler_.RunningRoutineCount(); }
    // The counter a wait of this kind is compared against.
    uint64_t PassCount(WaitKind kind) const { return scheduler_.PassCount(kind); }

    // Lifecycle plumbing for GameObject and Pool.
    void OnComponentAdded(GameObject* obj, Behaviour* b);
    void SetActive(GameObject* obj, bool active);
    void SetEnabled(Behaviour* b, bool on);
    void SetParent(GameObject* obj, GameObject* parent);
    // Takes an object out of play without freeing it (pool recycling).
    void Deactivate(GameObject* obj) { SetActive(obj, false); }
    // Makes room in the name and tag index for an object when it is made (or
    // named), so its entering play later allocates nothing.
    void PrepareListings(GameObject* g);
    void EndAllRoutinesBelow(GameObject* obj);
    // Every top-level object not kept across loads goes, but for `incoming`
    // (the new scene, built and not yet in play), which then wakes.
    void ReplaceScene(const std::vector<GameObject*>& incoming);

  private:
    // The behaviours one update step calls, in the order the engine lists
    // them (object creation order, then component order), so walking the
    // list calls them as walking every object would. An entry joins when its
    // behaviour is started and on, and may stay stale (off, or not started
    // since a pool reset) until the list is tidied outside a walk; the walk
    // checks each entry as it reaches it.
    struct HandlerList {
        std::vector<Behaviour*> items;
        size_t cursor = 0;  // the entry being called, during a walk
        bool walking = false;
        bool stale = false;  // some entry may have left
    };
    static bool Before(const Behaviour* a, const Behaviour* b);
    void Join(HandlerList& list, Behaviour* b, bool Behaviour::*flag);
    void Tidy(HandlerList& list, bool Behaviour::*flag);
    void JoinUpdateLists(Behaviour* b);
    void Walk(HandlerList& list, bool Behaviour::*flag, void (Behaviour::*handler)());

    GameObject* NewObject(std::string name, GameObject* parent, bool asTemplate,
                          std::vector<std::unique_ptr<GameObject>>* into);
    GameObject* CopyTree(const GameObject& source, GameObject* parent, bool asTemplate,
                         std::vector<std::unique_ptr<GameObject>>* into);
    void KeepRoomAhead();

    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void PropagateActive(GameObject* obj, bool parentActive);
    // Whether an object whose parent is (or is not) in play is in play.
    static bool InPlay(const GameObject& g, bool parentActive);
    // Awake (once) and enable every component of an object now in play.
    void WakeComponents(GameObject* obj);
    void FreeDestroyed();
    // Sets whether an object is in play, keeping the name and tag index.
    void SetInPlay(GameObject* g, bool now);

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // In play, in creation order; an entry whose object was renamed since
    // is passed over.
    struct Bucket {
        std::vector<GameObject*> objects;
        size_t room = 0;  // objects that have a place kept in it
    };
    using Index = std::unordered_map<std::string, Bucket, TextHash, std::equal_to<>>;
    static void Place(Index& index, const std::string& key, GameObject::Listing& at);
    static void Unplace(GameObject::Listing& at);
    static void Enter(Index& index, GameObject* g, const std::string& key, GameObject::Listing& at);
    static void Leave(GameObject* g, GameObject::Listing& at);
    GameObject* Lookup(Index& index, std::string_view key, std::string GameObject::*field,
                       GameObject::Listing GameObject::*listing) const;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<std::unique_ptr<GameObject>> dying_;
    std::vector<Behaviour*> pendingStart_;
    // Kept up to date by lookups too, hence mutable.
    mutable Index byName_;
    mutable Index byTag_;
    HandlerList updates_;
    HandlerList fixedUpdates_;
    uint64_t nextSerial_ = 0;
    Scheduler scheduler_{time};
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    bool anyDestroyed_ = false;
    // What the trees made ahead and not yet adopted will add to the lists.
    struct Ahead {
        size_t objects = 0, behaviours = 0, updates = 0, fixedUpdates = 0;
        // Adds a tree's objects and behaviours, or takes them away again.
        void Count(const std::vector<std::unique_ptr<GameObject>>& nodes, bool add);
    } ahead_;
};

}  // namespace pg
