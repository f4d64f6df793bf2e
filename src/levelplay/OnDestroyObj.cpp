#include "levelplay/OnDestroyObj.h"

#include "platform/core/GameObject.h"
#include "platform/core/Pool.h"
#include "platform/physics/Collider2D.h"

namespace pg {

void OnDestroyObj::OnTriggerEnter2D(Collider2D* other) {
    GameObject* obj = other ? other->gameObject() : nullptr;
    // A collider on a child of a spawned object (a coin's hit circle) takes
    // the whole spawned object back, not the child alone.
    for (GameObject* g = obj; g; g = g->Parent()) {
        if (g->poolSource()) {
            obj = g;
            break;
        }
    }
    Recycle(obj);
}

}  // namespace pg
