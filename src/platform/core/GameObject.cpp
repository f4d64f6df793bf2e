/*
 * Works out world values from local ones and handles the component list of a game object. Nothing
 * in world space is cached: each query walks the parent links up to the root, so a change to an
 * ancestor shows at once and the cost grows with depth. Setters go the other way and store the
 * local value that yields the wanted world value under the present parent. Changes of parent go
 * through the engine, as do changes of active state and new components once the object has one.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace pg {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Local-to-parent mapping of one transform in 2D (rotation about z, scale x/y),
// with z carried through unchanged.
glm::vec3 ApplyLocal(const Transform& t, const glm::vec3& p) {
    const float a = t.localEulerAngles.z * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    // Scale comes first, then rotation, then the offset. With scale 2, rotation 90 and position
    // (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    const float x = p.x * t.localScale.x, y = p.y * t.localScale.y;
    return {t.localPosition.x + c * x - s * y, t.localPosition.y + s * x + c * y,
            t.localPosition.z + p.z * t.localScale.z};
}

// Undoes ApplyLocal in reverse order: subtract the position, turn back, divide by the scale. In
// the example above, (5, 2) becomes (0, 2), then (2, 0), then (1, 0).
glm::vec3 InverseLocal(const Transform& t, const glm::vec3& p) {
    const float a = -t.localEulerAngles.z * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    const float dx = p.x - t.localPosition.x, dy = p.y - t.localPosition.y;
    // A scale of zero has no inverse. The tiny divisor avoids dividing by zero, at the price of
    // very large results: an offset of 2 gives about 2e9.
    const float sx = t.localScale.x != 0 ? t.localScale.x : 1e-9f;
    const float sy = t.localScale.y != 0 ? t.localScale.y : 1e-9f;
    const float sz = t.localScale.z != 0 ? t.localScale.z : 1e-9f;
    return {(c * dx - s * dy) / sx, (s * dx + c * dy) / sy, (p.z - t.localPosition.z) / sz};
}

}  // namespace

// ---- Transform ----

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform : nullptr;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = ApplyLocal(*this, local);
    for (const GameObject* g = owner_->parent_; g; g = g->parent_) p = ApplyLocal(g->transform, p);
    return p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const Transform* par = parent();
    // The recursion reaches the root before any mapping is done, so the outermost ancestor is
    // undone first and this transform last.
    const glm::vec3 inParent = par ? par->InverseTransformPoint(world) : world;
    return InverseLocal(*this, inParent);
}

glm::vec3 Transform::position() const {
    const Transform* par = parent();
    return par ? par->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* par = parent();
    localPosition = par ? par->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    float r = localEulerAngles.z;
    for (const GameObject* g = owner_->parent_; g; g = g->parent_)
        r += g->transform.localEulerAngles.z;
    // The sum is not wrapped: 350 under a parent at 20 gives 370.
    return r;
}

void Transform::SetRotationZ(float degrees) {
    // A world angle of 90 under a parent at 30 is stored as 60.
    localEulerAngles.z = degrees - (parent() ? parent()->rotationZ() : 0.0f);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale;
    // A plain product per axis; the rotations between the levels play no part in it.
    for (const GameObject* g = owner_->parent_; g; g = g->parent_) s *= g->transform.localScale;
    return s;
}

glm::vec3 Transform::up() const {
    const float a = rotationZ() * kDegToRad;
    return {-std::sin(a), std::cos(a), 0};
}

glm::vec3 Transform::right() const {
    const float a = rotationZ() * kDegToRad;
    return {std::cos(a), std::sin(a), 0};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Both values must be read before the parent changes, because afterwards they would be worked
    // out through the new one. Scale is not restored, so the world size can change even when the
    // place is kept.
    const glm::vec3 world = position();
    const float rot = rotationZ();
    owner_->engine_->SetParent(owner_, newParent ? newParent->owner_ : nullptr);
    if (worldPositionStays) {
        SetPosition(world);
        SetRotationZ(rot);
    }
}

size_t Transform::childCount() const {
    return owner_->children_.size();
}

Transform* Transform::GetChild(size_t index) const {
    return index < owner_->children_.size() ? &owner_->children_[index]->transform : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    // An empty path returns this transform itself. For "arm/hand" the first round moves to the
    // child "arm" and leaves "hand" for the second; a missing part sets at to null and ends the
    // search.
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const GameObject* c : at->owner_->children_) {
            // A destroyed child can still be in the list, and must not hide a live one of the same
            // name.
            if (c->name == part && !c->IsDestroyed()) {
                next = &c->transform;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself. A null ancestor gives
    // false.
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {
    // The transform reaches its parent, children and engine through owner_, so this must be set
    // before any of its methods runs.
    transform.owner_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (engine_) {
        engine_->SetActive(this, active);
    } else {
        // With no engine only the flag is stored; activeInHierarchy_ is left as it was.
        activeSelf_ = active;
    }
}

Behaviour* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (type.IsInstance(c.get())) return c.get();
    return nullptr;
}

Behaviour* GameObject::AddComponent(const TypeInfo& type) {
    // A type without a create function can't be added by description, and the caller gets null.
    if (!type.create) return nullptr;
    components_.push_back(type.create());
    Behaviour* b = components_.back().get();
    // The back links, type and slot are filled in before the engine is told, so it is given a
    // component that already knows its object. The slot is the component's index in components_.
    b->gameObject_ = this;
    b->type_ = &type;
    b->slot_ = static_cast<uint32_t>(components_.size() - 1);
    if (engine_) engine_->OnComponentAdded(this, b);
    return b;
}

GameObject* GameObject::Root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

GameObject* GameObject::Find(std::string_view n) {
    return Engine::Current().Find(n);
}
GameObject* GameObject::FindWithTag(std::string_view t) {
    return Engine::Current().FindWithTag(t);
}
void GameObject::FindGameObjectsWithTag(std::string_view t, std::vector<GameObject*>& out) {
    Engine::Current().FindAllWithTag(t, out);
}

bool GameObject::IsCosmetic() const {
    for (const GameObject* at = this; at; at = at->Parent())
        if (at->cosmetic) return true;
    return false;
}

}  // namespace pg
