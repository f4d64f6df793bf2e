#pragma once
// The one checked reader for every data file: scenes, templates, animator
// controllers, sound recipes, replays, the store's catalogue and ledger, the
// house adverts and the overlays' looks. A JsonValue is a parsed value that
// knows its file and its JSON pointer; every accessor returns what was asked
// for or throws a DataError "file: /pointer: what was expected". Numbers are
// range-checked before any conversion, so no file can reach undefined
// behaviour or a silently truncated value.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DataError.h"

namespace pg {

// Far deeper than any file we write, and shallow enough that no recursive
// walk over a parsed document can exhaust the stack.
inline constexpr size_t kMaxJsonDepth = 256;

// Parses a data file; comments are allowed. A fault in the text throws a
// DataError at "line L, column C"; so do nesting deeper than kMaxJsonDepth
// and numbers beyond double's range. A key given twice in one object throws
// at its pointer.
nlohmann::json ParseDataFile(std::string_view text, const std::string& file);

// The non-throwing form, for a caller that reports a bad file and goes on
// rather than stopping: runs `read` (which parses and reads with the
// classes below) and returns true, or false with the DataError's message,
// file and pointer included, in `error`.
template <class Read>
bool TryRead(Read&& read, std::string& error) {
    try {
        read();
        return true;
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
}

class JsonValue {
  public:
    // `file` must outlive the value and every value read from it.
    JsonValue(const nlohmann::json& value, std::string pointer, const std::string& file)
        : value_(&value), pointer_(std::move(pointer)), file_(&file) {}
    // The whole document.
    JsonValue(const nlohmann::json& document, const std::string& file)
        : JsonValue(document, std::string(), file) {}
    // Neither the value nor the file name may be a temporary.
    JsonValue(nlohmann::json&&, std::string, const std::string&) = delete;
    JsonValue(const nlohmann::json&, std::string, std::string&&) = delete;
    JsonValue(nlohmann::json&&, const std::string&) = delete;
    JsonValue(const nlohmann::json&, std::string&&) = delete;

    const nlohmann::json& Json() const { return *value_; }
    const std::string& Pointer() const { return pointer_; }
    const std::string& File() const { return *file_; }
    [[noreturn]] void Fail(std::string what) const;

    bool Bool() const;
    const std::string& String() const;
    // A number from lo to hi.
    double Number(double lo = -kInf, double hi = kInf) const;
    // The same, and within a float's range.
    float Float(double lo = -kInf, double hi = kInf) const;
    float NonNegative() const { return Float(0); }
    // A whole number within T, or from lo to hi; 1.5 or 3.0 is not one.
    template <std::integral T>
    T Integer() const {
        return IntegerIn<T>(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }
    template <std::integral T>
    T Integer(T lo, T hi) const {
        return IntegerIn<T>(lo, hi);
    }
    // Exactly out.size() numbers.
    void Floats(std::span<float> out) const;
    // minCount to out.size() numbers; returns how many.
    size_t Floats(std::span<float> out, size_t minCount) const;
    // A string naming one of the choices.
    template <class T>
    T OneOf(std::initializer_list<std::pair<std::string_view, T>> choices) const {
        if (value_->is_string()) {
            const std::string& s = value_->get_ref<const std::string&>();
            for (const auto& [name, v] : choices)
                if (name == s) return v;
        }
        std::vector<std::string_view> names;
        for (const auto& c : choices) names.push_back(c.first);
        FailOneOf(names);
    }

    // Arrays.
    size_t Size() const;  // fails unless an array
    JsonValue Item(size_t index) const;

  private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();

    template <std::integral T>
    T IntegerIn(T lo, T hi) const {
        if (value_->is_number_unsigned()) {
            const uint64_t u = value_->get<uint64_t>();
            if (std::cmp_less_equal(lo, u) && std::cmp_less_equal(u, hi)) return static_cast<T>(u);
        } else if (value_->is_number_integer()) {
            const int64_t i = value_->get<int64_t>();
            if (std::cmp_less_equal(lo, i) && std::cmp_less_equal(i, hi)) return static_cast<T>(i);
        }
        if (lo == std::numeric_limits<T>::min() && hi == std::numeric_limits<T>::max())
            FailInteger();
        Fail("expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    [[noreturn]] void FailInteger() const;
    [[noreturn]] void FailOneOf(const std::vector<std::string_view>& names) const;

    const nlohmann::json* value_;
    std::string pointer_;
    const std::string* file_;
};

// An object whose members are read by name. Each read marks its key, so
// RejectUnknownKeys can refuse what nobody asked for: a typo in a file is an
// error, never a silently ignored setting.
class JsonObject {
  public:
    // Fails unless the value is an object.
    explicit JsonObject(JsonValue value);
    // And fails at once for any key not in `keys`.
    JsonObject(JsonValue value, std::span<const std::string_view> keys);
    JsonObject(JsonValue value, std::initializer_list<std::string_view> keys)
        : JsonObject(std::move(value),
                     std::span<const std::string_view>(keys.begin(), keys.size())) {}

    const JsonValue& Value() const { return value_; }
    const std::string& Pointer() const { return value_.Pointer(); }
    const std::string& File() const { return value_.File(); }
    [[noreturn]] void Fail(std::string what) const { value_.Fail(std::move(what)); }

    bool Has(std::string_view key) const;
    std::optional<JsonValue> Optional(std::string_view key);
    // Fails at this object's pointer when the key is missing.
    JsonValue Required(std::string_view key);
    // Optional numbers and flags with the value they take when left out.
    float Float(std::string_view key, float fallback, double lo, double hi);
    bool Bool(std::string_view key, bool fallback);
    // Every member in key order, all counted as read (maps of named things).
    std::vector<std::pair<std::string, JsonValue>> Members();

    // Fails at the first key that was not read; `hint` follows the reason in
    // brackets when given.
    void RejectUnknownKeys(std::string_view hint = {}) const;

  private:
    void MarkRead(const nlohmann::json& member);

    JsonValue value_;
    std::vector<const nlohmann::json*> read_;
};

}  // namespace pg
