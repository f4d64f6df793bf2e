/*
 * Forwards a component's requests to the engine that runs its object, keeping only flags and
 * counts here. Delayed calls and direct calls by name both look the name up in the type's method
 * table; delayed ones hand the engine the resulting index, not the string. Without an object or
 * engine, most requests quietly do nothing.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pg {

Transform& Behaviour::transform() const {
    return gameObject_->transform;
}

void Behaviour::SetEnabled(bool on) {
    // Setting the same value again stops here, so the engine hears only of real changes.
    if (enabled_ == on) return;
    enabled_ = on;
    if (gameObject_ && gameObject_->engine_) gameObject_->engine_->SetEnabled(this, on);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    // Only the object's active state counts: a disabled component on an active object can still
    // start routines.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        DeviceLog().warn("routine not started: object '{}' is inactive",
                         EscapeForLog(gameObject_ ? gameObject_->name : ""));
        return {};
    }
    return gameObject_->engine_->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    if (gameObject_ && gameObject_->engine_) gameObject_->engine_->StopRoutine(this, id);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject_ && gameObject_->engine_) gameObject_->engine_->StopRoutines(this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    // A repeat of 0 marks a call that runs once.
    InvokeRepeating(method, delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeat) {
    const int index = type_->Methods(*this).Find(method);
    if (index < 0) {
        DeviceLog().warn("no method '{}' to invoke on {}", EscapeForLog(method), type_->name);
        return;
    }
    if (gameObject_ && gameObject_->engine_)
        gameObject_->engine_->AddInvoke(this, index, delay, repeat);
}

void Behaviour::CancelInvoke() {
    if (invokeCount_ && gameObject_->engine_) gameObject_->engine_->CancelInvokes(this, -1);
}

void Behaviour::CancelInvoke(std::string_view method) {
    const int index = type_->Methods(*this).Find(method);
    // An unknown name gives a negative index, and passing -1 on would cancel every pending call of
    // this component.
    if (index >= 0 && invokeCount_ && gameObject_->engine_)
        gameObject_->engine_->CancelInvokes(this, index);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    const int index = type_->Methods(const_cast<Behaviour&>(*this)).Find(method);
    return index >= 0 && invokeCount_ && gameObject_->engine_->HasInvoke(this, index);
}

bool Behaviour::CallMethod(std::string_view method, const MethodArg& arg) {
    const MethodTable& table = type_->Methods(*this);
    const int index = table.Find(method);
    if (index < 0) return false;
    // Runs at once, whether or not the component is enabled.
    table.At(index).invoke(*this, arg);
    return true;
}

}  // namespace pg
