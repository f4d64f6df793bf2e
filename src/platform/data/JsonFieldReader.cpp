#include "platform/data/JsonFieldReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/data/DataError.h"

namespace pg {

namespace {

using Json = nlohmann::json;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa" to 0..1 channels.
bool ParseColour(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const Json& object, std::string pointer, const std::string& file,
                                 GameObject* holder, std::vector<PendingRef>& refs)
    : object_(object), pointer_(std::move(pointer)), file_(file), holder_(holder), refs_(refs) {}

void JsonFieldReader::Fail(const std::string& pointer, std::string reason) const {
    throw DataError(file_, pointer, std::move(reason));
}

void JsonFieldReader::Field(const char* name, const FieldRef& field) {
    auto it = object_.find(name);
    if (it == object_.end()) return;  // fields not written keep their defaults
    used_.insert(name);
    Read(*it, field, PointerTo(pointer_, name));
}

void JsonFieldReader::RejectUnusedKeys(std::initializer_list<std::string_view> reserved,
                                       std::string_view ownerName) const {
    for (const auto& [key, value] : object_.items()) {
        if (used_.count(key)) continue;
        bool isReserved = false;
        for (std::string_view r : reserved) isReserved |= key == r;
        if (isReserved) continue;
        std::string reason = "unknown field '" + key + "'";
        if (!ownerName.empty()) reason += " on " + std::string(ownerName);
        Fail(PointerTo(pointer_, key), std::move(reason));
    }
}

void JsonFieldReader::Read(const Json& value, const FieldRef& f, const std::string& pointer) {
    // Numbers are range-checked before any conversion: data must not be able
    // to reach undefined behaviour.
    auto number = [&](const Json& v, const std::string& p) -> double {
        if (!v.is_number()) Fail(p, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(p, "number out of range");
        return d;
    };
    auto single = [&](const Json& v, const std::string& p) -> float {
        const double d = number(v, p);
        if (std::fabs(d) > FLT_MAX) Fail(p, "number out of range");
        return static_cast<float>(d);
    };
    auto integer = [&](const Json& v, const std::string& p, int64_t lo, int64_t hi) -> int64_t {
        if (!v.is_number_integer()) Fail(p, "expected an integer");
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(hi)) Fail(p, "integer out of range");
            return static_cast<int64_t>(u);
        }
        const int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) Fail(p, "integer out of range");
        return i;
    };
    auto vec = [&](const Json& v, const std::string& p, auto& out) -> bool {
        constexpr glm::length_t n = std::remove_reference_t<decltype(out)>::length();
        if (!v.is_array() || v.size() != static_cast<size_t>(n)) return false;
        for (glm::length_t i = 0; i < n; ++i)
            out[i] = single(v[static_cast<size_t>(i)], PointerTo(p, static_cast<size_t>(i)));
        return true;
    };

    switch (f.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) Fail(pointer, "expected true or false");
            *static_cast<bool*>(f.ptr) = value.get<bool>();
            break;
        case FieldKind::Int:
            *static_cast<int32_t*>(f.ptr) =
                static_cast<int32_t>(integer(value, pointer, INT32_MIN, INT32_MAX));
            break;
        case FieldKind::Int64:
            *static_cast<int64_t*>(f.ptr) = integer(value, pointer, INT64_MIN, INT64_MAX);
            break;
        case FieldKind::Float:
            *static_cast<float*>(f.ptr) = single(value, pointer);
            break;
        case FieldKind::Double:
            *static_cast<double*>(f.ptr) = number(value, pointer);
            break;
        case FieldKind::String:
            if (!value.is_string()) Fail(pointer, "expected a string");
            *static_cast<std::string*>(f.ptr) = value.get<std::string>();
            break;
        case FieldKind::Vec2:
            if (!vec(value, pointer, *static_cast<glm::vec2*>(f.ptr)))
                Fail(pointer, "expected an array of 2 numbers");
            break;
        case FieldKind::Vec3:
            if (!vec(value, pointer, *static_cast<glm::vec3*>(f.ptr)))
                Fail(pointer, "expected an array of 3 numbers");
            break;
        case FieldKind::Vec4: {
            auto* out = static_cast<glm::vec4*>(f.ptr);
            if (value.is_string()) {
                if (!ParseColour(value.get<std::string>(), *out))
                    Fail(pointer, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            } else if (!vec(value, pointer, *out)) {
                Fail(pointer, "expected an array of 4 numbers or a colour \"#rrggbb\"");
            }
            break;
        }
        case FieldKind::Ref: {
            auto* ref = static_cast<RefBase*>(f.ptr);
            if (value.is_null()) {
                ref->Reset();
            } else if (value.is_string()) {
                ref->Reset();
                refs_.push_back({ref, f.refType, value.get<std::string>(), holder_, pointer});
            } else {
                Fail(pointer, "expected a reference string or null");
            }
            break;
        }
        case FieldKind::Method: {
            auto* call = static_cast<MethodCall*>(f.ptr);
            *call = MethodCall{};
            if (value.is_null()) break;
            if (!value.is_object())
                Fail(pointer, "expected a method call {\"target\", \"method\", \"arg\"} or null");
            for (const auto& [key, v] : value.items())
                if (key != "target" && key != "method" && key != "arg")
                    Fail(PointerTo(pointer, key),
                         "unknown key '" + key + "' (expected target, method or arg)");
            auto target = value.find("target");
            auto method = value.find("method");
            if (target == value.end()) Fail(pointer, "missing key 'target'");
            if (method == value.end()) Fail(pointer, "missing key 'method'");
            if (!target->is_string())
                Fail(PointerTo(pointer, "target"), "expected a component reference string");
            if (!method->is_string() || method->get_ref<const std::string&>().empty())
                Fail(PointerTo(pointer, "method"), "expected a method name");
            call->method = method->get<std::string>();
            if (auto arg = value.find("arg"); arg != value.end()) {
                const std::string argPointer = PointerTo(pointer, "arg");
                call->hasArg = true;
                if (arg->is_string()) {
                    call->stringArg = arg->get<std::string>();
                } else if (arg->is_number_integer()) {
                    call->intArg =
                        static_cast<int>(integer(*arg, argPointer, INT32_MIN, INT32_MAX));
                    call->floatArg = static_cast<float>(call->intArg);
                } else if (arg->is_number()) {
                    call->floatArg = single(*arg, argPointer);
                    const double d = std::trunc(static_cast<double>(call->floatArg));
                    if (d < INT32_MIN || d > INT32_MAX) Fail(argPointer, "number out of range");
                    call->intArg = static_cast<int>(d);
                } else {
                    Fail(argPointer, "expected a number or a string");
                }
            }
            refs_.push_back({&call->target, &TypeOf<Behaviour>(), target->get<std::string>(),
                             holder_, pointer, call});
            break;
        }
        case FieldKind::Array: {
            if (!value.is_array()) Fail(pointer, "expected an array");
            f.array->resize(f.ptr, value.size());
            for (size_t i = 0; i < value.size(); ++i)
                Read(value[i], f.array->element(f.ptr, i), PointerTo(pointer, i));
            break;
        }
        case FieldKind::Struct: {
            if (!value.is_object()) Fail(pointer, "expected an object");
            JsonFieldReader inner(value, pointer, file_, holder_, refs_);
            f.structOps->visit(f.ptr, inner);
            inner.RejectUnusedKeys({}, {});
            break;
        }
    }
}

}  // namespace pg
