/*
 * Writes Markdown about component types by making an instance of each and asking it for its fields
 * and methods. DescribeType collects the fields through FieldList, and Rows prints a table row for
 * each one, going down into structs and lists with Kind and Default supplying the cells. The field
 * references point into the live instance, so it has to outlast them. Describing a list grows it,
 * which is why defaults are read first and the instance is thrown away afterwards.
 */
#include "TypeReference.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "platform/core/Behaviour.h"

namespace pg::sim {
namespace {

// Picks the article by the first letter and knows capitals only: `Image` gets "an", `Text` gets
// "a", and a name starting with a small vowel would get "a".
const char* Article(const TypeInfo& type) {
    const std::string name = Types::ReadableName(type);
    const bool vowel =
        !name.empty() && std::string_view("AEIOU").find(name[0]) != std::string_view::npos;
    return vowel ? "reference to an" : "reference to a";
}

// The fields one visit reports, in their order.
class FieldList final : public FieldVisitor {
  public:
    std::vector<std::pair<const char*, FieldRef>> fields;
    void Field(const char* name, const FieldRef& f) override { fields.emplace_back(name, f); }
};

// The references returned point into the struct at `structField.ptr` and are good only while that
// struct stays where it is.
std::vector<std::pair<const char*, FieldRef>> FieldsOf(const FieldRef& structField) {
    FieldList list;
    structField.structOps->visit(structField.ptr, list);
    // The move is needed because a member of a local object is not moved out by a plain return.
    return std::move(list.fields);
}

// A fresh element of a list: one past its end, value-initialised as the
// loader's resize makes them. The list belongs to a throwaway instance.
FieldRef FreshElement(const FieldRef& list) {
    // Growing the list may move its elements, so references taken into it earlier must not be used
    // afterwards. The list itself, and thus `list.ptr`, stays put.
    const size_t n = list.array->size(list.ptr);
    list.array->resize(list.ptr, n + 1);
    return list.array->element(list.ptr, n);
}

// Names a field's kind in words. `plural` is set for what a list holds, so nested lists read
// naturally: a list of lists of integers gives "list of lists of ints".
std::string Kind(const FieldRef& f, bool plural) {
    const char* s = plural ? "s" : "";
    switch (f.kind) {
        case FieldKind::Bool:
            return fmt::format("bool{}", s);
        case FieldKind::Int:
            return fmt::format("int{}", s);
        case FieldKind::Int64:
            return fmt::format("int{} (64-bit)", s);
        case FieldKind::Float:
            return fmt::format("number{}", s);
        case FieldKind::Double:
            return fmt::format("number{} (double)", s);
        case FieldKind::String:
            return fmt::format("string{}", s);
        case FieldKind::Vec2:
            return fmt::format("vector{} [x, y]", s);
        case FieldKind::Vec3:
            return fmt::format("vector{} [x, y, z]", s);
        case FieldKind::Vec4:
            return fmt::format("colour{} \"#rrggbb\" or \"#rrggbbaa\" or [r, g, b, a]", s);
        case FieldKind::Ref:
            if (!f.refType) return plural ? "references to objects" : "reference to an object";
            return fmt::format("{} `{}` component{}",
                               plural ? "references to" : Article(*f.refType),
                               Types::ReadableName(*f.refType), s);
        case FieldKind::Method:
            // Doubled braces are fmt's way to print single ones; the cell reads "method call
            // {target, method, arg}".
            return fmt::format("method call{} {{target, method, arg}}", s);
        case FieldKind::Struct:
            return fmt::format("object{}", s);
        case FieldKind::Array:
            // An empty list has no element to inspect, and the kind of its contents (a component
            // type, say) is known only from an element, so one is added. Kind therefore changes
            // the instance.
            return fmt::format("list{} of {}", s, Kind(FreshElement(f), true));
    }
    return "?";
}

// Taking a float and not a double matters: fmt prints the shortest text that reads back as the
// same value of that type, so 0.1f gives "0.1" and not the longer digits of its double.
std::string Number(float v) {
    return fmt::format("{}", v);
}

// Gives the value the field holds now, which is its default as long as nothing has changed the
// instance. Structs give an empty text, as their own fields get rows with their own defaults.
std::string Default(const FieldRef& f) {
    switch (f.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(f.ptr) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(*static_cast<const int32_t*>(f.ptr));
        case FieldKind::Int64:
            return std::to_string(*static_cast<const int64_t*>(f.ptr));
        case FieldKind::Float:
            return Number(*static_cast<const float*>(f.ptr));
        case FieldKind::Double:
            return fmt::format("{}", *static_cast<const double*>(f.ptr));
        case FieldKind::String:
            // Dumping through JSON adds the quotes and escapes, so an empty string shows as "" and
            // a line break cannot split the table row.
            return nlohmann::json(*static_cast<const std::string*>(f.ptr)).dump();
        case FieldKind::Vec2: {
            const auto& v = *static_cast<const glm::vec2*>(f.ptr);
            return fmt::format("[{}, {}]", Number(v.x), Number(v.y));
        }
        case FieldKind::Vec3: {
            const auto& v = *static_cast<const glm::vec3*>(f.ptr);
            return fmt::format("[{}, {}, {}]", Number(v.x), Number(v.y), Number(v.z));
        }
        case FieldKind::Vec4: {
            const auto& v = *static_cast<const glm::vec4*>(f.ptr);
            return fmt::format("[{}, {}, {}, {}]", Number(v.x), Number(v.y), Number(v.z),
                               Number(v.w));
        }
        case FieldKind::Ref:
            return static_cast<const RefBase*>(f.ptr)->GetObject() ? "(set)" : "null";
        case FieldKind::Method:
            return static_cast<const MethodCall*>(f.ptr)->method.empty() ? "null" : "(set)";
        case FieldKind::Struct:
            return "";
        case FieldKind::Array: {
            const size_t n = f.array->size(f.ptr);
            if (n == 0) return "[]";
            // Element 0 exists here because the empty list has already returned. Lists of structs
            // or lists show only a count, such as "2 entries"; simpler elements are written out,
            // such as [1, 2].
            const FieldKind element = f.array->element(f.ptr, 0).kind;
            if (element == FieldKind::Struct || element == FieldKind::Array)
                return fmt::format("{} {}", n, n == 1 ? "entry" : "entries");
            std::string out = "[";
            for (size_t i = 0; i < n; ++i)
                out += (i ? ", " : "") + Default(f.array->element(f.ptr, i));
            return out + "]";
        }
    }
    return "";
}

// A value as Markdown code that a table cell can hold.
std::string Code(const std::string& s) {
    // An empty value leaves the cell blank, since a pair of backticks with nothing between is not
    // code in Markdown.
    if (s.empty()) return "";
    std::string escaped;
    for (char c : s) {
        // A bar would end the table cell even inside code, so a|b becomes a\|b.
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    // A value with a backtick in it gets double backticks and inner spaces, so that its own
    // backtick does not close the code.
    const bool tick = s.find('`') != std::string::npos;
    return tick ? "`` " + escaped + " ``" : "`" + escaped + "`";
}

// One row for the field, then rows for what an object or a list of them holds,
// named `list[].field`. Defaults come before any fresh element is made.
void Rows(const std::string& name, const FieldRef& f, std::string& out) {
    // Has to run before Kind, which adds an element to a list: read later, an empty list would no
    // longer show as [].
    const std::string value = Default(f);
    out += fmt::format("| {} | {} | {} |\n", Code(name), Kind(f, false), Code(value));
    FieldRef inner = f;
    std::string prefix = name;
    // Peels nested lists down to what they hold, adding "[]" each time: a list of lists named
    // `grid` whose elements are structs with a field `x` gives `grid[][].x`.
    while (inner.kind == FieldKind::Array) {
        inner = FreshElement(inner);
        prefix += "[]";
    }
    // Recursing may grow lists inside this struct but not the list that holds it, so the remaining
    // references from FieldsOf stay good.
    if (inner.kind == FieldKind::Struct)
        for (const auto& [child, ref] : FieldsOf(inner)) Rows(prefix + "." + child, ref, out);
}

const char* ArgName(MethodTable::Arg arg) {
    switch (arg) {
        case MethodTable::Arg::None:
            return "";
        case MethodTable::Arg::Int:
            return "int";
        case MethodTable::Arg::Float:
            return "number";
        case MethodTable::Arg::String:
            return "string";
    }
    return "?";
}

}  // namespace

std::string DescribeType(const TypeInfo& type) {
    std::string out = fmt::format("## {}\n\n", type.name);
    // A type without a create function cannot be instantiated, so there are no fields to ask for.
    if (!type.create) return out + "Abstract: a base of other types, not written in data.\n";
    // `list` and the rows built from it refer to memory inside this instance, which lives until
    // the function returns.
    const std::unique_ptr<Behaviour> instance = type.create();
    FieldList list;
    instance->Fields(list);
    if (list.fields.empty()) {
        out += "No fields.\n";
    } else {
        out += "| field | kind | default |\n| --- | --- | --- |\n";
        for (const auto& [name, ref] : list.fields) Rows(name, ref, out);
    }
    const MethodTable& methods = type.Methods(*instance);
    if (methods.Size() > 0) {
        out += "\nMethods:";
        for (size_t i = 0; i < methods.Size(); ++i) {
            const auto& m = methods.At(static_cast<int>(i));
            // The comma comes before each entry but the first, as in "Methods: `Open()`,
            // `SetLevel(int)`".
            out += fmt::format("{} `{}({})`", i ? "," : "", m.name, ArgName(m.arg));
        }
        out += "\n";
    }
    return out;
}

std::string DescribeTypes(const std::vector<const TypeInfo*>& types) {
    std::string out =
        "# Component types\n"
        "\n"
        "<!-- Generated by `plumeguard-sim --describe-types`: change the code, then\n"
        "     regenerate with `build/plumeguard-sim --describe-types > docs/components.md`. -->\n"
        "\n"
        "Every component type a scene or template may name in `\"type\"`, the fields\n"
        "its data may set, and the methods data may call by name (button clicks,\n"
        "animation events, delayed calls). A field not written keeps its default.\n"
        "References are written `\"/Object/Child\"`, `\"./Child\"`, `\".\"` or\n"
        "`\"@template\"`; a component reference may add its type (`\"/Object:Text\"`).\n"
        "A method's argument comes from the call's `\"arg\"`.\n";
    for (const TypeInfo* t : types) out += "\n" + DescribeType(*t);
    return out;
}

}  // namespace pg::sim
