/*
 * Keeps the objects of one running game and drives their components from creation to freeing. A
 * tree is built or copied dormant; activation then wakes its components and queues them for Start,
 * and started ones join sorted update lists. Destroying takes a tree out of play and marks it, and
 * FreeDestroyed later runs OnDestroy and releases the memory. Handlers may change the object lists
 * while a loop runs, so the loops that call them mostly go by index and check the flags again.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <mutex>

#include "platform/core/Log.h"

namespace pg {
namespace {

// Each thread runs its own engine, one at a time.
thread_local Engine* current = nullptr;

// Points references of a copied component that lead into the source tree at
// the matching object of the copy; references outside the tree stay.
struct RemapLeaf {
    const std::vector<const Object*>& src;
    const std::vector<Object*>& dst;

    // Leaves empty references, template names and targets outside the copied tree alone. An index
    // alone does not prove membership, so src must hold the same object there.
    void Remap(RefBase& r) const {
        const Object* t = r.GetObject();
        if (!t || r.NamesTemplate() || t->copyIndex >= src.size() || src[t->copyIndex] != t) return;
        r.Set(dst[t->copyIndex]);
    }
    void operator()(const FieldRef& f) const {
        if (f.kind == FieldKind::Ref) Remap(*static_cast<RefBase*>(f.ptr));
        if (f.kind == FieldKind::Method) Remap(static_cast<MethodCall*>(f.ptr)->target);
    }
};

}  // namespace

// Numbers the sources first, so each lookup is one index and no search. With a root, its component
// and a child at 0, 1 and 2 in src, a copied reference to the child finds copyIndex 2 and is set
// to dst[2]. Both lists need the same order.
void RemapReferences(const std::vector<const Object*>& src, const std::vector<Object*>& dst) {
    for (size_t i = 0; i < src.size(); ++i) src[i]->copyIndex = static_cast<uint32_t>(i);
    RemapLeaf leaf{src, dst};
    LeafVisitor<RemapLeaf> visitor(leaf);
    for (Object* o : dst)
        if (auto* b = dynamic_cast<Behaviour*>(o)) b->Fields(visitor);
    for (const Object* o : src) o->copyIndex = UINT32_MAX;
}

namespace {
// Shared by the engines of every thread, so guarded.
struct FreshGameHooks {
    std::mutex mutex;
    std::vector<void (*)()> hooks;
};
FreshGameHooks& FreshGame() {
    static FreshGameHooks list;
    return list;
}
}  // namespace

// Null and repeated hooks are ignored. A new hook runs for engines built later, not for one
// already running.
void Engine::OnFreshGame(void (*hook)()) {
    FreshGameHooks& list = FreshGame();
    const std::lock_guard lock(list.mutex);
    auto& hooks = list.hooks;
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

Engine::Engine() : pool(*this), scenes(*this) {
    assert(!current && "one engine at a time on a thread");
    // Set before the hooks run, so they can reach this engine through Current().
    current = this;
    // Room for a busy level's wake-ups, so play does not grow the list; and
    // for the objects one frame destroys outright (blasts), so freeing them
    // does not either.
    pendingStart_.reserve(1024);
    dying_.reserve(256);
    updates_.items.reserve(1024);
    fixedUpdates_.items.reserve(1024);
    // Run outside the lock: a hook may add another.
    std::vector<void (*)()> hooks;
    {
        FreshGameHooks& list = FreshGame();
        const std::lock_guard lock(list.mutex);
        hooks = list.hooks;
    }
    for (auto* hook : hooks) hook();
}

Engine::~Engine() {
    // Everything gets its disable and destroy handlers, children before the
    // end of their routines, as when a scene is left.
    for (auto& o : objects_)
        if (!o->parent_) Destroy(o.get());
    FreeDestroyed();
    pool.DropAhead();
    scheduler_.DestroyAll();
    services_.clear();
    templates_.clear();
    // Cleared last, because handlers run above may still ask for Current().
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

// ---- objects ----

GameObject* Engine::CreateDormant(std::string name, GameObject* parent, bool asTemplate) {
    return NewObject(std::move(name), parent, asTemplate, nullptr);
}

// Without into, the engine owns the object and gives it the next serial_, which later fixes its
// place in the update order. With into, the caller's list owns it and Adopt numbers it. The parent
// holds just a plain pointer either way.
GameObject* Engine::NewObject(std::string name, GameObject* parent, bool asTemplate,
                              std::vector<std::unique_ptr<GameObject>>* into) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* g = obj.get();
    g->engine_ = this;
    g->isTemplate_ = asTemplate;
    if (into) {
        into->push_back(std::move(obj));  // numbered when adopted
    } else {
        g->createdFrame_ = time.frameCount;
        g->serial_ = nextSerial_++;
        (asTemplate ? templates_ : objects_).push_back(std::move(obj));
    }
    if (parent) {
        g->parent_ = parent;
        parent->children_.push_back(g);
    }
    return g;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    GameObject* g = CreateDormant(std::move(name), parent ? parent->gameObject() : nullptr, false);
    Activate(g);
    return g;
}

void Engine::Activate(GameObject* root) {
    PropagateActive(root, root->parent_ ? root->parent_->activeInHierarchy_ : true);
}

bool Engine::InPlay(const GameObject& g, bool parentActive) {
    return parentActive && g.activeSelf_ && !g.destroyed_ && !g.isTemplate_;
}

// OnEnable follows a component's Awake before the next component is touched, so an Awake cannot
// count on later siblings being awake.
void Engine::WakeComponents(GameObject* obj) {
    // Indexes, not iterators: handlers may add components or children; and
    // a handler that takes the object out of play ends the round.
    for (size_t i = 0; i < obj->components_.size() && obj->activeInHierarchy_; ++i) {
        Behaviour* b = obj->components_[i].get();
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        if (b->enabled_ && obj->activeInHierarchy_) EnableBehaviour(b);
    }
}

void Engine::SetInPlay(GameObject* g, bool now) {
    if (g->activeInHierarchy_ == now) return;
    g->activeInHierarchy_ = now;
    if (now) {
        Enter(byName_, g, g->name, g->nameListing_);
        Enter(byTag_, g, g->tag, g->tagListing_);
    } else {
        Leave(g, g->nameListing_);
        Leave(g, g->tagListing_);
    }
}

// Two passes: all the trees are put in play and indexed before any handler runs, so an Awake in
// the first root can already find an object in the last one. PropagateActive instead wakes an
// object before it reaches the children.
void Engine::ActivateTogether(const std::vector<GameObject*>& roots) {
    struct Mark {
        Engine& e;
        void Tree(GameObject* g, bool parentActive) {
            if (!g->isTemplate_) e.PrepareListings(g);
            e.SetInPlay(g, InPlay(*g, parentActive));
            for (GameObject* child : g->children_) Tree(child, g->activeInHierarchy_);
        }
    };
    struct Wake {
        Engine& e;
        void Tree(GameObject* g) {
            // Skipped if an earlier handler switched it off or destroyed it.
            if (!g->activeInHierarchy_ || g->destroyed_) return;
            e.WakeComponents(g);
            for (size_t i = 0; i < g->children_.size(); ++i) Tree(g->children_[i]);
        }
    };
    Mark mark{*this};
    for (GameObject* root : roots)
        mark.Tree(root, root->parent_ ? root->parent_->activeInHierarchy_ : true);
    Wake wake{*this};
    for (GameObject* root : roots) wake.Tree(root);
}

GameObject* Engine::CloneTree(const GameObject& source, GameObject* parent, bool asTemplate) {
    return CopyTree(source, parent, asTemplate, nullptr);
}

// Copies parent before child, so the root is the first entry of into, which Adopt relies on. src
// and dst grow in step, pairing originals with copies. The result stays dormant until activated.
GameObject* Engine::CopyTree(const GameObject& source, GameObject* parent, bool asTemplate,
                             std::vector<std::unique_ptr<GameObject>>* into) {
    std::vector<const Object*> src;
    std::vector<Object*> dst;
    struct Copier {
        Engine& e;
        bool asTemplate;
        std::vector<std::unique_ptr<GameObject>>* into;
        std::vector<const Object*>& src;
        std::vector<Object*>& dst;
        GameObject* Copy(const GameObject& from, GameObject* parent) {
            GameObject* g = e.NewObject(from.name, parent, asTemplate, into);
            g->tag = from.tag;
            g->cosmetic = from.cosmetic;
            g->activeSelf_ = from.activeSelf_;
            g->transform.localPosition = from.transform.localPosition;
            g->transform.localEulerAngles = from.transform.localEulerAngles;
            g->transform.localScale = from.transform.localScale;
            if (!asTemplate) e.PrepareListings(g);
            src.push_back(&from);
            dst.push_back(g);
            for (const auto& c : from.components_) {
                auto copy = c->type_->clone(*c);
                copy->gameObject_ = g;
                copy->type_ = c->type_;
                copy->slot_ = c->slot_;
                src.push_back(c.get());
                dst.push_back(copy.get());
                g->components_.push_back(std::move(copy));
            }
            for (const GameObject* child : from.children_)
                if (!child->destroyed_) Copy(*child, g);
            return g;
        }
    } copier{*this, asTemplate, into, src, dst};
    GameObject* root = copier.Copy(source, parent);
    // Waits for the whole tree, since a component may refer to a child copied later.
    RemapReferences(src, dst);
    return root;
}

// At least doubles, so small requests do not reallocate each time: at capacity 1024, a need of
// 1025 reserves 2048 and a need of 3000 reserves 3000.
template <class T>
static void KeepRoom(std::vector<T>& v, size_t need) {
    if (need > v.capacity()) v.reserve(std::max(need, 2 * v.capacity()));
}

// Adds or takes back what a prepared tree will put in the engine's lists. Taking back must see the
// same components as adding did, or the unsigned totals drift or wrap.
void Engine::Ahead::Count(const std::vector<std::unique_ptr<GameObject>>& nodes, bool add) {
    size_t b = 0, u = 0, f = 0;
    for (const auto& g : nodes)
        for (const auto& c : g->components_) {
            ++b;
            u += c->type_->hasUpdate;
            f += c->type_->hasFixedUpdate;
        }
    const auto apply = [add](size_t& total, size_t n) { total = add ? total + n : total - n; };
    apply(objects, nodes.size());
    apply(behaviours, b);
    apply(updates, u);
    apply(fixedUpdates, f);
}

// Reserves for the live entries plus all trees prepared ahead, so adopting and waking them need
// not grow these lists.
void Engine::KeepRoomAhead() {
    KeepRoom(objects_, objects_.size() + ahead_.objects);
    KeepRoom(pendingStart_, pendingStart_.size() + ahead_.behaviours);
    KeepRoom(updates_.items, updates_.items.size() + ahead_.updates);
    KeepRoom(fixedUpdates_.items, fixedUpdates_.items.size() + ahead_.fixedUpdates);
}

void Engine::CloneAhead(const GameObject& source, std::vector<std::unique_ptr<GameObject>>& nodes) {
    nodes.clear();
    CopyTree(source, nullptr, false, &nodes);
    ahead_.Count(nodes, true);
    KeepRoomAhead();
}

// Numbers the nodes now, not when they were cloned, so they update in the order of objects just
// created. The objects themselves do not move, and the root returned is still dormant.
GameObject* Engine::Adopt(std::vector<std::unique_ptr<GameObject>>& nodes) {
    if (nodes.empty()) return nullptr;
    GameObject* root = nodes.front().get();
    ahead_.Count(nodes, false);
    for (auto& g : nodes) {
        g->createdFrame_ = time.frameCount;
        g->serial_ = nextSerial_++;
        objects_.push_back(std::move(g));
    }
    nodes.clear();
    return root;
}

// These nodes were never woken, so no handlers run. Count reads them and must come before the
// clear.
void Engine::Discard(std::vector<std::unique_ptr<GameObject>>& nodes) {
    ahead_.Count(nodes, false);
    for (auto& g : nodes) {
        Unplace(g->nameListing_);
        Unplace(g->tagListing_);
    }
    nodes.clear();
}

GameObject* Engine::Instantiate(const GameObject& source, Transform* parent) {
    GameObject* g = CloneTree(source, parent ? parent->gameObject() : nullptr, false);
    Activate(g);
    return g;
}

GameObject* Engine::Instantiate(const GameObject& source, const glm::vec3& position,
                                Transform* parent) {
    GameObject* g = CloneTree(source, parent ? parent->gameObject() : nullptr, false);
    // Placed once it has its parent and before it wakes, so Awake already sees the position.
    g->transform.SetPosition(position);
    Activate(g);
    return g;
}

void Engine::OnComponentAdded(GameObject* obj, Behaviour* b) {
    if (!obj->activeInHierarchy_) return;
    b->awoken_ = true;
    b->Awake();
    if (b->enabled_ && obj->activeInHierarchy_) EnableBehaviour(b);
}

void Engine::SetActive(GameObject* obj, bool active) {
    if (obj->activeSelf_ == active) return;
    // Stored even under a parent out of play: a child switched on there wakes later, when the
    // parent does.
    obj->activeSelf_ = active;
    if (obj->destroyed_ || obj->isTemplate_) return;
    // A dormant tree (still being built) wakes only through Activate.
    if (obj->parent_ && !obj->parent_->activeInHierarchy_) return;
    PropagateActive(obj, obj->parent_ ? obj->parent_->activeInHierarchy_ : true);
}

// Works from parent to child. Children are visited even if this object's own state is already
// right, since theirs may differ.
void Engine::PropagateActive(GameObject* obj, bool parentActive) {
    const bool now = InPlay(*obj, parentActive);
    if (now != obj->activeInHierarchy_) {
        SetInPlay(obj, now);
        if (now) {
            WakeComponents(obj);
        } else {
            // Stops if an OnDisable brings the object back, so components just enabled again are
            // not switched off.
            for (size_t i = 0; i < obj->components_.size() && !obj->activeInHierarchy_; ++i) {
                DisableBehaviour(obj->components_[i].get());
                scheduler_.StopRoutines(obj->components_[i].get());
            }
        }
        // The nested call that flipped it has dealt with the children; going on would use an
        // outdated state.
        if (obj->activeInHierarchy_ != now) return;  // a handler flipped it back
    }
    for (size_t i = 0; i < obj->children_.size(); ++i)
        PropagateActive(obj->children_[i], obj->activeInHierarchy_);
}

// Out of play nothing is called, and enabled_ is read when the object wakes. Routines are not
// stopped here, unlike in PropagateActive.
void Engine::SetEnabled(Behaviour* b, bool on) {
    if (!b->gameObject_->activeInHierarchy_) return;
    if (on) {
        EnableBehaviour(b);
    } else {
        DisableBehaviour(b);
    }
}

// Creation order, then component order: serial 5 slot 1 comes before serial 7 slot 0. Join's
// binary search needs both numbers to stay fixed while listed.
bool Engine::Before(const Behaviour* a, const Behaviour* b) {
    const uint64_t oa = a->gameObject_->serial_, ob = b->gameObject_->serial_;
    return oa != ob ? oa < ob : a->slot_ < b->slot_;
}

// The flag prevents a second entry, even for a behaviour switched off and on before the list is
// tidied. With the cursor at 3, an insertion at 2 moves the running entry to 4 and the cursor
// follows, so it is not called twice. An insertion at 5 still gets its turn in this walk.
void Engine::Join(HandlerList& list, Behaviour* b, bool Behaviour::*flag) {
    if (b->*flag) return;
    b->*flag = true;
    auto& items = list.items;
    const auto at = std::lower_bound(items.begin(), items.end(), b, Before);
    const auto index = static_cast<size_t>(at - items.begin());
    items.insert(at, b);
    // One that joins before the entry being called had its turn already,
    // as it would in a walk over every object.
    if (list.walking && index <= list.cursor) ++list.cursor;
}

void Engine::JoinUpdateLists(Behaviour* b) {
    if (b->type_->hasUpdate) Join(updates_, b, &Behaviour::inUpdates_);
    if (b->type_->hasFixedUpdate) Join(fixedUpdates_, b, &Behaviour::inFixedUpdates_);
}

void Engine::Tidy(HandlerList& list, bool Behaviour::*flag) {
    if (!list.stale) return;
    list.stale = false;
    // In a walk (a scene loaded from inside an update) the cursor follows
    // its entry, or the last kept one before it, so the walk goes on next.
    size_t kept = 0, cursor = SIZE_MAX;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* b = list.items[i];
        if (b->started_ && b->on_) {
            list.items[kept++] = b;
        } else {
            b->*flag = false;
        }
        // With A, B and C listed, the cursor on B, and A and B both off, kept is 0 and the cursor
        // becomes SIZE_MAX. The walk's increment wraps it to 0, where C now stands. If B stays,
        // this is its new index.
        if (list.walking && i == list.cursor) cursor = kept - 1;
    }
    list.items.resize(kept);
    if (list.walking) list.cursor = cursor;
}

// The cursor lives in the list so that Join and Tidy can shift it while a handler runs. A list
// must not be walked again from inside its own walk, as both would share that cursor.
void Engine::Walk(HandlerList& list, bool Behaviour::*flag, void (Behaviour::*handler)()) {
    Tidy(list, flag);
    list.walking = true;
    for (list.cursor = 0; list.cursor < list.items.size(); ++list.cursor) {
        Behaviour* b = list.items[list.cursor];
        // Entries switched off during the walk are still listed, so each is checked just before
        // its call.
        if (b->started_ && b->on_ && b->gameObject_->activeInHierarchy_) (b->*handler)();
    }
    list.walking = false;
}

void Engine::EnableBehaviour(Behaviour* b) {
    if (b->on_) return;
    b->on_ = true;
    if (b->started_) JoinUpdateLists(b);
    if (!b->started_) {
        // Renewed at each enabling: enabled in frame 10, it can start from frame 11. Switched off
        // and on in frame 11 before starting, it waits until frame 12.
        b->eligibleFrame_ = time.frameCount;
        if (!b->pendingStart_) {
            b->pendingStart_ = true;
            pendingStart_.push_back(b);
        }
    }
    b->OnEnable();
}

// Entries stay in the update lists, marked stale, because a walk may be under way; Tidy drops
// them. A waiting Start stays queued too, and RunStarts passes over it while the behaviour is off.
void Engine::DisableBehaviour(Behaviour* b) {
    if (!b->on_) return;
    b->on_ = false;
    if (b->inUpdates_) updates_.stale = true;
    if (b->inFixedUpdates_) fixedUpdates_.stale = true;
    b->OnDisable();
}

void Engine::EndAllRoutinesBelow(GameObject* obj) {
    for (auto& c : obj->components_) scheduler_.StopRoutines(c.get());
    for (GameObject* child : obj->children_) EndAllRoutinesBelow(child);
}

// Local position, angles and scale are not touched here. An object left without a parent counts as
// being under an active one.
void Engine::SetParent(GameObject* obj, GameObject* parent) {
    if (obj->parent_ == parent || obj == parent) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == obj) return;  // would make a cycle
    if (obj->parent_) {
        auto& siblings = obj->parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), obj));
    }
    obj->parent_ = parent;
    if (parent) {
        parent->children_.push_back(obj);
    }
    if (!obj->destroyed_ && !obj->isTemplate_)
        PropagateActive(obj, parent ? parent->activeInHierarchy_ : true);
}

// The disable handlers run at once, but the memory stays until FreeDestroyed, so code still
// running on the object can finish. The mark also reaches children that were already inactive, and
// a repeated call does nothing.
void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_ || obj->isTemplate_) return;
    PropagateActive(obj, false);
    struct Mark {
        static void Tree(GameObject* g) {
            g->destroyed_ = true;
            for (GameObject* c : g->children_) Tree(c);
        }
    };
    Mark::Tree(obj);
    anyDestroyed_ = true;
}

void Engine::Destroy(GameObject* obj, float delay) {
    // Held as a Ref, so RunInvokes can drop the entry if the object goes sooner.
    if (obj) delayedDestroys_.emplace_back(obj, time.time + delay);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (obj) obj->Root()->keepOnLoad_ = true;
}

size_t Engine::LiveObjectCount() const {
    size_t n = 0;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_) ++n;
    return n;
}

// ---- frame steps ----

void Engine::RunStarts() {
    // Fixed before the loop, so behaviours queued by a Start wait for a later round. Indexing
    // survives the queue growing.
    const size_t n = pendingStart_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b || b->started_ || !b->on_ || b->eligibleFrame_ >= time.frameCount) continue;
        // Set before joining because Tidy keeps just started behaviours. Joining before Start lets
        // a Start that disables its own behaviour mark the lists stale.
        b->started_ = true;
        JoinUpdateLists(b);
        b->Start();
    }
    // Keep only those still waiting; the rest leave the list.
    auto keep = std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Behaviour* b) {
        if (!b) return true;
        // Those switched off or enabled too recently stay queued with the flag set, so
        // EnableBehaviour does not queue them twice.
        if (b->started_) {
            b->pendingStart_ = false;
            return true;
        }
        return false;
    });
    pendingStart_.erase(keep, pendingStart_.end());
}

void Engine::RunFixedUpdates() {
    Walk(fixedUpdates_, &Behaviour::inFixedUpdates_, &Behaviour::FixedUpdate);
}

void Engine::RunUpdates() {
    Walk(updates_, &Behaviour::inUpdates_, &Behaviour::Update);
}

void Engine::EndFrame() {
    if (anyDestroyed_) FreeDestroyed();
    if (scenes.HasPendingLoad()) scenes.ApplyPending();
}

void Engine::DeliverServiceEvents() {
    // By index: a handler may make a service, which grows the list.
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->DeliverEvents();
}

// The incoming roots may already be in objects_, still dormant, so they are spared here. Services
// are told while the old objects exist, and the new scene wakes last, after the old one is freed.
void Engine::ReplaceScene(const std::vector<GameObject*>& incoming) {
    for (auto& [type, svc] : services_) svc->OnSceneUnload();
    for (auto& o : objects_)
        if (!o->parent_ && !o->keepOnLoad_ &&
            std::find(incoming.begin(), incoming.end(), o.get()) == incoming.end())
            Destroy(o.get());
    FreeDestroyed();
    pool.DropAhead();
    ActivateTogether(incoming);
}

void Engine::FreeDestroyed() {
    // OnDestroy first, for every object going, while all of them still exist;
    // an OnDestroy that destroys more objects extends the pass.
    while (anyDestroyed_) {
        // Cleared before the pass, so a Destroy called from an OnDestroy sets it again and brings
        // another round.
        anyDestroyed_ = false;
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* g = objects_[i].get();
            if (!g->destroyed_ || g->freed_) continue;
            g->freed_ = true;
            for (size_t c = 0; c < g->components_.size(); ++c) {
                Behaviour* b = g->components_[c].get();
                scheduler_.StopRoutines(b);
                if (b->invokeCount_) scheduler_.CancelInvokes(b, -1);
                // A component that never awoke gets no OnDestroy.
                if (b->awoken_) {
                    b->awoken_ = false;
                    b->OnDestroy();
                }
            }
        }
    }
    for (auto& o : objects_) {
        GameObject* g = o.get();
        if (!g->destroyed_) continue;
        // Nulled, not erased, so other entries keep their places; RunStarts discards the nulls.
        for (auto& c : g->components_)
            if (c->pendingStart_)
                std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(),
                             static_cast<Behaviour*>(nullptr));
        if (g->poolSource_) pool.Forget(g);
        // Out of the index even if a handler brought it back into play.
        Leave(g, g->nameListing_);
        Leave(g, g->tagListing_);
        Unplace(g->nameListing_);
        Unplace(g->tagListing_);
        if (g->parent_ && !g->parent_->destroyed_) {
            auto& siblings = g->parent_->children_;
            siblings.erase(std::find(siblings.begin(), siblings.end(), g));
            g->parent_ = nullptr;
        }
    }
    // The dying are off: they leave the update lists before they are freed.
    Tidy(updates_, &Behaviour::inUpdates_);
    Tidy(fixedUpdates_, &Behaviour::inFixedUpdates_);
    // Compact in place, keeping creation order; the dying are freed after
    // the list no longer holds them. Reused buffers: no allocation here.
    size_t kept = 0;
    for (auto& o : objects_) {
        if (o->destroyed_) {
            dying_.push_back(std::move(o));
        } else {
            // Until a dying object is met, this moves a pointer onto itself, which unique_ptr
            // leaves intact. A, dying B and C become A, C and an empty tail for resize to cut.
            objects_[kept++] = std::move(o);
        }
    }
    objects_.resize(kept);
    dying_.clear();
    scheduler_.Compact();
}

// ---- delayed destruction and calls ----

void Engine::RunInvokes() {
    if (!delayedDestroys_.empty()) {
        // The 1e-6 absorbs rounding: a destroy set for 10.5 already runs at 10.4999995. Entries
        // whose object is gone count as due, so they are dropped.
        auto due = [this](const std::pair<Ref<GameObject>, double>& d) {
            return !d.first || time.time + 1e-6 >= d.second;
        };
        for (auto& d : delayedDestroys_)
            if (due(d)) Destroy(d.first.Get());
        delayedDestroys_.erase(
            std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(), due),
            delayedDestroys_.end());
    }
    scheduler_.RunInvokes();
}

}  // namespace pg
