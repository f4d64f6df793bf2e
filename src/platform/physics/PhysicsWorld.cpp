#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pg {

PhysicsWorld::PhysicsWorld() {
    // The portrait playfield (7.2 wide, up to 16 tall at 20:9) with a margin
    // for things entering from the edges. With 600 triggers of 0.1-0.3 radius
    // (bench_triggers) steps got faster up to 1.2 unit cells, slowly past
    // 0.8; 1.0 leaves room for crowds bunched in formation.
    SetGrid({-4.4f, -8.8f}, {4.4f, 8.8f}, 1.0f);
    // A busy level's colliders and pairs (the busiest has about 300
    // colliders), so play does not grow these.
    constexpr size_t kColliders = 1024;
    entries_.reserve(kColliders);
    bodies_.reserve(kColliders);
    shapes_.reserve(kColliders);
    spans_.reserve(kColliders);
    remap_.reserve(kColliders);
    pairStart_.reserve(kColliders + 1);
    cellItems_.reserve(4 * kColliders);  // a shape may straddle cells
    for (auto* v : {&unsorted_, &current_, &previous_, &began_, &ended_}) v->reserve(4096);
}

void PhysicsWorld::SetGrid(glm::vec2 min, glm::vec2 max, float cellSize) {
    constexpr float kMaxCells = 1024;
    cellSize = std::max(cellSize, 1e-3f);
    gridMin_ = min;
    invCell_ = 1.0f / cellSize;
    cellsX_ = static_cast<int>(std::clamp(std::ceil((max.x - min.x) * invCell_), 1.0f, kMaxCells));
    cellsY_ = static_cast<int>(std::clamp(std::ceil((max.y - min.y) * invCell_), 1.0f, kMaxCells));
}

int PhysicsWorld::CellX(float x) const {
    // Clamped before the conversion, which also sends NaN to cell 0.
    const float f = std::max(0.0f, std::min((x - gridMin_.x) * invCell_, cellsX_ - 1.0f));
    return static_cast<int>(f);
}

int PhysicsWorld::CellY(float y) const {
    const float f = std::max(0.0f, std::min((y - gridMin_.y) * invCell_, cellsY_ - 1.0f));
    return static_cast<int>(f);
}

// ---- registration ----

void PhysicsWorld::Add(Collider2D* c) {
    if (c->registration_) return;
    c->registration_ = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    c->entry_ = static_cast<uint32_t>(entries_.size());
    int layer = Engine::Current().layers.IndexOf(c->layer);
    if (layer < 0) {
        if (std::find(unknownLayers_.begin(), unknownLayers_.end(), c->layer) ==
            unknownLayers_.end()) {
            unknownLayers_.push_back(c->layer);
            DeviceLog().warn("collider layer '{}' is not a layer of the project; it meets all",
                             EscapeForLog(c->layer));
        }
        layer = 0;
    }
    entries_.push_back({c, c->gameObject(), static_cast<uint32_t>(layer)});
}

void PhysicsWorld::Remove(Collider2D* c) {
    if (!c->registration_) return;
    if (c->entry_ < entries_.size() && entries_[c->entry_].collider == c) {
        entries_[c->entry_].collider = nullptr;
        ++dead_;
    }
    c->registration_ = 0;
}

void PhysicsWorld::Compact() {
    if (!dead_) return;
    // Indexes shift down, keeping their order; last step's pairs follow
    // them, and those with a side that left go (they end without an exit).
    remap_.resize(entries_.size());
    uint32_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].collider) {
            remap_[i] = kGone;
            continue;
        }
        remap_[i] = kept;
        entries_[kept] = entries_[i];
        entries_[kept].collider->entry_ = kept;
        ++kept;
    }
    entries_.resize(kept);
    size_t n = 0;
    for (uint64_t key : previous_) {
        const uint32_t a = remap_[key >> 32], b = remap_[static_cast<uint32_t>(key)];
        if (a != kGone && b != kGone) previous_[n++] = Key(a, b);
    }
    previous_.resize(n);
    dead_ = 0;
}

void PhysicsWorld::AddBody(Rigidbody2D* b) {
    if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
}

// ---- the step ----

void PhysicsWorld::Step() {
    const float dt = Engine::Current().time.fixedDeltaTime;
    for (Rigidbody2D* b : bodies_) b->Integrate(dt);

    Compact();
    FindPairs();
    SortPairs();
    began_.clear();
    ended_.clear();
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(began_));
    std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(),
                        std::back_inserter(ended_));
    std::swap(previous_, current_);

    // Handlers may add colliders (appended) and remove them (their entry is
    // cleared); indexes stay valid until the next step's compaction.
    for (uint64_t key : ended_) Dispatch(key, false);
    for (uint64_t key : began_) Dispatch(key, true);
}

void PhysicsWorld::FindPairs() {
    const size_t n = entries_.size();
    shapes_.resize(n);
    spans_.resize(n);
    // Buckets by cell, then by layer within the cell.
    const LayerMatrix& layers = Engine::Current().layers;
    const size_t L = layers.Count();
    const size_t cells = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_);
    const size_t buckets = cells * L;
    cellStart_.assign(buckets + 1, 0);

    // Counting sort of shapes into the cells their bounds cover.
    for (size_t i = 0; i < n; ++i) {
        const Collider2D* collider = entries_[i].collider;
        // Until its object has started, a collider stays out of contacts (an
        // empty span), so no contact reaches an unstarted behaviour and none
        // is missed: it joins at the first step after its Start.
        if (!collider->Started()) {
            spans_[i] = {0, 0, -1, -1};
            continue;
        }
        const Shape2D s = collider->WorldShape();
        shapes_[i] = s;
        const glm::ivec4 span{CellX(s.min.x), CellY(s.min.y), CellX(s.max.x), CellY(s.max.y)};
        spans_[i] = span;
        const size_t layer = entries_[i].layer < L ? entries_[i].layer : 0;
        for (int y = span.y; y <= span.w; ++y)
            for (int x = span.x; x <= span.z; ++x)
                ++cellStart_[static_cast<size_t>(y * cellsX_ + x) * L + layer];
    }
    for (size_t c = 1; c <= buckets; ++c) cellStart_[c] += cellStart_[c - 1];
    // cellStart_[c] now ends cell c; the reverse fill moves it to the start and
    // leaves each cell's items in ascending order.
    cellItems_.resize(cellStart_[buckets]);
    for (size_t i = n; i-- > 0;) {
        const glm::ivec4 span = spans_[i];
        if (span.x > span.z) continue;
        const Shape2D& s = shapes_[i];
        const bool circle = s.kind == Shape2D::Kind::Circle;
        const CellItem item{s.centre,
                            circle ? s.radius : glm::length(s.halfSize),
                            static_cast<uint32_t>(i),
                            static_cast<uint16_t>(span.x),
                            static_cast<uint16_t>(span.y),
                            circle};
        const size_t layer = entries_[i].layer < L ? entries_[i].layer : 0;
        for (int y = span.y; y <= span.w; ++y)
            for (int x = span.x; x <= span.z; ++x)
                cellItems_[--cellStart_[static_cast<size_t>(y * cellsX_ + x) * L + layer]] = item;
    }

    unsorted_.clear();
    for (int cy = 0; cy < cellsY_; ++cy)
        for (int cx = 0; cx < cellsX_; ++cx) PairsInCell(cx, cy, layers, L);
}

void PhysicsWorld::PairsInCell(int cx, int cy, const LayerMatrix& layers, size_t L) {
    const size_t base = static_cast<size_t>(cy * cellsX_ + cx) * L;
    if (cellStart_[base + L] - cellStart_[base] < 2) return;
    auto test = [&](const CellItem* a, const CellItem* b) {
        // Circles around both shapes first: one branch, and for two
        // circles the exact test.
        const glm::vec2 d = b->centre - a->centre;
        const float reach = a->reach + b->reach;
        if (d.x * d.x + d.y * d.y > reach * reach) return;
        // A pair sharing several cells is taken in one of them: the cell
        // holding the corner where their bounds start to overlap.
        if (std::max(a->firstX, b->firstX) != cx || std::max(a->firstY, b->firstY) != cy) return;
        if (!(a->circle && b->circle) && !Overlap(shapes_[a->index], shapes_[b->index])) return;
        if (entries_[a->index].object == entries_[b->index].object) return;
        unsorted_.push_back(a->index < b->index ? Key(a->index, b->index)
                                                : Key(b->index, a->index));
    };
    const CellItem* items = cellItems_.data();
    for (size_t la = 0; la < L; ++la) {
        const CellItem* firstA = items + cellStart_[base + la];
        const CellItem* lastA = items + cellStart_[base + la + 1];
        if (firstA == lastA) continue;
        const uint32_t meets = layers.MaskOf(static_cast<int>(la));
        if (meets >> la & 1u)
            for (const CellItem* a = firstA; a < lastA; ++a)
                for (const CellItem* b = a + 1; b < lastA; ++b) test(a, b);
        for (size_t lb = la + 1; lb < L; ++lb) {
            if (!(meets >> lb & 1u)) continue;
            const CellItem* firstB = items + cellStart_[base + lb];
            const CellItem* lastB = items + cellStart_[base + lb + 1];
            for (const CellItem* a = firstA; a < lastA; ++a)
                for (const CellItem* b = firstB; b < lastB; ++b) test(a, b);
        }
    }
}

void PhysicsWorld::SortPairs() {
    // Bucket by the earlier index (counting sort), then order each small
    // bucket by the later one.
    const size_t n = entries_.size();
    pairStart_.assign(n + 1, 0);
    for (uint64_t key : unsorted_) ++pairStart_[key >> 32];
    for (size_t i = 1; i <= n; ++i) pairStart_[i] += pairStart_[i - 1];
    current_.resize(unsorted_.size());
    for (size_t k = unsorted_.size(); k-- > 0;)
        current_[--pairStart_[unsorted_[k] >> 32]] = unsorted_[k];
    for (size_t i = 0; i < n; ++i) {
        uint64_t* first = current_.data() + pairStart_[i];
        uint64_t* last = current_.data() + pairStart_[i + 1];
        for (uint64_t* p = first + 1; p < last; ++p)
            for (uint64_t* q = p; q > first && q[-1] > q[0]; --q) std::swap(q[-1], q[0]);
    }
}

void PhysicsWorld::Dispatch(uint64_t key, bool enter) {
    const auto ia = static_cast<uint32_t>(key >> 32);
    const auto ib = static_cast<uint32_t>(key);
    Collider2D* a = entries_[ia].collider;
    Collider2D* b = entries_[ib].collider;
    if (!a || !b) return;  // one side left before this pair's turn
    Send(ia, a, b, enter);
    Send(ib, b, a, enter);
}

void PhysicsWorld::Send(uint32_t selfIndex, Collider2D* self, Collider2D* other, bool enter) {
    const Ref<Collider2D> otherRef(other);
    for (size_t i = 0;; ++i) {
        // Checked before touching the object again: a handler may have taken
        // this collider out of play (or, in a scene load, freed it).
        if (entries_[selfIndex].collider != self) return;
        const auto& components = self->gameObject()->Components();
        if (i >= components.size()) return;
        Collider2D* o = otherRef.Get();
        if (!o) return;
        Behaviour* b = components[i].get();
        if (!b->Started() || !b->isActiveAndEnabled()) continue;
        if (enter) {
            b->OnTriggerEnter2D(o);
        } else {
            b->OnTriggerExit2D(o);
        }
    }
}

void PhysicsWorld::GetContacts(std::vector<std::pair<Collider2D*, Collider2D*>>& out) const {
    out.clear();
    for (uint64_t key : previous_) {
        Collider2D* a = entries_[key >> 32].collider;
        Collider2D* b = entries_[static_cast<uint32_t>(key)].collider;
        if (a && b) out.emplace_back(a, b);
    }
}

// ---- queries ----

Collider2D* PhysicsWorld::OverlapPoint(glm::vec2 point) const {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (const Entry& e : entries_) {
        if (!e.collider || !e.collider->OverlapPoint(point)) continue;
        const float z = e.object->transform.position().z;
        if (!best || z <= bestZ) {  // later entries win ties
            best = e.collider;
            bestZ = z;
        }
    }
    return best;
}

Collider2D* PhysicsWorld::OverlapCircle(glm::vec2 centre, float radius) const {
    const Shape2D probe = Shape2D::Circle(centre, radius);
    for (const Entry& e : entries_)
        if (e.collider && Overlap(probe, e.collider->WorldShape())) return e.collider;
    return nullptr;
}

size_t PhysicsWorld::OverlapCircleAll(glm::vec2 centre, float radius,
                                      std::vector<Collider2D*>& out) const {
    out.clear();
    const Shape2D probe = Shape2D::Circle(centre, radius);
    for (const Entry& e : entries_)
        if (e.collider && Overlap(probe, e.collider->WorldShape())) out.push_back(e.collider);
    return out.size();
}

}  // namespace pg
