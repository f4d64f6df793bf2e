#pragma once
// Every engine object (game objects and their components) holds a slot in
// its thread's table. A Ref stores the slot and its generation, so a
// reference to an object that has been freed reads as empty instead of
// pointing at freed memory. An object lives and dies on one thread, as its
// engine does, and a Ref is read on that thread.
#include <cstdint>
#include <vector>

namespace pg {

class Object {
  public:
    Object();
    Object(const Object&);
    // Assignment copies nothing of the identity: an object keeps its own slot.
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

    // Scratch index used while a tree is copied, to map an object of the source
    // tree to its copy without a lookup table.
    mutable uint32_t copyIndex = UINT32_MAX;

    static bool Alive(uint32_t slot, uint32_t generation);

  private:
    void Register();
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(Object* o) { Set(o); }
    Object* GetObject() const { return ptr_ && Object::Alive(slot_, gen_) ? ptr_ : nullptr; }
    void Set(Object* o) {
        ptr_ = o;
        slot_ = o ? o->Slot() : 0;
        gen_ = o ? o->Generation() : 0;
        namesTemplate_ = false;
    }
    // A reference written as a template ("@bullet"): copies of a tree keep it
    // on the template even when the tree is that template, so a bullet that
    // fires more of itself spawns from the template, not from a live copy.
    void SetTemplate(Object* o) {
        Set(o);
        namesTemplate_ = true;
    }
    bool NamesTemplate() const { return namesTemplate_; }
    void Reset() { Set(nullptr); }

  private:
    Object* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    bool namesTemplate_ = false;
};

template <class T>
class Ref : public RefBase {
  public:
    using Target = T;
    Ref() = default;
    Ref(T* o) { Set(o); }  // NOLINT: implicit on purpose, reads like a pointer
    Ref& operator=(T* o) {
        Set(o);
        return *this;
    }
    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT
};

}  // namespace pg
