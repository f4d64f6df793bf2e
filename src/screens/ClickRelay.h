#pragma once
// A template's button whose click the scene decides. The button calls this
// behaviour's Click; the calls it runs are this behaviour's fields, which a
// scene's instance of the template can override (an instance overrides the
// components of the template's root, not those of its children).
#include <vector>

#include "platform/core/Behaviour.h"

namespace pg {

class ClickRelay : public Behaviour {
  public:
    std::vector<MethodCall> onClick;

    void Fields(FieldVisitor& v) override { v("onClick", onClick); }
    void Methods(MethodTable& m) override { m.Add("Click", &ClickRelay::Click); }

    void Click() {
        // By index: a call may edit the list (or end this object's part).
        for (size_t i = 0; i < onClick.size(); ++i) onClick[i].Invoke();
    }
};

}  // namespace pg
