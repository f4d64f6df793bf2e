#include "platform/core/TypeRegistry.h"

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
    if (!methods) {
        methods = std::make_unique<MethodTable>();
        any.Methods(*methods);
    }
    return *methods;
}

void Types::Add(TypeInfo& info) {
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

}  // namespace pg
