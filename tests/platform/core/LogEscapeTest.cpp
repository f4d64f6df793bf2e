// What an outside string looks like in a log line: control characters and
// bytes that are no UTF-8 character are written as escapes, whole
// characters as they are.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace pg {
namespace {

TEST(LogEscape, ControlsAndBrokenUtf8AreEscapedWholeCharactersKept) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    for (const Case& c : {
             Case{"plain text", "plain text"}, Case{"two\nlines\r\t\\", "two\\nlines\\r\\t\\\\"},
             Case{"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
             Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x94",
                  "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x94"},
             Case{"latin-1 caf\xe9", "latin-1 caf\\xe9"},
             Case{"cut \xe2\x82", "cut \\xe2\\x82"},  // a character torn at the end
             Case{"lone \x80 continuation", "lone \\x80 continuation"},
             Case{"overlong \xc0\xaf", "overlong \\xc0\\xaf"},  // '/' in two bytes
             Case{"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
             Case{"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
             Case{"next line \xc2\x85", "next line \\xc2\\x85"},  // a control of the second block
         }) {
        EXPECT_EQ(EscapeForLog(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace pg
