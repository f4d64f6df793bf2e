// The engine's lookup index: each name and each tag has a bucket of the
// objects in play under it, in creation order, with room kept for pool
// instances made ahead, so Find and FindWithTag cost a hash and a short
// list and entering play allocates nothing.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

void Engine::Place(Index& index, const std::string& key, GameObject::Listing& at) {
    // The same name as last time (a pooled object back in play): no lookup.
    if (at.key && *at.key == key) return;
    Unplace(at);
    auto it = index.find(key);
    if (it == index.end()) it = index.emplace(key, Bucket{}).first;
    Bucket& b = it->second;
    at.key = &it->first;
    at.list = &b.objects;
    at.room = &b.room;
    if (++b.room > b.objects.capacity())
        b.objects.reserve(std::max(b.room, 2 * b.objects.capacity()));
}

void Engine::Unplace(GameObject::Listing& at) {
    if (at.room) --*at.room;
    at = {};
}

void Engine::PrepareListings(GameObject* g) {
    Place(byName_, g->name, g->nameListing_);
    Place(byTag_, g->tag, g->tagListing_);
}

void Engine::Enter(Index& index, GameObject* g, const std::string& key, GameObject::Listing& at) {
    Place(index, key, at);
    auto& list = *at.list;
    const auto pos = std::lower_bound(
        list.begin(), list.end(), g,
        [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    list.insert(pos, g);
    at.listed = true;
}

void Engine::Leave(GameObject* g, GameObject::Listing& at) {
    if (!at.listed) return;
    at.listed = false;
    auto& list = *at.list;
    list.erase(std::find(list.begin(), list.end(), g));
}

GameObject* Engine::Lookup(Index& index, std::string_view key, std::string GameObject::*field,
                           GameObject::Listing GameObject::*listing) const {
    const auto it = index.find(key);
    if (it != index.end())
        for (GameObject* g : it->second.objects)
            if (g->*field == key) return g;
    // Not listed under it: absent, or named after it entered play. The scan
    // finds the latter and lists it under its new name for next time.
    for (const auto& o : objects_) {
        GameObject* g = o.get();
        if (!g->activeInHierarchy_ || g->*field != key) continue;
        Leave(g, g->*listing);
        Enter(index, g, g->*field, g->*listing);
        return g;
    }
    return nullptr;
}

GameObject* Engine::Find(std::string_view name) const {
    return Lookup(byName_, name, &GameObject::name, &GameObject::nameListing_);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    return Lookup(byTag_, tag, &GameObject::tag, &GameObject::tagListing_);
}

void Engine::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Rare: a full walk, which also sees tags written in play.
    out.clear();
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
}

}  // namespace pg
