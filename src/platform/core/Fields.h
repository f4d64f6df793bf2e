/*
 * MakeFieldRef picks a FieldKind from the C++ type at compile time and pairs it with a raw
 * pointer, adding operation tables for vectors and structs, so a visitor can walk a described
 * class without knowing its types. A class's Fields(v) calls the visitor once per field;
 * operator() wraps the value and passes it to the virtual Field. VisitLeaves recurses through
 * arrays and structs until it reaches plain values. MethodTable does the like for methods: its Add
 * overloads wrap member pointers of four signatures in one Invoker type, found by name and reached
 * by index.
 */
#pragma once
// One description of a class's fields and one of its data-callable methods.
// The same description fills fields from scene data, remaps references inside
// template copies, hashes state for replays and prints the type reference;
// nothing else lists fields.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace pg {

class Behaviour;
class GameObject;
struct TypeInfo;
class FieldVisitor;

template <class T>
const TypeInfo& TypeOf();

// A call of a named method on a behaviour, as scene data writes it (button
// clicks). An empty method name means no call.
struct MethodCall {
    Ref<Behaviour> target;
    std::string method;
    bool hasArg = false;
    int intArg = 0;
    float floatArg = 0;
    std::string stringArg;
    void Invoke() const;
};

enum class FieldKind : uint8_t {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Ref,
    Array,
    Struct,
    Method,
};

struct FieldRef;

// Lets code handle a vector whose element type it does not know. The void* must point to the
// vector type the table was made for. A resize can move the elements, so a FieldRef got from
// element() before it must not be used after.
struct ArrayOps {
    size_t (*size)(void* array);
    void (*resize)(void* array, size_t n);
    FieldRef (*element)(void* array, size_t i);
};

struct StructOps {
    void (*visit)(void* value, FieldVisitor& v);
};

// A type-erased view of one field.
struct FieldRef {
    // Tells which type ptr may be cast to and which of the pointers below are set. The view owns
    // nothing and is valid only as long as the field it points at.
    FieldKind kind;
    void* ptr;
    // For Ref fields: the component type referred to, or nullptr for GameObject.
    const TypeInfo* refType = nullptr;
    const ArrayOps* array = nullptr;
    const StructOps* structOps = nullptr;
};

template <class T>
FieldRef MakeFieldRef(T& value);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// A type counts as a struct when Fields can be called on it with a visitor; no base class or
// registration is needed.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

template <class V>
struct ArrayOpsFor {
    static size_t Size(void* a) { return static_cast<V*>(a)->size(); }
    static void Resize(void* a, size_t n) { static_cast<V*>(a)->resize(n); }
    // Needs a true reference to the element, so std::vector<bool>, whose operator[] returns a
    // proxy, does not compile here.
    static FieldRef Element(void* a, size_t i) { return MakeFieldRef((*static_cast<V*>(a))[i]); }
    static constexpr ArrayOps ops{&Size, &Resize, &Element};
};

template <class S>
struct StructOpsFor {
    static void Visit(void* s, FieldVisitor& v) { static_cast<S*>(s)->Fields(v); }
    static constexpr StructOps ops{&Visit};
};
}  // namespace detail

template <class T>
FieldRef MakeFieldRef(T& value) {
    void* p = &value;
    if constexpr (std::is_same_v<T, bool>) {
        return {FieldKind::Bool, p};
    } else if constexpr (std::is_enum_v<T>) {
        // Enums share FieldKind::Int with int32_t, so code that goes by the kind takes ptr as four
        // bytes. A smaller enum would have its neighbours read or overwritten.
        static_assert(sizeof(T) == sizeof(int32_t), "enums in data are 32-bit");
        return {FieldKind::Int, p};
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return {FieldKind::Int, p};
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return {FieldKind::Int64, p};
    } else if constexpr (std::is_same_v<T, float>) {
        return {FieldKind::Float, p};
    } else if constexpr (std::is_same_v<T, double>) {
        return {FieldKind::Double, p};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {FieldKind::String, p};
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return {FieldKind::Vec2, p};
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return {FieldKind::Vec3, p};
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return {FieldKind::Vec4, p};
    } else if constexpr (std::is_same_v<T, MethodCall>) {
        return {FieldKind::Method, p};
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
        using Target = typename T::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            return {FieldKind::Ref, p, nullptr};
        } else {
            return {FieldKind::Ref, p, &TypeOf<Target>()};
        }
    } else if constexpr (detail::IsVector<T>::value) {
        return {FieldKind::Array, p, nullptr, &detail::ArrayOpsFor<T>::ops};
    } else if constexpr (detail::HasFields<T>) {
        return {FieldKind::Struct, p, nullptr, nullptr, &detail::StructOpsFor<T>::ops};
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated, which
        // makes an unsupported field type a compile error instead of a field left out.
        static_assert(sizeof(T) == 0, "this field type cannot be described");
    }
}

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, const FieldRef& field) = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        Field(name, MakeFieldRef(value));
    }
};

// Calls leaf(field) for every field that is not an array or struct, descending
// into those; for visitors that treat all leaves alike (reference remapping).
template <class F>
void VisitLeaves(const FieldRef& field, F& leaf);

// The other half of the recursion: VisitLeaves makes one of these to enter a struct, and each
// field found there goes back to VisitLeaves. Names are dropped on the way, so a leaf callback
// can't tell which field it was given.
template <class F>
class LeafVisitor final : public FieldVisitor {
  public:
    explicit LeafVisitor(F& leaf) : leaf_(leaf) {}
    void Field(const char*, const FieldRef& f) override { VisitLeaves(f, leaf_); }

  private:
    F& leaf_;
};

// A vector of two structs with three plain fields each calls leaf six times, in declaration order
// within each struct; an empty vector calls it not at all.
template <class F>
void VisitLeaves(const FieldRef& f, F& leaf) {
    if (f.kind == FieldKind::Array) {
        // The size is read once, so leaf must not resize an array that is being walked.
        const size_t n = f.array->size(f.ptr);
        for (size_t i = 0; i < n; ++i) VisitLeaves(f.array->element(f.ptr, i), leaf);
    } else if (f.kind == FieldKind::Struct) {
        LeafVisitor<F> walker(leaf);
        f.structOps->visit(f.ptr, walker);
    } else {
        leaf(f);
    }
}

// Carries all argument forms at once, and the invoker reads the one its method takes. The string
// is borrowed and must outlive the call.
struct MethodArg {
    int i = 0;
    float f = 0;
    const std::string* s = nullptr;
};

class MethodTable {
  public:
    using Invoker = std::function<void(Behaviour&, const MethodArg&)>;
    // What a method takes from the call's "arg" (the type reference shows it).
    enum class Arg : uint8_t { None, Int, Float, String };
    struct Entry {
        std::string name;
        Invoker invoke;
        Arg arg = Arg::None;
    };

    template <class C>
    void Add(const char* name, void (C::*m)()) {
        // The downcast is unchecked: an entry may only be invoked on a behaviour that really is a
        // C, so a table must be used with the class it was filled for.
        entries_.push_back(
            {name, [m](Behaviour& b, const MethodArg&) { (static_cast<C&>(b).*m)(); }, Arg::None});
    }
    template <class C>
    void Add(const char* name, void (C::*m)(int)) {
        entries_.push_back({name,
                            [m](Behaviour& b, const MethodArg& a) { (static_cast<C&>(b).*m)(a.i); },
                            Arg::Int});
    }
    template <class C>
    void Add(const char* name, void (C::*m)(float)) {
        entries_.push_back({name,
                            [m](Behaviour& b, const MethodArg& a) { (static_cast<C&>(b).*m)(a.f); },
                            Arg::Float});
    }
    template <class C>
    void Add(const char* name, void (C::*m)(const std::string&)) {
        entries_.push_back({name,
                            [m](Behaviour& b, const MethodArg& a) {
                                // A reference parameter can't bind to null, so a call without a
                                // string gets this shared empty one.
                                static const std::string empty;
                                (static_cast<C&>(b).*m)(a.s ? *a.s : empty);
                            },
                            Arg::String});
    }

    // Index of a method, or -1.
    int Find(std::string_view name) const;
    // There is no range check. Test the result of Find first, since -1 would turn into a huge
    // index.
    const Entry& At(int index) const { return entries_[static_cast<size_t>(index)]; }
    size_t Size() const { return entries_.size(); }

  private:
    std::vector<Entry> entries_;
};

}  // namespace pg
