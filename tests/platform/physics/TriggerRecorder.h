#pragma once
// A behaviour that writes its object's trigger messages to a shared log as
// "self+other" (enter) and "self-other" (exit), and may act on an enter.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace pg::test {

using Log = std::vector<std::string>;

class TriggerRecorder : public Behaviour {
  public:
    Log* log = nullptr;
    std::string label;  // defaults to the object's name
    // Held outside the behaviour: a handler that recycles and respawns its
    // own object has its fields overwritten while it runs.
    using Action = std::function<void(TriggerRecorder& self, Collider2D* other)>;
    const Action* onEnter = nullptr;

    void OnTriggerEnter2D(Collider2D* other) override {
        Write("+", other);
        if (onEnter) (*onEnter)(*this, other);
    }
    void OnTriggerExit2D(Collider2D* other) override { Write("-", other); }

  private:
    void Write(const char* sign, Collider2D* other) {
        log->push_back((label.empty() ? gameObject()->name : label) + sign +
                       other->gameObject()->name);
    }
};

}  // namespace pg::test
