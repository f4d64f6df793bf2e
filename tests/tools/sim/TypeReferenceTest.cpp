/*
 * Pins the exact Markdown that DescribeType and DescribeTypes write for component types. The local
 * Behaviour classes name their members through Fields and Methods, Types::Register enters them
 * under a name, and the tests compare the text produced for TypeOf of a class with a literal.
 * Defaults are read from member initialisers, so changing an initialiser here means changing the
 * expected table too. The registry is shared by the tests of one process, so a type may be
 * registered more than once and other tests' types may already be present.
 */
#include <gtest/gtest.h>

#include "TypeReference.h"
#include "platform/core/Behaviour.h"

namespace pg::sim {
namespace {

// The pure virtual Area keeps this type from being constructed, which is the case the abstract
// message covers. It also serves as the target type of a Ref field.
class Shape : public Behaviour {
  public:
    virtual float Area() const = 0;
};

class Gauge : public Behaviour {};

// A nested object needs no Behaviour base, just a Fields method. The non-zero defaults matter:
// `route.legs` is empty, yet its rows must still show 1.5 and [4], the values of a freshly made
// Leg.
struct Leg {
    float length = 1.5f;
    std::vector<int> stops{4};
    void Fields(FieldVisitor& v) {
        v("length", length);
        v("stops", stops);
    }
};

struct Route {
    std::string name = "loop";
    std::vector<Leg> legs;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("legs", legs);
    }
};

enum class Mood : int32_t { Calm, Angry };

// One field of every kind, lists with and without defaults, nested objects.
class AllKinds : public Behaviour {
  public:
    bool on = true;
    int count = -2;
    Mood mood = Mood::Angry;
    // Too large for 32 bits, so a narrowing on the way to the table would change the printed
    // number.
    int64_t big = 5000000000;
    // 0.1 has no exact binary form. The table must print `0.1`, not the longer digits that appear
    // when the float is widened to double.
    float speed = 0.1f;
    double precise = 0.25;
    // The pipe would end a table cell and the backtick would end a code span, so the expected row
    // escapes the first and fences the value with double backticks.
    std::string label = "a|b`c";
    glm::vec2 aim{0, 1};
    glm::vec3 home{1, 2, 3};
    glm::vec4 tint{1, 0.5f, 0, 1};
    Ref<GameObject> target;
    Ref<Gauge> gauge;
    Ref<Shape> shape;
    Ref<AllKinds> other;
    MethodCall onDone;
    std::vector<int> path{1, 2, 3};
    std::vector<std::vector<float>> grid;
    std::vector<Ref<GameObject>> spawns;
    Route route;
    // Unlike `path`, whose numbers are printed, a filled list of objects is summarised by its
    // count, here `2 entries`.
    std::vector<Route> routes{Route{}, Route{}};

    // The order of these calls is the order of the table's rows.
    void Fields(FieldVisitor& v) override {
        v("on", on);
        v("count", count);
        v("mood", mood);
        v("big", big);
        v("speed", speed);
        v("precise", precise);
        v("label", label);
        v("aim", aim);
        v("home", home);
        v("tint", tint);
        v("target", target);
        v("gauge", gauge);
        v("shape", shape);
        v("other", other);
        v("onDone", onDone);
        v("path", path);
        v("grid", grid);
        v("spawns", spawns);
        v("route", route);
        v("routes", routes);
    }
    void Go() {}
    void Wait(float) {}
    void Jump(int) {}
    void Say(const std::string&) {}
    // The argument kind shown for a method follows its signature: Wait(float) becomes
    // `Wait(number)` and Say(const std::string&) becomes `Say(string)`.
    void Methods(MethodTable& m) override {
        m.Add("Go", &AllKinds::Go);
        m.Add("Wait", &AllKinds::Wait);
        m.Add("Jump", &AllKinds::Jump);
        m.Add("Say", &AllKinds::Say);
    }
};

class Bare : public Behaviour {};

TEST(TypeReference, EveryFieldKindWithItsDefaultAndEveryMethodWithItsArgument) {
    Types::Register<AllKinds>("AllKinds");
    Types::Register<Gauge>("Gauge");
    // Nested fields get rows of their own, joined by a dot for an object and by `[].` for a list's
    // elements, so a Leg inside a Route inside a list reads `routes[].legs[].length`.
    const std::string expected =
        "## AllKinds\n"
        "\n"
        "| field | kind | default |\n"
        "| --- | --- | --- |\n"
        "| `on` | bool | `true` |\n"
        "| `count` | int | `-2` |\n"
        "| `mood` | int | `1` |\n"
        "| `big` | int (64-bit) | `5000000000` |\n"
        "| `speed` | number | `0.1` |\n"
        "| `precise` | number (double) | `0.25` |\n"
        "| `label` | string | `` \"a\\|b`c\" `` |\n"
        "| `aim` | vector [x, y] | `[0, 1]` |\n"
        "| `home` | vector [x, y, z] | `[1, 2, 3]` |\n"
        "| `tint` | colour \"#rrggbb\" or \"#rrggbbaa\" or [r, g, b, a] | `[1, 0.5, 0, 1]` |\n"
        "| `target` | reference to an object | `null` |\n"
        "| `gauge` | reference to a `Gauge` component | `null` |\n"
        "| `shape` | reference to a `Shape` component | `null` |\n"
        "| `other` | reference to an `AllKinds` component | `null` |\n"
        "| `onDone` | method call {target, method, arg} | `null` |\n"
        "| `path` | list of ints | `[1, 2, 3]` |\n"
        "| `grid` | list of lists of numbers | `[]` |\n"
        "| `spawns` | list of references to objects | `[]` |\n"
        "| `route` | object |  |\n"
        "| `route.name` | string | `\"loop\"` |\n"
        "| `route.legs` | list of objects | `[]` |\n"
        "| `route.legs[].length` | number | `1.5` |\n"
        "| `route.legs[].stops` | list of ints | `[4]` |\n"
        "| `routes` | list of objects | `2 entries` |\n"
        "| `routes[].name` | string | `\"loop\"` |\n"
        "| `routes[].legs` | list of objects | `[]` |\n"
        "| `routes[].legs[].length` | number | `1.5` |\n"
        "| `routes[].legs[].stops` | list of ints | `[4]` |\n"
        "\n"
        "Methods: `Go()`, `Wait(number)`, `Jump(int)`, `Say(string)`\n";
    EXPECT_EQ(DescribeType(TypeOf<AllKinds>()), expected);
}

TEST(TypeReference, TypesWithoutFieldsOrThatCannotBeMadeSaySo) {
    Types::Register<Bare>("Bare");
    Types::Register<Shape>("Shape");
    EXPECT_EQ(DescribeType(TypeOf<Bare>()), "## Bare\n\nNo fields.\n");
    EXPECT_EQ(DescribeType(TypeOf<Shape>()),
              "## Shape\n\nAbstract: a base of other types, not written in data.\n");
}

TEST(TypeReference, TheRegistryListsItsTypesByName) {
    Types::Register<Bare>("Bare");
    Types::Register<AllKinds>("AllKinds");
    Types::Register<Gauge>("Gauge");
    const auto all = Types::All();
    // A lower bound, because tests run earlier in the same process may have registered further
    // types.
    ASSERT_GE(all.size(), 3u);
    // The comparison is strict, so a type listed twice in a row would fail as well as one out of
    // order.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->name, all[i]->name);
    const std::string doc = DescribeTypes(all);
    EXPECT_LT(doc.find("## AllKinds\n"), doc.find("## Bare\n"));
    EXPECT_LT(doc.find("## Bare\n"), doc.find("## Gauge\n"));
}

}  // namespace
}  // namespace pg::sim
