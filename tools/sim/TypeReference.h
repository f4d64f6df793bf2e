#pragma once
// The type reference: every registered component type with the fields its
// data may set (kind and default) and the methods data may call, in
// Markdown. Built from each type's own Fields() and Methods(), so it cannot
// drift from the code; docs/components.md is its output.
#include <string>
#include <vector>

namespace pg {
struct TypeInfo;
}

namespace pg::sim {

// One type's section.
std::string DescribeType(const TypeInfo& type);
// The whole document for these types, in the order given.
std::string DescribeTypes(const std::vector<const TypeInfo*>& types);

}  // namespace pg::sim
