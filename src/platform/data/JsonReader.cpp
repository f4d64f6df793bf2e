/*
 * Parses JSON text into a document and gives checked access to it, throwing each fault as a
 * DataError with the file and the place. ParseDataFile feeds nlohmann's event parser through
 * ReadingIterator while DocumentBuilder assembles the tree and stops at the first fault. JsonValue
 * and JsonObject then read that tree, carrying along the JSON pointer that led to each node.
 * JsonObject also notes which members were read, so that RejectUnknownKeys, called last, can
 * refuse the rest.
 */
#include "platform/data/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <iterator>

namespace pg {

namespace {

using Json = nlohmann::json;

// Where the parser stopped, as nlohmann counts it: `read` characters
// consumed, the column being that of the last one.
std::string LineColumn(std::string_view text, size_t read) {
    // nlohmann counts the end of input as a character read, so read can be one more than the text
    // holds.
    const size_t end = std::min(read, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(read - lineStart);
}

// Hands the text to the parser one character at a time and keeps how far it
// has read, so a fault the builder finds between tokens gets a position.
struct ReadingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at;
    // Points at the caller's variable, so progress made by copies of the iterator inside the
    // parser still shows outside.
    const char** furthest;

    reference operator*() const { return *at; }
    ReadingIterator& operator++() {
        *furthest = ++at;
        return *this;
    }
    ReadingIterator operator++(int) {
        ReadingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const ReadingIterator& other) const { return at == other.at; }
};

// Builds the document from the parser's events, as nlohmann's own builder
// does, and also refuses nesting past kMaxJsonDepth and a key given twice in
// one object (which nlohmann would let the last one win).
class DocumentBuilder {
  public:
    DocumentBuilder(Json& root, std::string_view text, const char* const& furthest)
        : root_(root), text_(text), furthest_(furthest) {}

    // Put returns the address of the stored node, never null, so these events let the parse go on.
    // Only key, Open and parse_error can return false and stop it.
    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(Json(v)) != nullptr; }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)) != nullptr; }
    bool number_float(Json::number_float_t v, const Json::string_t&) {
        return Put(Json(v)) != nullptr;
    }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))) != nullptr; }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        // Without this test, emplace in Put would keep the first value and silently drop the
        // second.
        if (open_.back().node->contains(k)) {
            where_ = PointerTo(OpenPointer(), k);
            reason_ = "key '" + k + "' is given twice";
            return false;
        }
        // Held until the value arrives. A nested container uses it up in Open, before its own
        // first key can overwrite it.
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t read, const std::string& token, const Json::exception& e) {
        where_ = LineColumn(text_, read);
        if (e.id == 406) {  // a number beyond double's range
            reason_ = "number too large ('" + token + "')";
            return false;
        }
        // "[json.exception.parse_error.101] parse error at line 3, column 5:
        // <reason>": the position is ours already, keep the reason.
        std::string what = e.what();
        if (const size_t bracket = what.find("] "); bracket != std::string::npos)
            what.erase(0, bracket + 2);
        // The first ": " ends the position, so later colons in the reason survive.
        if (what.rfind("parse error", 0) == 0)
            if (const size_t colon = what.find(": "); colon != std::string::npos)
                what.erase(0, colon + 2);
        reason_ = std::move(what);
        return false;
    }

    // Set when the parse stopped: a position or a pointer, and why.
    const std::string& where() const { return where_; }
    const std::string& reason() const { return reason_; }

  private:
    struct Level {
        // Stays valid while open: Put adds only to the innermost container, so the array holding
        // an open node does not grow until that node is closed.
        Json* node;
        const std::string* lastKey = nullptr;  // objects: the member placed last
    };

    Json* Put(Json&& v) {
        // Nothing is open only for the document's outermost value, be it a scalar or a container.
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& parent = open_.back();
        if (parent.node->is_array()) {
            auto& array = parent.node->get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        auto& object = parent.node->get_ref<Json::object_t&>();
        auto it = object.emplace(std::move(key_), std::move(v)).first;
        parent.lastKey = &it->first;
        return &it->second;
    }
    bool Open(Json&& container) {
        // Tested before the push, so exactly kMaxJsonDepth containers may be open at once. Start
        // events carry no position, hence the use of furthest_.
        if (open_.size() >= kMaxJsonDepth) {
            where_ = LineColumn(text_, static_cast<size_t>(furthest_ - text_.data()));
            reason_ = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        // Put runs while the parent is still last in open_; the new container becomes the
        // innermost only afterwards.
        open_.push_back({Put(std::move(container))});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    // The pointer of the innermost open container.
    std::string OpenPointer() const {
        std::string p;
        // Each step names the child by its place in its parent. With the second item of "objects"
        // open, the root's lastKey gives "/objects", and the array, already holding two items,
        // gives "/objects/1". For the root alone the result is empty.
        for (size_t i = 1; i < open_.size(); ++i) {
            const Level& parent = open_[i - 1];
            if (parent.node->is_array()) {
                p = PointerTo(p, parent.node->size() - 1);
            } else {
                p = PointerTo(p, *parent.lastKey);
            }
        }
        return p;
    }

    Json& root_;
    std::string_view text_;
    // A reference to the pointer that the iterator moves, so it tells the position at the time of
    // asking, not at construction.
    const char* const& furthest_;
    std::vector<Level> open_;
    std::string key_;
    std::string where_, reason_;
};

// `last` goes before the final name only: a, b and c with " or " give "a, b or c". A single name
// gets no separator.
std::string Join(const std::vector<std::string_view>& names, std::string_view last) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? last : std::string_view(", ");
        out += names[i];
    }
    return out;
}

// "a number from 0 to 1", "a number >= 0", "a number <= 9".
std::string Range(std::string_view what, const std::string& lo, const std::string& hi) {
    std::string s(what);
    if (!lo.empty() && !hi.empty()) return s + " from " + lo + " to " + hi;
    if (!lo.empty()) return s + " >= " + lo;
    if (!hi.empty()) return s + " <= " + hi;
    return s;
}

// An infinite bound becomes an empty string, which Range takes as no limit on that side.
template <class F>
std::string Bound(F v) {
    return std::isinf(v) ? std::string() : fmt::format("{}", v);
}

}  // namespace

Json ParseDataFile(std::string_view text, const std::string& file) {
    // Declared before the builder and the iterators, which all refer to it during the parse.
    const char* furthest = text.data();
    Json doc;
    DocumentBuilder builder(doc, text, furthest);
    const ReadingIterator first{text.data(), &furthest};
    const ReadingIterator last{text.data() + text.size(), &furthest};
    // False when an event returned false. Strict mode also refuses text after the document, while
    // comments are skipped.
    if (!Json::sax_parse(first, last, &builder, Json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/true))
        throw DataError(file, builder.where(),
                        builder.reason().empty() ? "not valid JSON" : builder.reason());
    return doc;
}

// Does not return, which is why Number and Float can end on it without a return value.
void JsonValue::Fail(std::string what) const {
    throw DataError(*file_, pointer_, std::move(what));
}

bool JsonValue::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

const std::string& JsonValue::String() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get_ref<const std::string&>();
}

double JsonValue::Number(double lo, double hi) const {
    if (value_->is_number()) {
        const double d = value_->get<double>();
        // Both limits are inclusive, and a value outside them gets the same message as one of the
        // wrong type.
        if (std::isfinite(d) && d >= lo && d <= hi) return d;
    }
    Fail("expected " + Range("a number", Bound(lo), Bound(hi)));
}

float JsonValue::Float(double lo, double hi) const {
    if (value_->is_number()) {
        const double d = value_->get<double>();
        if (std::isfinite(d) && d >= lo && d <= hi) {
            // A double such as 1e39 can lie within the limits and still not fit a float, so it is
            // refused before the cast.
            if (std::fabs(d) > FLT_MAX) Fail("number out of range");
            return static_cast<float>(d);
        }
    }
    Fail("expected " + Range("a number", Bound(lo), Bound(hi)));
}

// Only picks the message for a value already refused. 1e19 is whole but too large and reads
// "integer out of range"; 1.5, 3.0 and a string read "expected an integer".
void JsonValue::FailInteger() const {
    bool whole = value_->is_number_integer();
    if (value_->is_number_float()) {
        const double d = value_->get<double>();
        // From 2^63 up, a whole double lies beyond int64_t.
        whole = std::trunc(d) == d && std::fabs(d) >= 9223372036854775808.0;
    }
    Fail(whole ? "integer out of range" : "expected an integer");
}

void JsonValue::FailOneOf(const std::vector<std::string_view>& names) const {
    Fail("expected one of " + Join(names, ", "));
}

void JsonValue::Floats(std::span<float> out) const {
    if (!value_->is_array() || value_->size() != out.size())
        Fail("expected an array of " + std::to_string(out.size()) + " numbers");
    // Going through Item gives a bad element its own index in the error's pointer.
    for (size_t i = 0; i < out.size(); ++i) out[i] = Item(i).Float();
}

size_t JsonValue::Floats(std::span<float> out, size_t minCount) const {
    // An object also has a size, so it counts as 0 here and is refused by the array test.
    const size_t n = value_->is_array() ? value_->size() : 0;
    if (!value_->is_array() || n < minCount || n > out.size())
        Fail("expected an array of " + std::to_string(minCount) + " to " +
             std::to_string(out.size()) + " numbers");
    for (size_t i = 0; i < n; ++i) out[i] = Item(i).Float();
    // Entries of out from n on are left as the caller set them.
    return n;
}

size_t JsonValue::Size() const {
    if (!value_->is_array()) Fail("expected an array");
    return value_->size();
}

JsonValue JsonValue::Item(size_t index) const {
    // Size throws first when the value is not an array. Asking for index 2 of two items reports
    // "at least 3 items".
    if (index >= Size())
        Fail("expected an array of at least " + std::to_string(index + 1) + " items");
    return JsonValue((*value_)[index], PointerTo(pointer_, index), *file_);
}

JsonObject::JsonObject(JsonValue value) : value_(std::move(value)) {
    if (!value_.Json().is_object()) value_.Fail("expected an object");
}

// Checks the keys against a fixed list before any is read. The other constructor accepts any keys
// and leaves the check to RejectUnknownKeys.
JsonObject::JsonObject(JsonValue value, std::span<const std::string_view> keys)
    : JsonObject(std::move(value)) {
    for (auto it = value_.Json().begin(); it != value_.Json().end(); ++it) {
        if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
        const std::vector<std::string_view> names(keys.begin(), keys.end());
        throw DataError(File(), PointerTo(Pointer(), it.key()),
                        "unknown key '" + it.key() + "' (expected " + Join(names, " or ") + ")");
    }
}

// Does not mark the key as read, so one tested only here is still refused by RejectUnknownKeys.
bool JsonObject::Has(std::string_view key) const {
    return value_.Json().contains(key);
}

void JsonObject::MarkRead(const nlohmann::json& member) {
    // Remembered by address, so the document must not be changed or moved until RejectUnknownKeys
    // has run.
    read_.push_back(&member);
}

// Only an absent key gives nullopt; one written as null comes back as a null value.
std::optional<JsonValue> JsonObject::Optional(std::string_view key) {
    const auto it = value_.Json().find(key);
    if (it == value_.Json().end()) return std::nullopt;
    MarkRead(*it);
    return JsonValue(*it, PointerTo(Pointer(), key), File());
}

JsonValue JsonObject::Required(std::string_view key) {
    if (auto v = Optional(key)) return std::move(*v);
    Fail("missing key '" + std::string(key) + "'");
}

float JsonObject::Float(std::string_view key, float fallback, double lo, double hi) {
    // The fallback is returned as given, without a check against lo and hi.
    auto v = Optional(key);
    return v ? v->Float(lo, hi) : fallback;
}

bool JsonObject::Bool(std::string_view key, bool fallback) {
    auto v = Optional(key);
    return v ? v->Bool() : fallback;
}

std::vector<std::pair<std::string, JsonValue>> JsonObject::Members() {
    std::vector<std::pair<std::string, JsonValue>> out;
    for (auto it = value_.Json().begin(); it != value_.Json().end(); ++it) {
        // Listing the members marks them all, so a later RejectUnknownKeys finds nothing to
        // refuse. They come in the sorted order of nlohmann's map, not as written in the file.
        MarkRead(*it);
        out.emplace_back(it.key(), JsonValue(*it, PointerTo(Pointer(), it.key()), File()));
    }
    return out;
}

void JsonObject::RejectUnknownKeys(std::string_view hint) const {
    for (auto it = value_.Json().begin(); it != value_.Json().end(); ++it) {
        // Compares addresses of nodes, not key names, so it costs a search of read_ per member.
        if (std::find(read_.begin(), read_.end(), &*it) != read_.end()) continue;
        std::string reason = "unknown key '" + it.key() + "'";
        if (!hint.empty()) reason += " (" + std::string(hint) + ")";
        // Stops at the first unknown key, with the pointer of that key rather than of the object.
        throw DataError(File(), PointerTo(Pointer(), it.key()), std::move(reason));
    }
}

}  // namespace pg
