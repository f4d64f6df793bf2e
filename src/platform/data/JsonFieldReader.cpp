/*
 * Turns JSON values into typed writes through the raw pointers that a FieldRef carries. Field
 * looks up one key and passes its value to Read, which switches on the kind and calls itself for
 * array elements, while a struct gets a nested reader. References are queued in the shared refs
 * list with the address to fill, so that memory must stay in place until the loader has resolved
 * them. The first wrong value throws, and fields read before it keep their new values.
 */
#include "platform/data/JsonFieldReader.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/data/DataError.h"

namespace pg {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa" to 0..1 channels.
bool ParseColour(const std::string& s, glm::vec4& out) {
    // Both lengths leave an even number of digits after '#', so s[i + 1] below stays within the
    // text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha stays 1 when only six digits are given: "#ff8000" becomes about (1, 0.502, 0, 1).
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has parsed, so a bad colour leaves out as it was.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(JsonObject& object, GameObject* holder,
                                 std::vector<PendingRef>& refs)
    : object_(object), holder_(holder), refs_(refs) {}

// Optional also marks the key as read. A key written as null is still present and reaches Read,
// where only the Ref and Method kinds take null.
void JsonFieldReader::Field(const char* name, const FieldRef& field) {
    // Fields not written keep their defaults.
    if (auto value = object_.Optional(name)) Read(*value, field);
}

namespace {

template <glm::length_t N>
void ReadVector(const JsonValue& value, glm::vec<N, float>& out) {
    float v[N];
    // Throws unless there are exactly N numbers; going through v means a bad element leaves out
    // untouched.
    value.Floats(v);
    for (glm::length_t i = 0; i < N; ++i) out[i] = v[i];
}

// Returns the target as written, for the loader to resolve.
std::string ReadMethodCall(const JsonValue& value, MethodCall& call) {
    // Tested before JsonObject is built, whose own message would not show the expected shape.
    if (!value.Json().is_object())
        value.Fail("expected a method call {\"target\", \"method\", \"arg\"} or null");
    JsonObject o(value, {"target", "method", "arg"});
    const JsonValue target = o.Required("target");
    const JsonValue method = o.Required("method");
    if (!target.Json().is_string()) target.Fail("expected a component reference string");
    if (!method.Json().is_string() || method.String().empty())
        method.Fail("expected a method name");
    call.method = method.String();
    if (auto arg = o.Optional("arg")) {
        call.hasArg = true;
        // An integer or other number fills both numeric arguments: 3 gives 3 and 3.0, while 2.7
        // gives 2 and 2.7. A string fills stringArg alone. A null arg is refused; to pass none,
        // leave the key out.
        if (arg->Json().is_string()) {
            call.stringArg = arg->String();
        } else if (arg->Json().is_number_integer()) {
            call.intArg = arg->Integer<int32_t>();
            call.floatArg = static_cast<float>(call.intArg);
        } else if (arg->Json().is_number()) {
            call.floatArg = arg->Float();
            // Truncates toward zero, and the range is checked before the cast because converting a
            // value that does not fit an int is undefined.
            const double d = std::trunc(static_cast<double>(call.floatArg));
            if (d < INT32_MIN || d > INT32_MAX) arg->Fail("number out of range");
            call.intArg = static_cast<int>(d);
        } else {
            arg->Fail("expected a number or a string");
        }
    }
    return target.String();
}

}  // namespace

void JsonFieldReader::Read(const JsonValue& value, const FieldRef& f) {
    // The casts rely on f.kind naming the real type behind f.ptr.
    switch (f.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(f.ptr) = value.Bool();
            break;
        case FieldKind::Int:
            *static_cast<int32_t*>(f.ptr) = value.Integer<int32_t>();
            break;
        case FieldKind::Int64:
            *static_cast<int64_t*>(f.ptr) = value.Integer<int64_t>();
            break;
        case FieldKind::Float:
            *static_cast<float*>(f.ptr) = value.Float();
            break;
        case FieldKind::Double:
            *static_cast<double*>(f.ptr) = value.Number();
            break;
        case FieldKind::String:
            *static_cast<std::string*>(f.ptr) = value.String();
            break;
        case FieldKind::Vec2:
            ReadVector(value, *static_cast<glm::vec2*>(f.ptr));
            break;
        case FieldKind::Vec3:
            ReadVector(value, *static_cast<glm::vec3*>(f.ptr));
            break;
        case FieldKind::Vec4: {
            auto* out = static_cast<glm::vec4*>(f.ptr);
            // The array's size is tested here so that a wrong count gets the message that names
            // both accepted forms.
            if (value.Json().is_string()) {
                if (!ParseColour(value.String(), *out))
                    value.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            } else if (value.Json().is_array() && value.Json().size() == 4) {
                ReadVector(value, *out);
            } else {
                value.Fail("expected an array of 4 numbers or a colour \"#rrggbb\"");
            }
            break;
        }
        case FieldKind::Ref: {
            auto* ref = static_cast<RefBase*>(f.ptr);
            // Cleared first, so null removes a default reference and a queued one holds no old
            // target meanwhile.
            ref->Reset();
            if (value.Json().is_string()) {
                refs_.push_back({ref, f.refType, value.String(), holder_, value.Pointer()});
            } else if (!value.Json().is_null()) {
                value.Fail("expected a reference string or null");
            }
            break;
        }
        case FieldKind::Method: {
            auto* call = static_cast<MethodCall*>(f.ptr);
            *call = MethodCall{};
            if (value.Json().is_null()) break;
            std::string target = ReadMethodCall(value, *call);
            // Any Behaviour may be the target. The pointer kept for messages is that of the whole
            // call, not of its "target" key.
            refs_.push_back({&call->target, &TypeOf<Behaviour>(), std::move(target), holder_,
                             value.Pointer(), call});
            break;
        }
        case FieldKind::Array: {
            const size_t n = value.Size();
            // Sized once, before any element is read: a Ref inside an element queues its own
            // address, which a later resize could move.
            f.array->resize(f.ptr, n);
            for (size_t i = 0; i < n; ++i) Read(value.Item(i), f.array->element(f.ptr, i));
            break;
        }
        case FieldKind::Struct: {
            JsonObject inner(value);
            // Shares holder_ and refs_, so references inside the struct join the same queue as the
            // outer ones.
            JsonFieldReader reader(inner, holder_, refs_);
            f.structOps->visit(f.ptr, reader);
            // Must follow the visit, which marks the keys it reads; run earlier, it would refuse
            // them all.
            inner.RejectUnknownKeys();
            break;
        }
    }
}

}  // namespace pg
