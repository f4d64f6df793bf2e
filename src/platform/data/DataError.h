#pragma once
// A bad data file stops the load with one message the app prints as is:
// "<file>: <JSON pointer>: <what is wrong>", e.g.
// "assets/scenes/Level3.json: /objects/4/components/1/speedChicken: expected a number".
// A fault of the whole document or file has no pointer ("<file>: <what>"),
// since "/" is the pointer of the key "" (RFC 6901); a fault in the text
// itself reads "<file>: line L, column C: <what>".
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pg {

class DataError : public std::runtime_error {
  public:
    // `where` is a JSON pointer ("" is the whole document) or, for text that
    // is not JSON, "line L, column C".
    DataError(std::string file, std::string where, std::string reason);

    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::string where_;
    std::string reason_;
};

// JSON pointers (RFC 6901) built one step at a time.
std::string PointerTo(std::string_view base, std::string_view key);
std::string PointerTo(std::string_view base, size_t index);

// The name a data file has in messages, e.g. "assets/scenes/Main.json".
std::string AssetFileName(std::string_view relative);

}  // namespace pg
