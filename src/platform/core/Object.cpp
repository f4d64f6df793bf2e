#include "platform/core/Object.h"

namespace pg {
namespace {

struct SlotTable {
    // Room ahead for the slots of objects freed in play, so that destroying
    // one outright (a blast) allocates nothing.
    SlotTable() { freeSlots.reserve(8192); }
    std::vector<uint32_t> generations{0};  // slot 0 is never used
    std::vector<uint32_t> freeSlots;
};

// One a thread: objects are made, checked and freed on the thread of the
// engine that holds them, so engines on other threads never touch it.
SlotTable& Table() {
    thread_local SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    Register();
}
Object::Object(const Object&) {
    Register();
}

void Object::Register() {
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    // Odd generations are alive, even ones free.
    generation_ = ++t.generations[slot_];
}

Object::~Object() {
    SlotTable& t = Table();
    ++t.generations[slot_];
    t.freeSlots.push_back(slot_);
}

bool Object::Alive(uint32_t slot, uint32_t generation) {
    const SlotTable& t = Table();
    return slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace pg
