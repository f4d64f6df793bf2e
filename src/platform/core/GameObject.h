#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace pg {

class GameObject;
class Engine;

// Position, rotation about z (degrees) and scale, relative to the parent.
class Transform {
  public:
    glm::vec3 localPosition{0, 0, 0};
    glm::vec3 localEulerAngles{0, 0, 0};
    glm::vec3 localScale{1, 1, 1};

    GameObject* gameObject() const { return owner_; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    void SetPosition(float x, float y, float z) { SetPosition({x, y, z}); }
    float rotationZ() const;  // world rotation about z, degrees
    void SetRotationZ(float degrees);
    glm::vec3 lossyScale() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
    void Rotate(float degreesZ) { localEulerAngles.z += degreesZ; }

    // Maps a point from this transform's space to world space and back.
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Transform transform;
    // Only seen or heard, never read by play (score popups, extra blasts):
    // the replay digest leaves such an object and everything below it out,
    // and its particles draw from their own stream, so adding one changes
    // no recorded run.
    bool cosmetic = false;
    // This object or one above it is cosmetic.
    bool IsCosmetic() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Behaviour* GetComponent(const TypeInfo& type) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Searches this object, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const GameObject* c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const GameObject* c : children_) c->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Behaviour* AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    // Room for `n` children, so gathering them later allocates nothing.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    GameObject* Parent() const { return parent_; }
    GameObject* Root();

    // Set on the template an object was spawned from; null for others.
    GameObject* poolSource() const { return poolSource_; }
    bool IsTemplate() const { return isTemplate_; }

    // The engine's static helpers, on the running engine.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

  private:
    friend class Engine;
    friend class Transform;
    friend class Pool;
    friend class TemplateLibrary;
    friend class Behaviour;

    Engine* engine_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    GameObject* poolSource_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool freed_ = false;
    bool isTemplate_ = false;
    bool keepOnLoad_ = false;
    bool inPoolFree_ = false;
    uint64_t createdFrame_ = 0;
    uint64_t serial_ = 0;  // creation order: the order the engine lists objects in
    // Where the engine's name and tag index hold it while it is in play.
    struct Listing {
        const std::string* key = nullptr;
        std::vector<GameObject*>* list = nullptr;
        size_t* room = nullptr;  // the list's room, which counts this object
        bool listed = false;
    };
    Listing nameListing_;
    Listing tagListing_;

  public:
    bool keepOnLoad() const { return keepOnLoad_; }
};

template <class T>
T* Behaviour::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace pg
