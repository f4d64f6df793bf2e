#pragma once
// Behaviour types by name, for the data loader, with the generated operations
// that copy an instance (template instantiation) and reset one (pool reuse).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Fields.h"

namespace pg {

class Behaviour;

struct TypeInfo {
    std::string name;
    std::unique_ptr<Behaviour> (*create)() = nullptr;
    std::unique_ptr<Behaviour> (*clone)(const Behaviour&) = nullptr;
    void (*assign)(Behaviour& dst, const Behaviour& src) = nullptr;
    bool (*isInstance)(const Object*) = nullptr;
    // Whether the type overrides Update / FixedUpdate: the engine lists only
    // those for the frame's update steps. True where it cannot tell.
    bool hasUpdate = true;
    bool hasFixedUpdate = true;

    // Built on first use from an instance's Methods().
    const MethodTable& Methods(Behaviour& any) const;
    mutable std::unique_ptr<MethodTable> methods;

    bool IsInstance(const Object* o) const { return o && isInstance(o); }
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

template <class T>
TypeInfo MakeTypeInfo() {
    TypeInfo t;
    t.name = typeid(T).name();
    t.hasUpdate = OverridesUpdate<T>();
    t.hasFixedUpdate = OverridesFixedUpdate<T>();
    t.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    if constexpr (!std::is_abstract_v<T>) {
        t.create = []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); };
        t.clone = [](const Behaviour& b) -> std::unique_ptr<Behaviour> {
            return std::make_unique<T>(static_cast<const T&>(b));
        };
        t.assign = [](Behaviour& d, const Behaviour& s) {
            static_cast<T&>(d) = static_cast<const T&>(s);
        };
    }
    return t;
}
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static TypeInfo info = detail::MakeTypeInfo<T>();
    return info;
}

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
