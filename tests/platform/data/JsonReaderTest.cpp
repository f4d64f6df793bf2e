// The checked JSON reader every data file goes through: each kind of fault
// with the exact message it gives, and the values it lets through.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "platform/data/JsonReader.h"

namespace pg {
namespace {

// Only a label for the messages: the tests pass the text itself to ParseDataFile.
const std::string kFile = "f.json";

// The message of the DataError that parsing `text` throws, or "(parsed)".
std::string ParseFault(const std::string& text) {
    try {
        // The parsed document is dropped, since callers want only the fault. An exception other
        // than DataError isn't caught and fails the test that called.
        ParseDataFile(text, kFile);
    } catch (const DataError& e) {
        return e.what();
    }
    // A real message begins with the file's name, so this marker can't be confused with one.
    return "(parsed)";
}

TEST(JsonReaderParse, FaultsInTheTextNameLineAndColumn) {
    struct Case {
        std::string text, message;
    };
    // One bracket more than the limit, and none of them closed: the depth fault has to come before
    // the parser reaches the end of the text. The last case puts two spaces in front, so bracket
    // 257 stands at column 259.
    const std::string deep(kMaxJsonDepth + 1, '[');
    // The column is that of the last character read, not of the start of the bad token. In the
    // second line of "[1,\n 4e999]" the number fills columns 2 to 6, and column 6 is reported. An
    // unclosed comment of 15 characters is reported at column 16, one past its end.
    const Case cases[] = {
        {"{\n  \"a\": }",
         "f.json: line 2, column 8: syntax error while parsing value - unexpected '}'; expected "
         "'[', '{', or a literal"},
        {"",
         "f.json: line 1, column 1: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"{} x",
         "f.json: line 1, column 4: syntax error while parsing value - invalid literal; last read: "
         "'{} x'; expected end of input"},
        {"[NaN]",
         "f.json: line 1, column 2: syntax error while parsing value - invalid literal; last read: "
         "'[N'"},
        {"[1,\n 4e999]", "f.json: line 2, column 6: number too large ('4e999')"},
        {"[-1e400]", "f.json: line 1, column 7: number too large ('-1e400')"},
        {"/* never closed",
         "f.json: line 1, column 16: syntax error while parsing value - invalid "
         "comment; missing closing '*/'; last read: '/* never closed'"},
        // Deep enough to matter to a recursive walk: stopped where it gets too deep.
        {"\n  " + deep, "f.json: line 2, column 259: nested more than 256 levels deep"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFault(c.text), c.message) << c.text;
}

TEST(JsonReaderParse, AKeyGivenTwiceIsNamedByItsPointer) {
    // The repeat is found although another key stands between the two. Plain nlohmann parsing
    // would accept this text and keep one of the values.
    EXPECT_EQ(ParseFault(R"({"a": {"b": 1, "c": 2, "b": 3}})"),
              "f.json: /a/b: key 'b' is given twice");
    // The pointer counts array items from 0, so the object is item 2. In the pointer the key x/~
    // is escaped to x~1~0, while the quoted key in the reason stays as written.
    EXPECT_EQ(ParseFault(R"({"a": [0, [], {"x/~": 1, "x/~": 2}]})"),
              "f.json: /a/2/x~1~0: key 'x/~' is given twice");
    EXPECT_EQ(ParseFault(R"({"k": 1, "k": 1})"), "f.json: /k: key 'k' is given twice");
    // The same key in sibling objects is no repeat.
    EXPECT_EQ(ParseFault(R"([{"k": 1}, {"k": 2}])"), "(parsed)");
}

// The comment rule every reader of our data keeps: tools/levelgen's test
// reads the same fixture to the same value.
TEST(JsonReaderParse, CommentsOfTheSharedFixtureAreSkippedAndOnlyThem) {
    // A file that can't be opened yields an empty string here, not an error.
    const auto read = [](const char* name) {
        std::ifstream in(std::string(PG_TEST_DIR) + "/platform/data/fixtures/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string text = read("comments.json");
    // This stops the test with a clear failure when the fixture is missing, before the empty text
    // reaches the parser.
    ASSERT_FALSE(text.empty());
    // The expected file goes through nlohmann's default parse, which rejects comments, so it must
    // stay free of them.
    EXPECT_EQ(ParseDataFile(text, kFile), nlohmann::json::parse(read("comments.expected.json")));
}

TEST(JsonReaderParse, BuildsTheSameDocumentAsNlohmannAndAllowsComments) {
    // The text mixes both comment forms with each kind of JSON value, an escaped string, empty
    // containers and nesting, so that a lost or misplaced event in building the document would
    // show in the comparison.
    const std::string text = R"({
        // a comment
        "name": "Egg", "n": -7, "u": 18446744073709551615, "f": 0.125, "b": true,
        "none": null, /* inline */ "list": [1, [2, {"deep": [[]]}], "three"],
        "obj": {"z": 1, "a": {}}, "esc": "tab\tquote\"\u00e9"
    })";
    const nlohmann::json doc = ParseDataFile(text, kFile);
    EXPECT_EQ(doc, nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true));
    // nlohmann compares numbers by value across its number types, so equality alone wouldn't show
    // a wrong type. This value is 2^64 - 1, too large for a signed 64-bit integer.
    EXPECT_TRUE(doc["u"].is_number_unsigned());
    EXPECT_TRUE(doc["n"].is_number_integer());
    // As deep as allowed still parses.
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    // Exactly 256 levels pass, where 257 fail above: the limit itself is allowed.
    EXPECT_EQ(ParseFault(deepest), "(parsed)");
}

// What reading the value at /v of {"v": <value>} with `read` throws, or
// "(read)" when it throws nothing.
std::string ReadFault(const std::string& value, const std::function<void(const JsonValue&)>& read) {
    // This parse stands outside the try block, so value has to be valid JSON that passes the
    // parser's own checks. A number like 4e999 would throw out of this function and not be
    // returned as a message.
    const nlohmann::json doc = ParseDataFile("{\"v\": " + value + "}", kFile);
    JsonObject root{JsonValue(doc, kFile)};
    try {
        // The key is known to exist, so a DataError caught here comes from read, and its pointer
        // starts at /v.
        read(root.Required("v"));
    } catch (const DataError& e) {
        return e.what();
    }
    return "(read)";
}

TEST(JsonReaderValues, EveryKindOfFaultHasItsMessage) {
    // Passing minus infinity as the lower bound leaves only the upper one in the message: "<= 5"
    // and not a range.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    using Read = std::function<void(const JsonValue&)>;
    struct Case {
        std::string what, value;
        Read read;
        std::string message;  // after "f.json: /v"
    };
    // Floats takes the expected length from the array's size. The values written here are not
    // looked at.
    float three[3];
    // The lambdas take auto&, so v has a dependent type and calls such as v.template
    // Integer<int>() need the template keyword. Limits are tested one step beyond: 2147483648 is
    // 2^31, and 256 would wrap to 0 in a uint8_t. 3.0 is refused as an integer, though 2^64, which
    // no 64-bit type holds, is called out of range. When a range is given, a wrong type gets the
    // range message too.
    const Case cases[] = {
        {"bool", "1", [](auto& v) { v.Bool(); }, ": expected true or false"},
        {"string", "[]", [](auto& v) { v.String(); }, ": expected a string"},
        {"number", "\"1\"", [](auto& v) { v.Number(); }, ": expected a number"},
        {"number null", "null", [](auto& v) { v.Number(); }, ": expected a number"},
        {"number range", "1.5", [](auto& v) { v.Number(0, 1); }, ": expected a number from 0 to 1"},
        {"number range bounds", "0.0625", [](auto& v) { v.Number(0.125, 0.5); },
         ": expected a number from 0.125 to 0.5"},
        {"number min", "-1", [](auto& v) { v.Number(0); }, ": expected a number >= 0"},
        {"number max", "6", [&](auto& v) { v.Number(-kInf, 5); }, ": expected a number <= 5"},
        {"float range", "1e300", [](auto& v) { v.Float(); }, ": number out of range"},
        {"float negative range", "-1e39", [](auto& v) { v.Float(); }, ": number out of range"},
        {"non-negative", "-0.5", [](auto& v) { v.NonNegative(); }, ": expected a number >= 0"},
        {"non-negative huge", "1e300", [](auto& v) { v.NonNegative(); }, ": number out of range"},
        {"integer fraction", "1.5", [](auto& v) { v.template Integer<int>(); },
         ": expected an integer"},
        {"integer written as float", "3.0", [](auto& v) { v.template Integer<int>(); },
         ": expected an integer"},
        {"integer string", "\"3\"", [](auto& v) { v.template Integer<int>(); },
         ": expected an integer"},
        {"int32 above", "2147483648", [](auto& v) { v.template Integer<int32_t>(); },
         ": integer out of range"},
        {"int32 below", "-2147483649", [](auto& v) { v.template Integer<int32_t>(); },
         ": integer out of range"},
        {"uint8 no wrap", "256", [](auto& v) { v.template Integer<uint8_t>(); },
         ": integer out of range"},
        {"unsigned negative", "-1", [](auto& v) { v.template Integer<uint64_t>(); },
         ": integer out of range"},
        {"int64 above", "9223372036854775808", [](auto& v) { v.template Integer<int64_t>(); },
         ": integer out of range"},
        {"beyond 64 bits", "18446744073709551616", [](auto& v) { v.template Integer<uint64_t>(); },
         ": integer out of range"},
        {"integer range", "0", [](auto& v) { v.template Integer<int>(1, 256); },
         ": expected an integer from 1 to 256"},
        {"integer range type", "true", [](auto& v) { v.template Integer<int>(1, 256); },
         ": expected an integer from 1 to 256"},
        {"integer min", "-1",
         [](auto& v) { v.template Integer<long>(0, std::numeric_limits<long>::max()); },
         ": expected an integer from 0 to 9223372036854775807"},
        {"integer max", "11",
         [](auto& v) { v.template Integer<int>(std::numeric_limits<int>::min(), 10); },
         ": expected an integer from -2147483648 to 10"},
        {"vector size", "[1, 2]", [&](auto& v) { v.Floats(three); },
         ": expected an array of 3 numbers"},
        {"vector type", "{}", [&](auto& v) { v.Floats(three); },
         ": expected an array of 3 numbers"},
        {"vector element", "[1, \"2\", 3]", [&](auto& v) { v.Floats(three); },
         "/1: expected a number"},
        {"vector element range", "[1, 2, 1e39]", [&](auto& v) { v.Floats(three); },
         "/2: number out of range"},
        {"vector count", "[1]", [&](auto& v) { v.Floats(three, 2); },
         ": expected an array of 2 to 3 numbers"},
        {"one of", "\"c\"",
         [](auto& v) {
             v.template OneOf<int>({{"a", 1}, {"b", 2}});
         },
         ": expected one of a, b"},
        {"one of type", "1",
         [](auto& v) {
             // 1 is one of the mapped results, but the data must hold a name, so the number is
             // refused with the same message as an unknown name.
             v.template OneOf<int>({{"a", 1}, {"b", 2}});
         },
         ": expected one of a, b"},
        {"array", "{}", [](auto& v) { v.Size(); }, ": expected an array"},
        {"item", "[1]", [](auto& v) { v.Item(1); }, ": expected an array of at least 2 items"},
        {"object", "[]", [](auto& v) { JsonObject o(v); }, ": expected an object"},
        {"required", "{\"a\": 1}", [](auto& v) { JsonObject(v).Required("b"); },
         ": missing key 'b'"},
        {"only keys", "{\"a\": 1, \"z\": 2}",
         [](auto& v) {
             // Given a list of keys, the constructor itself rejects the others; no later call is
             // needed.
             JsonObject o(v, {"a", "b"});
         },
         "/z: unknown key 'z' (expected a or b)"},
        {"only keys escaped", "{\"a/b\": 1}",
         [](auto& v) {
             // The key is escaped in the pointer and plain in the quoted text. Three names also
             // show the wording "a, b or c".
             JsonObject o(v, {"a", "b", "c"});
         },
         "/a~1b: unknown key 'a/b' (expected a, b or c)"},
        {"unread key", "{\"a\": 1, \"b\": 2}",
         [](auto& v) {
             JsonObject o(v);
             // Asking for a key marks it as known. RejectUnknownKeys then complains about b, the
             // one that was not asked for.
             o.Required("a");
             o.RejectUnknownKeys();
         },
         "/b: unknown key 'b'"},
        {"unread key hint", "{\"spede\": 1}",
         [](auto& v) {
             JsonObject o(v);
             // The key asked for is absent and that is no fault, but the misspelt one remains
             // unread and is caught by the next call, with the hint in brackets.
             o.Optional("speed");
             o.RejectUnknownKeys("Ship has no such field");
         },
         "/spede: unknown key 'spede' (Ship has no such field)"},
        {"optional read is checked", "{\"gain\": -1}",
         [](auto& v) { JsonObject(v).Float("gain", 1, 0, 8); },
         "/gain: expected a number from 0 to 8"},
        {"optional bool", "{\"loop\": \"yes\"}", [](auto& v) { JsonObject(v).Bool("loop", false); },
         "/loop: expected true or false"},
        {"own fault", "{}", [](auto& v) { v.Fail("a fault of our own"); }, ": a fault of our own"},
    };
    // Rows leave out the common start, so "/1: expected a number" stands for a fault at /v/1.
    for (const Case& c : cases)
        EXPECT_EQ(ReadFault(c.value, c.read), "f.json: /v" + c.message) << c.what;
}

TEST(JsonReaderValues, TheWholeDocumentHasNoPointerInMessages) {
    const nlohmann::json doc = ParseDataFile("[1]", kFile);
    try {
        // The constructor throws, because the document is an array. Its pointer is the empty
        // string, which leaves the message without a pointer part.
        JsonObject root{JsonValue(doc, kFile)};
        FAIL();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "f.json: expected an object");
        EXPECT_EQ(e.file(), kFile);
        EXPECT_EQ(e.where(), "");
        EXPECT_EQ(e.reason(), "expected an object");
    }
    // Where "/" is the pointer of the key "" (RFC 6901), so it must not stand
    // for the document.
    const nlohmann::json empty = ParseDataFile(R"({"": "x"})", kFile);
    JsonObject root{JsonValue(empty, kFile)};
    try {
        // The pointer of a member is its parent's pointer, a slash and the key: "" + "/" + ""
        // gives "/".
        root.Required("").Bool();
        FAIL();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "f.json: /: expected true or false");
    }
}

TEST(JsonReaderValues, ReadsEveryKindAtItsLimits) {
    const nlohmann::json doc = ParseDataFile(R"({
        "i32": [-2147483648, 2147483647], "u64": 18446744073709551615,
        "i64": -9223372036854775808, "f": [3.4e38, -0.5, 2], "mode": "b",
        "flag": false, "name": "x", "map": {"b": 2, "a": 1}
    })",
                                             kFile);
    JsonObject o{JsonValue(doc, kFile)};
    const JsonValue i32 = o.Required("i32");
    // The bounds themselves are accepted; the table above shows that one step further is refused.
    EXPECT_EQ(i32.Item(0).Integer<int32_t>(), INT32_MIN);
    EXPECT_EQ(i32.Item(1).Integer<int32_t>(), INT32_MAX);
    EXPECT_EQ(o.Required("u64").Integer<uint64_t>(), UINT64_MAX);
    EXPECT_EQ(o.Required("i64").Integer<int64_t>(), INT64_MIN);
    float f[3];
    // Reading through o marks f as known for the check at the end of the test. The second read of
    // f below builds its own JsonValue from the document and bypasses o.
    o.Required("f").Floats(f);
    EXPECT_FLOAT_EQ(f[0], 3.4e38f);
    EXPECT_FLOAT_EQ(f[1], -0.5f);
    // The array has room for 3 floats, and the 2 passed with it is the least number accepted. The
    // return value says how many were found, here 3.
    float two[3] = {0, 0, 9};
    EXPECT_EQ(JsonValue(doc["f"], "/f", kFile).Floats(two, 2), 3u);
    EXPECT_EQ(o.Required("mode").OneOf<int>({{"a", 1}, {"b", 2}}), 2);
    // The fallback is the opposite of the value in the data, so false can only have come from the
    // data.
    EXPECT_FALSE(o.Bool("flag", true));
    EXPECT_TRUE(o.Bool("absent", true));
    // The fallback is returned for a missing key, and 0.25 lies within the range of 0 to 1 given
    // with it.
    EXPECT_FLOAT_EQ(o.Float("absent", 0.25f, 0, 1), 0.25f);
    EXPECT_FALSE(o.Optional("absent").has_value());
    EXPECT_EQ(o.Required("name").String(), "x");
    JsonObject map(o.Required("map"));
    const auto members = map.Members();
    // ASSERT stops the test here on a wrong count, so the indexing below stays within the vector.
    ASSERT_EQ(members.size(), 2u);
    // nlohmann::json keeps an object's keys sorted by default, so a comes first although b is
    // written first in the text.
    EXPECT_EQ(members[0].first, "a");  // key order
    EXPECT_EQ(members[1].second.Pointer(), "/map/b");
    EXPECT_EQ(members[1].second.Integer<int>(), 2);
    map.RejectUnknownKeys();  // members count as read
    o.RejectUnknownKeys();    // every key was asked for
}

}  // namespace
}  // namespace pg
