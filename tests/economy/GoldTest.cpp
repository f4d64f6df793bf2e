// The gold balance in the saved store: added to, saved at once, and held at
// the ends of its 32 bits instead of wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "gamebase/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/Prefs.h"

namespace pg::test {
namespace {

TEST(Gold, AddingKeepsTheBalanceWithinItsThirtyTwoBits) {
    struct Case {
        int start, add, expected;
    };
    const Case cases[] = {
        {100, 25, 125},
        {100, -150, -50},  // the store holds what it is given
        {INT_MAX - 5, 10, INT_MAX},
        {INT_MIN + 5, -10, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        Engine engine;
        Saved::SetGold(c.start, false);
        Saved::AddGold(c.add);
        EXPECT_EQ(Saved::Gold(), c.expected);
        EXPECT_EQ(Prefs::GetInt(SaveKeys::GOLD), c.expected);
    }
}

}  // namespace
}  // namespace pg::test
