#pragma once
// Drives an engine through the frame steps the Runtime uses, without a back
// end, for tests of the core.
#include <string>
#include <vector>

#include "platform/app/Frame.h"
#include "platform/core/Engine.h"

namespace pg::test {

inline void StepFrame(Engine& e, double dt = 1.0 / 60) {
    RunFrame(e, dt);
}

// Records handler calls of every Recorder in one log, as "name:Handler".
inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Behaviour {
  public:
    std::string label = "r";
    int updates = 0;
    void Fields(FieldVisitor& v) override { v("label", label); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { CallLog().push_back(label + ":" + what); }
};

}  // namespace pg::test
