#pragma once
// The chickens one spawner releases: templates in release order, and for each
// the number (1 to 7) of the spawner's path it flies. Plain scene data.
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace pg {

struct Wave {
    std::vector<Ref<GameObject>> enemyPrefab;
    std::vector<int>
        numberWave;  // same index as enemyPrefab; other numbers keep the template's path

    void Fields(FieldVisitor& v) {
        v("enemyPrefab", enemyPrefab);
        v("numberWave", numberWave);
    }
};

}  // namespace pg
