/*
 * Keeps the name-to-type map that data files are looked up in, and fills each type's method table
 * the first time it is asked for. Registration sets a type's name before adding it, so map key and
 * name agree.
 */
#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/core/Behaviour.h"

namespace pg {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

const MethodTable& TypeInfo::Methods(Behaviour& any) const {
    std::call_once(methodsOnce_, [&] {
        auto table = std::make_unique<MethodTable>();
        any.Methods(*table);
        methods_ = std::move(table);
    });
    return *methods_;
}

void Types::Add(TypeInfo& info) {
    // Stores a pointer, not a copy; a second type under the same name replaces the first.
    Registry()[info.name] = &info;
}

const TypeInfo* Types::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Types::All() {
    std::vector<const TypeInfo*> all;
    all.reserve(Registry().size());
    for (const auto& [name, info] : Registry()) all.push_back(info);
    return all;
}

std::string Types::ReadableName(const TypeInfo& type) {
    // An unregistered type still carries its typeid name: "N2pg9BehaviourE" demangles to
    // "pg::Behaviour" and is cut to "Behaviour".
    if (Find(type.name) == &type) return type.name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name.c_str(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name;
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace pg
