#pragma once
// The trigger system. Each step moves the bodies, takes every registered
// collider's world shape, finds the overlapping pairs through a uniform grid
// over the playfield and exact shape tests, and reports the difference from
// the last step: OnTriggerExit2D for pairs that ended while both colliders
// still take part, then OnTriggerEnter2D for pairs that began.
//
// Order: pairs by when their colliders joined (earlier first), the earlier
// collider's object first, its behaviours in component order. Handlers may
// deactivate, recycle or destroy objects: a pair whose collider has left
// before its turn is dropped; once a pair's turn has begun, each side still
// hears of it unless its own collider has left meanwhile (so a bullet that
// recycles itself on a hit still hurts what it hit, and hits nothing else in
// that step).
//
// Contacts only exist between colliders of different objects, and a collider
// joins them at the first step after it has started (one created during a
// frame waits for the next frame's Start, so neither side misses the enter).
// The messages go to the collider's own object.
//
// Colliders carry a layer (Engine::layers says which layers meet): a pair of
// colliders whose layers do not meet is never formed, so a crowd on one
// layer that meets no other of its kind (a flock) costs no pair tests.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Shape2D.h"

namespace pg {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public EngineService {
  public:
    PhysicsWorld();

    // One physics step of time.fixedDeltaTime, on the running engine.
    void Step();

    // The collider under a point. Where several overlap, the one whose object
    // is nearest the camera (smallest world z) wins, and among equals the one
    // that joined last (it is usually the one drawn on top).
    Collider2D* OverlapPoint(glm::vec2 point) const;
    // The earliest joined collider touching a circle, or null.
    Collider2D* OverlapCircle(glm::vec2 centre, float radius) const;
    // All colliders touching a circle, in the order they joined; returns the count.
    size_t OverlapCircleAll(glm::vec2 centre, float radius, std::vector<Collider2D*>& out) const;

    // The grid covers [min, max] in cells of the given size; shapes beyond it
    // fall in its edge cells, which stays correct, only slower if many do.
    void SetGrid(glm::vec2 min, glm::vec2 max, float cellSize);

    // The pairs in contact after the last step whose colliders still take
    // part, earlier joined first, in dispatch order.
    void GetContacts(std::vector<std::pair<Collider2D*, Collider2D*>>& out) const;
    // The pairs in contact after the last step.
    size_t ContactCount() const { return previous_.size(); }

    // Registration, from the behaviours' OnEnable and OnDisable.
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void AddBody(Rigidbody2D* b);
    void RemoveBody(Rigidbody2D* b);

  private:
    struct Entry {
        Collider2D* collider;  // null once it has left
        GameObject* object;
        uint32_t layer;
    };
    // A shape's place in one grid cell, with what the pair loop reads.
    struct CellItem {
        glm::vec2 centre;
        float reach;  // radius of a circle around the whole shape
        uint32_t index;
        uint16_t firstX, firstY;  // the first cell its bounds cover
        bool circle;
    };
    static constexpr uint32_t kGone = UINT32_MAX;

    // Pairs are keys of two entry indexes, earlier << 32 | later. Entries
    // only ever append between compactions, so a collider that leaves and
    // joins again has a new index and every contact of it is new; sorting
    // keys sorts pairs by joining order.
    static uint64_t Key(uint32_t a, uint32_t b) { return uint64_t{a} << 32 | b; }

    void Compact();
    void FindPairs();
    void PairsInCell(int cx, int cy, const LayerMatrix& layers, size_t bucketCount);
    void SortPairs();
    void Dispatch(uint64_t key, bool enter);
    void Send(uint32_t selfIndex, Collider2D* self, Collider2D* other, bool enter);
    int CellX(float x) const;
    int CellY(float y) const;

    std::vector<Entry> entries_;
    size_t dead_ = 0;
    uint32_t nextId_ = 1;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<std::string> unknownLayers_;  // each named once in the log

    // Grid.
    glm::vec2 gridMin_{0, 0};
    float invCell_ = 1;
    int cellsX_ = 1, cellsY_ = 1;

    // Per-step scratch, kept between steps so a warm world allocates nothing.
    std::vector<Shape2D> shapes_;
    std::vector<glm::ivec4> spans_;  // cells of each shape: x0, y0, x1, y1
    std::vector<uint32_t> cellStart_;
    std::vector<CellItem> cellItems_;
    std::vector<uint32_t> remap_;
    std::vector<uint32_t> pairStart_;
    std::vector<uint64_t> unsorted_;
    std::vector<uint64_t> current_;
    std::vector<uint64_t> previous_;
    std::vector<uint64_t> began_;
    std::vector<uint64_t> ended_;
};

}  // namespace pg
