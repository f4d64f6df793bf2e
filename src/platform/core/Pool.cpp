#include "platform/core/Pool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pg {

Pool::Pool(Engine& engine) : engine_(engine) {
    // Room for resetting large trees without growing.
    srcScratch_.reserve(256);
    dstScratch_.reserve(256);
}

Pool::~Pool() = default;

// Parts are compared by index, so the same components or children in another order count as a
// different shape. ResetFrom pairs them by index too.
bool Pool::SameShape(const GameObject& a, const GameObject& b) const {
    if (a.components_.size() != b.components_.size() || a.children_.size() != b.children_.size())
        return false;
    for (size_t i = 0; i < a.components_.size(); ++i)
        if (a.components_[i]->type_ != b.components_[i]->type_) return false;
    for (size_t i = 0; i < a.children_.size(); ++i)
        if (!SameShape(*a.children_[i], *b.children_[i])) return false;
    return true;
}

// Makes a recycled instance equal to a fresh copy of its template, reusing its
// memory: assignment copies fields and private state, then references into
// the template are pointed back at the instance's own objects.
bool Pool::ResetFrom(GameObject& instance, const GameObject& prototype) {
    // Must come before anything is written: the walk below indexes the instance with the
    // template's counts and does no checks of its own.
    if (!SameShape(instance, prototype)) return false;
    // The scratch lists are members and keep their capacity, so later resets seldom need to
    // allocate.
    srcScratch_.clear();
    dstScratch_.clear();
    struct Walk {
        Pool& pool;
        void Pair(GameObject& dst, const GameObject& src) {
            dst.name = src.name;
            dst.tag = src.tag;
            dst.cosmetic = src.cosmetic;
            dst.activeSelf_ = src.activeSelf_;
            dst.transform.localPosition = src.transform.localPosition;
            dst.transform.localEulerAngles = src.transform.localEulerAngles;
            dst.transform.localScale = src.transform.localScale;
            // The two lists are filled in step: entry i of one is the counterpart of entry i of
            // the other.
            pool.srcScratch_.push_back(&src);
            pool.dstScratch_.push_back(&dst);
            for (size_t i = 0; i < src.components_.size(); ++i) {
                Behaviour& d = *dst.components_[i];
                const Behaviour& s = *src.components_[i];
                d.type_->assign(d, s);
                // Cleared after the assignment, so a used instance counts as neither awoken nor
                // started, whatever its last life left behind.
                d.awoken_ = false;
                d.started_ = false;
                pool.srcScratch_.push_back(&s);
                pool.dstScratch_.push_back(&d);
            }
            for (size_t i = 0; i < src.children_.size(); ++i)
                Pair(*dst.children_[i], *src.children_[i]);
        }
    } walk{*this};
    walk.Pair(instance, prototype);
    // Waits until the whole tree is listed, because a component can refer to an object that the
    // walk reaches later.
    RemapReferences(srcScratch_, dstScratch_);
    return true;
}

GameObject* Pool::Spawn(GameObject* prototype) {
    return prototype ? Spawn(prototype, prototype->transform.localPosition,
                             prototype->transform.localEulerAngles.z)
                     : nullptr;
}

GameObject* Pool::Spawn(GameObject* prototype, const glm::vec3& position) {
    return prototype ? Spawn(prototype, position, prototype->transform.localEulerAngles.z)
                     : nullptr;
}

GameObject* Pool::Spawn(GameObject* prototype, const glm::vec3& position, float rotationZ) {
    if (!prototype) return nullptr;
    GameObject* obj = nullptr;
    Stock& stock = stock_[prototype];
    while (!stock.free.empty() && !obj) {
        GameObject* candidate = stock.free.back();
        stock.free.pop_back();
        candidate->inPoolFree_ = false;
        if (ResetFrom(*candidate, *prototype)) {
            obj = candidate;
        } else {
            engine_.Destroy(candidate);  // its tree was changed in play
        }
    }
    if (!obj) obj = TakeAhead(prototype, stock);
    obj->activeSelf_ = true;
    obj->transform.localPosition = position;
    obj->transform.localEulerAngles.z = rotationZ;
    engine_.Activate(obj);
    return obj;
}

// Nothing free: where the pool used to copy the template, it takes a copy
// made in a step, which enters the engine's lists now.
GameObject* Pool::TakeAhead(GameObject* prototype, Stock& stock) {
    // A template changed in shape since the step: its copies are stale.
    if (!stock.ahead.empty() && !SameShape(*stock.ahead.back().front(), *prototype)) {
        for (Tree& tree : stock.ahead) engine_.Discard(tree);
        stock.made -= stock.ahead.size();
        stock.ahead.clear();
    }
    if (stock.ahead.empty()) Grow(prototype, stock);
    GameObject* obj = engine_.Adopt(stock.ahead.back());
    stock.ahead.pop_back();
    // Made as the template was at the step; made equal to it as it is now.
    ResetFrom(*obj, *prototype);
    return obj;
}

void Pool::Grow(GameObject* prototype, Stock& stock) {
    // Doubling: as many again as exist, all of which are in play now.
    const size_t step = std::max<size_t>(1, stock.made);
    if (stock.made > 0 && !stock.told) {
        stock.told = true;
        DeviceLog().info(
            "pool: {} ran out in play; grown from {} to {} (it doubles; later "
            "steps of this pool are not logged)",
            EscapeForLog(prototype->name), stock.made, stock.made + step);
    }
    AddAhead(prototype, stock, step);
}

void Pool::AddAhead(GameObject* prototype, Stock& stock, size_t n) {
    stock.ahead.resize(stock.ahead.size() + n);
    for (size_t i = stock.ahead.size() - n; i < stock.ahead.size(); ++i) {
        engine_.CloneAhead(*prototype, stock.ahead[i]);
        stock.ahead[i].front()->poolSource_ = prototype;
    }
    stock.made += n;
    // Every instance can come back to the free list without growing it.
    stock.free.reserve(stock.made);
}

void Pool::MakeAhead(GameObject* prototype, size_t count) {
    if (!prototype) return;
    Stock& stock = stock_[prototype];
    if (stock.made < count) AddAhead(prototype, stock, count - stock.made);
}

void Pool::Recycle(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || obj->inPoolFree_) return;
    if (!obj->poolSource_) {
        engine_.Destroy(obj);
        return;
    }
    engine_.SetActive(obj, false);
    engine_.EndAllRoutinesBelow(obj);
    struct Cancel {
        Engine& e;
        void Tree(GameObject* g) {
            for (auto& c : g->components_)
                if (c->invokeCount_) e.CancelInvokes(c.get(), -1);
            for (GameObject* child : g->children_) Tree(child);
        }
    } cancel{engine_};
    cancel.Tree(obj);
    engine_.SetParent(obj, nullptr);
    obj->inPoolFree_ = true;
    stock_[obj->poolSource_].free.push_back(obj);
}

size_t Pool::FreeCount(GameObject* prototype) const {
    auto it = stock_.find(prototype);
    return it == stock_.end() ? 0 : it->second.free.size();
}

size_t Pool::MadeCount(GameObject* prototype) const {
    auto it = stock_.find(prototype);
    return it == stock_.end() ? 0 : it->second.made;
}

void Pool::Prewarm(GameObject* prototype, size_t count) {
    if (!prototype) return;
    Stock& stock = stock_[prototype];
    auto& list = stock.free;
    const size_t before = list.size();
    if (before >= count) return;
    stock.made += count - before;
    list.reserve(std::max(count, stock.made));
    struct Prepare {
        static void Tree(GameObject* g) {
            for (const auto& c : g->components_) c->OnPrewarm();
            for (GameObject* child : g->children_) Tree(child);
        }
    };
    while (list.size() < count) {
        GameObject* obj = engine_.CloneTree(*prototype, nullptr, false);
        obj->poolSource_ = prototype;
        obj->activeSelf_ = false;
        obj->inPoolFree_ = true;
        list.push_back(obj);
        Prepare::Tree(obj);
    }
    // The free list is taken from its end: hand the new ones out in the
    // order they were made, which is the order the engine lists objects in.
    std::reverse(list.begin() + static_cast<std::ptrdiff_t>(before), list.end());
}

void Pool::Forget(GameObject* obj) {
    const bool wasFree = obj->inPoolFree_;
    obj->inPoolFree_ = false;
    auto it = stock_.find(obj->poolSource_);
    if (it == stock_.end()) return;
    Stock& stock = it->second;
    if (stock.made) --stock.made;
    if (wasFree) std::erase(stock.free, obj);
}

void Pool::DropAhead() {
    for (auto it = stock_.begin(); it != stock_.end();) {
        Stock& stock = it->second;
        for (Tree& tree : stock.ahead) engine_.Discard(tree);
        stock.made -= stock.ahead.size();
        stock.ahead.clear();
        // A template of the scene left may be freed: forget what is empty.
        if (stock.made == 0 && stock.free.empty()) {
            it = stock_.erase(it);
        } else {
            ++it;
        }
    }
}

GameObject* Spawn(GameObject* prototype) {
    return Engine::Current().pool.Spawn(prototype);
}
GameObject* Spawn(GameObject* prototype, const glm::vec3& position) {
    return Engine::Current().pool.Spawn(prototype, position);
}
GameObject* Spawn(GameObject* prototype, const glm::vec3& position, float rotationZ) {
    return Engine::Current().pool.Spawn(prototype, position, rotationZ);
}
void Recycle(GameObject* obj) {
    Engine::Current().pool.Recycle(obj);
}
// Goes straight to the engine, not through the free lists; a null source gives null.
GameObject* Instantiate(GameObject* source) {
    return source ? Engine::Current().Instantiate(*source) : nullptr;
}
GameObject* Instantiate(GameObject* source, const glm::vec3& position) {
    return source ? Engine::Current().Instantiate(*source, position) : nullptr;
}
void Destroy(GameObject* obj) {
    Engine::Current().Destroy(obj);
}
void Destroy(GameObject* obj, float delay) {
    Engine::Current().Destroy(obj, delay);
}
void DontDestroyOnLoad(GameObject* obj) {
    Engine::Current().DontDestroyOnLoad(obj);
}

}  // namespace pg
