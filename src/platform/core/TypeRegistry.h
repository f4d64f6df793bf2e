#pragma once
// Behaviour types by name, for the data loader, with the generated operations
// that copy an instance (template instantiation) and reset one (pool reuse).
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Fields.h"

namespace pg {

class Behaviour;

struct TypeInfo {
    // The operations of behaviour type T (made once, by TypeOf<T>).
    template <class T>
    explicit TypeInfo(std::type_identity<T>);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    std::string name;
    std::unique_ptr<Behaviour> (*create)() = nullptr;
    std::unique_ptr<Behaviour> (*clone)(const Behaviour&) = nullptr;
    void (*assign)(Behaviour& dst, const Behaviour& src) = nullptr;
    bool (*isInstance)(const Object*) = nullptr;
    // Whether the type overrides Update / FixedUpdate: the engine lists only
    // those for the frame's update steps. True where it cannot tell.
    bool hasUpdate = true;
    bool hasFixedUpdate = true;

    // Built on first use from an instance's Methods(), once for the
    // engines of every thread.
    const MethodTable& Methods(Behaviour& any) const;

    bool IsInstance(const Object* o) const { return o && isInstance(o); }

  private:
    mutable std::once_flag methodsOnce_;
    mutable std::unique_ptr<MethodTable> methods_;
};

namespace detail {
// A handler a class does not declare (nor any class between it and
// Behaviour) names Behaviour's own; a private override cannot be inspected
// and counts as one.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    return true;
}
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
    return true;
}
}  // namespace detail

template <class T>
TypeInfo::TypeInfo(std::type_identity<T>)
    : name(typeid(T).name()),
      isInstance([](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }),
      hasUpdate(detail::OverridesUpdate<T>()),
      hasFixedUpdate(detail::OverridesFixedUpdate<T>()) {
    if constexpr (!std::is_abstract_v<T>) {
        create = []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); };
        clone = [](const Behaviour& b) -> std::unique_ptr<Behaviour> {
            return std::make_unique<T>(static_cast<const T&>(b));
        };
        assign = [](Behaviour& d, const Behaviour& s) {
            static_cast<T&>(d) = static_cast<const T&>(s);
        };
    }
}

template <class T>
const TypeInfo& TypeOf() {
    static TypeInfo info{std::type_identity<T>{}};
    return info;
}

// Types are registered as a program starts, before any engine runs (the
// platform's and the game's lists register once, however often they are
// asked); from then on the registry is only read, by the engines of every
// thread.
class Types {
  public:
    template <class T>
    static void Register(const char* name) {
        auto& info = const_cast<TypeInfo&>(TypeOf<T>());
        info.name = name;
        Add(info);
    }
    static const TypeInfo* Find(std::string_view name);
    // Every registered type, by name (the type reference lists them so).
    static std::vector<const TypeInfo*> All();
    // The name a person reads: a registered type's data name, any other (an
    // abstract base such as Behaviour) its C++ class name without namespaces.
    static std::string ReadableName(const TypeInfo& type);

  private:
    static void Add(TypeInfo& info);
};

}  // namespace pg
