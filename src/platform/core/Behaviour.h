#pragma once
// The base of every component. Its handlers are called by the engine at fixed
// moments of an object's life (see Engine.h for the frame order).
#include <string>
#include <string_view>

#include "platform/core/CopyRules.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

class GameObject;
class Transform;
class Collider2D;

// How components are copied. A template is instantiated by copying each
// component (copy construction) and a pooled instance is reset by assigning
// its template's component to it (copy assignment); both are the compiler's
// own memberwise operations, so every field a behaviour declares travels
// with its template. State that must not travel is wrapped:
//   Unshared<T>     copy: default; assignment: keeps the instance's own value
//                   (caches and registrations it must reuse or release);
//   ResetOnCopy<T>  copy and assignment: default (listeners added by code,
//                   motion under way);
//   Epoch           copy: 0; assignment: one more (lets a loop over
//                   callbacks see that one of them reset the instance).
// Handles (Ref<T>) to objects outside the template are copied as they are;
// those inside it are pointed at their copies by the loader.
class Behaviour : public Object {
  public:
    Behaviour() = default;
    // A copy keeps only the enabled flag of the engine's state: it is a new,
    // unstarted component (template instantiation).
    Behaviour(const Behaviour& o) : Object(o), enabled_(o.enabled_) {}
    Behaviour& operator=(const Behaviour& o) {
        enabled_ = o.enabled_;
        return *this;
    }
    ~Behaviour() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Once its fields are filled from a scene or template file and its
    // references resolved (templates included): for warming caches, so that
    // play does not load on first use. Runs before Awake, outside play.
    virtual void OnLoaded() {}
    // On a pool instance made ahead of play (Pool::Prewarm), not yet awake:
    // make here what the instance would otherwise make at its first use.
    virtual void OnPrewarm() {}

    virtual void Fields(FieldVisitor& /*v*/) {}
    virtual void Methods(MethodTable& /*m*/) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const TypeInfo& Type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool Started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine at once (it runs to its first wait inside this call).
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Delayed calls of a method from Methods() by name, in game seconds.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeat);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Calls a method from Methods() by name; false when there is none.
    bool CallMethod(std::string_view method, const MethodArg& arg = {});

  private:
    friend class Engine;
    friend class GameObject;
    friend class Pool;
    friend class Scheduler;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_ = false;  // OnEnable called and OnDisable not yet
    bool pendingStart_ = false;
    // Held in the engine's update / fixed-update list (possibly stale until
    // the list is next tidied).
    bool inUpdates_ = false;
    bool inFixedUpdates_ = false;
    uint32_t slot_ = 0;  // its index among its object's components
    uint32_t routineCount_ = 0;
    uint32_t invokeCount_ = 0;
    uint64_t eligibleFrame_ = 0;  // frame in which it last became able to start
};

}  // namespace pg
