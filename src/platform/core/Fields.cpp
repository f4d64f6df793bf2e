/*
 * Carries out calls that scene data names: the target and method are checked, then all argument
 * forms are handed over together. Name lookup is a linear scan.
 */
#include "platform/core/Fields.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

namespace pg {

void MethodCall::Invoke() const {
    Behaviour* b = target.Get();
    // A target that has been freed reads as null here, so its call is dropped without a log line.
    if (!b || method.empty()) return;
    MethodArg arg{intArg, floatArg, &stringArg};
    if (!b->CallMethod(method, arg))
        DeviceLog().warn("no method '{}' on {}", EscapeForLog(method), b->Type().name);
}

int MethodTable::Find(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace pg
