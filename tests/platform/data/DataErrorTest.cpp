// Every kind of bad data stops the load with the file, the JSON pointer of
// the fault and what was expected, in exactly these words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/DataTestTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"

namespace pg {
namespace {

using namespace datatest;

// One object holding one Probe with the given fields, plus a target object.
std::string ProbeScene(const std::string& fields) {
    // The fields are spliced in as raw text after a prefix of 60 characters, so they start at
    // column 61. Two cases count columns from there, and editing the prefix shifts them: in
    // "precise": 4e999 the number ends at column 76. P carries the Probe, its child Kid a Label,
    // and T no components, so a reference can hit or miss a Label on purpose.
    return R"({"objects": [{"name": "P", "components": [{"type": "Probe", )" + fields +
           R"(}], "children": [{"name": "Kid", "components": [{"type": "Label"}]}]}, {"name": "T"}]})";
}

// The Probe is the first component of the first object in ProbeScene, and this prefix holds only
// while it stays there.
const std::string kField = "inline.json: /objects/0/components/0/";

// For faults that have a pointer below the Probe. Text faults such as a number that is too large
// carry a line and column instead, so those cases spell out the whole message.
std::string Expect(const std::string& pointerAndReason) {
    return kField + pointerAndReason;
}

struct Case {
    // The label also becomes the test's name, so two labels must still differ once their
    // punctuation and spaces are turned into underscores.
    std::string what, json;
    std::string message;  // the whole error message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// The table is built when the suite is instantiated, before a test body or SetUp runs, so it may
// hold only plain text and must not need registered types or asset roots.
std::vector<Case> Cases() {
    // Depth and pointers can be checked by hand. In "nested too deep" the scene opens 5 levels
    // before the brackets begin at column 72, so the 252nd bracket is level 257, at column 72 +
    // 251 = 323. A fault inside a template is reported with the template's own file and a pointer
    // from that file's root, while a bad override written in the scene is reported against
    // inline.json.
    std::vector<Case> c = {
        // Not JSON at all: the position comes from the parser.
        {"bad json", "{\n  \"objects\": [\n    { \"name\": }\n  ]\n}",
         "inline.json: line 3, column 15: syntax error while parsing value - unexpected '}'; "
         "expected '[', '{', or a literal"},
        {"trailing garbage", "{\"objects\": []} x",
         "inline.json: line 1, column 17: syntax error while parsing value - invalid literal; last "
         "read: '\"objects\": []} x'; expected end of input"},
        {"not an object", "[1]", "inline.json: expected an object {\"objects\": [...]}"},
        {"no objects key", "{}", "inline.json: missing key 'objects'"},
        {"unknown top key", R"({"objects": [], "extra": 1})",
         "inline.json: /extra: unknown key 'extra' (expected objects or layers)"},
        {"scene meeting of an unknown layer",
         R"({"objects": [], "layers": {"meet": [["Default", "Ship"]]}})",
         "inline.json: /layers/meet/0/1: no layer 'Ship' in scenes/layers.json"},
        {"scene meeting not a pair", R"({"objects": [], "layers": {"meet": [["Default"]]}})",
         "inline.json: /layers/meet/0: expected two layer names"},
        {"objects not array", R"({"objects": {}})",
         "inline.json: /objects: expected an array of objects"},
        {"object not object", R"({"objects": [3]})", "inline.json: /objects/0: expected an object"},
        {"unknown object key", R"({"objects": [{"nmae": "X"}]})",
         "inline.json: /objects/0/nmae: unknown key 'nmae' (expected name, tag, active, position, "
         "rotation, scale, template, components, children, dontDestroyOnLoad, cosmetic or under)"},
        {"name not string", R"({"objects": [{"name": 1}]})",
         "inline.json: /objects/0/name: expected a string"},
        {"active not bool", R"({"objects": [{"active": 1}]})",
         "inline.json: /objects/0/active: expected true or false"},
        {"position too long", R"({"objects": [{"position": [1, 2, 3, 4]}]})",
         "inline.json: /objects/0/position: expected [x, y] or [x, y, z]"},
        {"position element", R"({"objects": [{"position": [1, "2"]}]})",
         "inline.json: /objects/0/position/1: expected a number"},
        {"rotation not number", R"({"objects": [{"rotation": [1]}]})",
         "inline.json: /objects/0/rotation: expected a number"},
        {"scale string", R"({"objects": [{"scale": "2"}]})",
         "inline.json: /objects/0/scale: expected a number, [x, y] or [x, y, z]"},
        {"children not array", R"({"objects": [{"children": {}}]})",
         "inline.json: /objects/0/children: expected an array of objects"},
        {"deep child key", R"({"objects": [{"children": [{}, {"children": [{"bad": 1}]}]}]})",
         "inline.json: /objects/0/children/1/children/0/bad: unknown key 'bad' (expected name, "
         "tag, active, position, rotation, scale, template, components, children, "
         "dontDestroyOnLoad, cosmetic or under)"},
        {"kept child", R"({"objects": [{"children": [{"dontDestroyOnLoad": true}]}]})",
         "inline.json: /objects/0/children/0/dontDestroyOnLoad: only top-level objects of a scene "
         "can be kept across scene loads"},
        {"components not array", R"({"objects": [{"components": {}}]})",
         "inline.json: /objects/0/components: expected an array of components"},
        {"component not object", R"({"objects": [{"components": ["Probe"]}]})",
         "inline.json: /objects/0/components/0: expected a component {\"type\": ...}"},
        {"missing type", R"({"objects": [{"components": [{"speed": 1}]}]})",
         "inline.json: /objects/0/components/0: missing key 'type'"},
        {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "inline.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {"enabled not bool", R"({"objects": [{"components": [{"type": "Label", "enabled": 0}]}]})",
         "inline.json: /objects/0/components/0/enabled: expected true or false"},

        // Fields: unknown, and a wrong value for every kind.
        {"unknown field", ProbeScene(R"("sped": 1)"),
         Expect("sped: unknown key 'sped' (Probe has no such field)")},
        {"bool", ProbeScene(R"("flag": "yes")"), Expect("flag: expected true or false")},
        {"int fraction", ProbeScene(R"("count": 1.5)"), Expect("count: expected an integer")},
        {"int range", ProbeScene(R"("count": 3000000000)"), Expect("count: integer out of range")},
        {"int beyond 64 bits", ProbeScene(R"("count": 1e20)"),
         Expect("count: integer out of range")},
        {"key twice", ProbeScene(R"("speed": 1, "speed": 2)"),
         Expect("speed: key 'speed' is given twice")},
        {"nested too deep", ProbeScene(R"("weights": )" + std::string(300, '[')),
         "inline.json: line 1, column 323: nested more than 256 levels deep"},
        {"int64 range", ProbeScene(R"("big": 18446744073709551615)"),
         Expect("big: integer out of range")},
        {"enum", ProbeScene(R"("mode": "Fast")"), Expect("mode: expected an integer")},
        {"float", ProbeScene(R"("speed": "fast")"), Expect("speed: expected a number")},
        {"float range", ProbeScene(R"("speed": 1e300)"), Expect("speed: number out of range")},
        {"double overflow", ProbeScene(R"("precise": 4e999)"),
         "inline.json: line 1, column 76: number too large ('4e999')"},
        {"double", ProbeScene(R"("precise": null)"), Expect("precise: expected a number")},
        {"string", ProbeScene(R"("text": 5)"), Expect("text: expected a string")},
        {"vec2", ProbeScene(R"("offset": [1, 2, 3])"),
         Expect("offset: expected an array of 2 numbers")},
        {"vec3", ProbeScene(R"("dir": 1)"), Expect("dir: expected an array of 3 numbers")},
        {"vec3 element", ProbeScene(R"("dir": [1, true, 3])"), Expect("dir/1: expected a number")},
        {"vec4", ProbeScene(R"("colour": [1, 1, 1])"),
         Expect("colour: expected an array of 4 numbers or a colour \"#rrggbb\"")},
        {"colour", ProbeScene(R"("colour": "#12345")"),
         Expect("colour: expected a colour \"#rrggbb\" or \"#rrggbbaa\"")},
        {"colour digits", ProbeScene(R"("colour": "#12345g")"),
         Expect("colour: expected a colour \"#rrggbb\" or \"#rrggbbaa\"")},
        {"ref", ProbeScene(R"("target": 4)"),
         Expect("target: expected a reference string or null")},
        {"array", ProbeScene(R"("weights": 1)"), Expect("weights: expected an array")},
        {"array element", ProbeScene(R"("weights": [1, "x"])"),
         Expect("weights/1: expected a number")},
        {"ref array element", ProbeScene(R"("prefabs": [null, 7])"),
         Expect("prefabs/1: expected a reference string or null")},
        {"struct", ProbeScene(R"("first": [1])"), Expect("first: expected an object")},
        {"struct field", ProbeScene(R"("waves": [{}, {"count": "x"}])"),
         Expect("waves/1/count: expected an integer")},
        {"struct unknown", ProbeScene(R"("first": {"count": 1, "cuont": 2})"),
         Expect("first/cuont: unknown key 'cuont'")},
        {"method", ProbeScene(R"("onClick": "/T")"),
         Expect("onClick: expected a method call {\"target\", \"method\", \"arg\"} or null")},
        {"method no target", ProbeScene(R"("onClick": {"method": "Add"})"),
         Expect("onClick: missing key 'target'")},
        {"method no method", ProbeScene(R"("onClick": {"target": "/P/Kid"})"),
         Expect("onClick: missing key 'method'")},
        {"method key", ProbeScene(R"("onClick": {"target": "/T", "method": "A", "args": 1})"),
         Expect("onClick/args: unknown key 'args' (expected target, method or arg)")},
        {"method arg", ProbeScene(R"("onClick": {"target": "/T", "method": "A", "arg": [1]})"),
         Expect("onClick/arg: expected a number or a string")},

        // References that lead nowhere, or to the wrong thing.
        {"dangling top", ProbeScene(R"("target": "/Nobody")"),
         Expect("target: no top-level object 'Nobody' (reference '/Nobody')")},
        {"dangling child", ProbeScene(R"("target": "/P/Kid/Sub")"),
         Expect("target: no object 'Sub' under '/P/Kid' (reference '/P/Kid/Sub')")},
        {"dangling relative", ProbeScene(R"("target": "./Kidd")"),
         Expect("target: no object 'Kidd' under '.' (reference './Kidd')")},
        {"dangling in array", ProbeScene(R"("prefabs": ["/T", "/U"])"),
         Expect("prefabs/1: no top-level object 'U' (reference '/U')")},
        {"dangling in struct", ProbeScene(R"("waves": [{"spawn": "./None"}])"),
         Expect("waves/0/spawn: no object 'None' under '.' (reference './None')")},
        {"bad syntax", ProbeScene(R"("target": "T")"),
         Expect("target: expected a reference \"/Object/Child\", \"./Child\", \".\" or "
                "\"@template\", got 'T'")},
        {"empty ref", ProbeScene(R"("target": "")"),
         Expect("target: empty reference (write null for none)")},
        {"no component", ProbeScene(R"("label": "/T")"),
         Expect("label: no Label component on '/T'")},
        {"no named component", ProbeScene(R"("label": "/T:Label")"),
         Expect("label: no Label component on '/T'")},
        {"wrong component type", ProbeScene(R"("label": "/P:Probe")"),
         Expect("label: '/P:Probe' is a Probe, but this field needs a Label")},
        {"unknown ref type", ProbeScene(R"("label": "/P/Kid:Lable")"),
         Expect("label: unknown component type 'Lable'")},
        {"component for object", ProbeScene(R"("target": "/P/Kid:Label")"),
         Expect("target: '/P/Kid:Label' names a component, but this field holds an object")},
        {"missing type after colon", ProbeScene(R"("peer": "/P:")"),
         Expect("peer: missing component type after ':' in '/P:'")},
        {"method target dangling", ProbeScene(R"("onClick": {"target": "/Q", "method": "Add"})"),
         Expect("onClick/target: no top-level object 'Q' (reference '/Q')")},
        {"method missing", ProbeScene(R"("onClick": {"target": "/P/Kid:Label", "method": "Add"})"),
         Expect("onClick/method: no method 'Add' on Label")},
        {"method on no component",
         ProbeScene(R"("onClick": {"target": "/P/Kid", "method": "Add"})"),
         Expect("onClick/method: no component on '/P/Kid' has a method 'Add'")},

        // Templates.
        {"unknown template", R"({"objects": [{"template": "nope"}]})",
         "inline.json: /objects/0/template: unknown template 'nope'"},
        {"template not string", R"({"objects": [{"template": 1}]})",
         "inline.json: /objects/0/template: expected a template name"},
        {"template path escape", R"({"objects": [{"template": "../scenes/Other"}]})",
         "inline.json: /objects/0/template: unknown template '../scenes/Other'"},
        {"unknown template ref", ProbeScene(R"("target": "@nope")"),
         Expect("target: unknown template 'nope'")},
        {"template cycle", R"({"objects": [{"template": "loop_a"}]})",
         "assets/templates/loop_b.json: /children/0/template: template cycle: loop_a -> loop_b -> "
         "loop_a"},
        {"error inside template", R"({"objects": [{"template": "bad_field"}]})",
         "assets/templates/bad_field.json: /components/0/sped: unknown key 'sped' (Probe has no "
         "such field)"},
        {"bad json in template", ProbeScene(R"("target": "@broken")"),
         "assets/templates/broken.json: line 2, column 47: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {"override field",
         R"({"objects": [{"template": "egg", "components": [{"type": "Probe", "speed": "x"}]}]})",
         "inline.json: /objects/0/components/0/speed: expected a number"},
    };
    return c;
}

// GoogleTest makes a new fixture object for each case, so objects left by one load can't be
// mistaken for those of the next.
class DataErrorTest : public ::testing::TestWithParam<Case> {
  protected:
    // This runs before each case, so within one run the registration is repeated many times and
    // has to bear that.
    void SetUp() override {
        RegisterDataTestTypes();
        // The roots are static state that outlives a test, and TemplateChain below points them
        // elsewhere, so they are set again here. The fixtures folder holds the templates the cases
        // name, such as loop_a and bad_field. PG_TEST_DIR must be a string literal, since it is
        // joined to the path by the preprocessor's adjacent-literal rule.
        Assets::SetRoots({PG_TEST_DIR "/platform/data/fixtures"});
    }
    // As a member it is constructed before SetUp registers the types and sets the roots. The load
    // happens later, in the test body.
    Engine engine;
};

TEST_P(DataErrorTest, NamesFilePointerAndFault) {
    const Case& c = GetParam();
    try {
        // The text comes from the case itself; "inline.json" is only the name that the messages
        // give it.
        LoadObjectsFromString(engine, c.json, "inline.json");
        // FAIL returns from the test at once, so the check on leftover objects further down is
        // reached only after a DataError was caught.
        FAIL() << "loaded without error: " << c.json;
    } catch (const DataError& e) {
        // This compares contents because message is a std::string. With two char pointers
        // EXPECT_EQ would compare addresses, which is why the literal comparisons below use
        // EXPECT_STREQ.
        EXPECT_EQ(e.what(), c.message);
    }
    // Nothing of a failed scene is left in play.
    for (const auto& o : engine.Objects()) EXPECT_TRUE(o->IsDestroyed()) << o->name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DataErrorTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& tested) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "vec3 element" becomes vec3_element. Names
                             // must also be unique within the suite.
                             std::string name;
                             // Each character is cast before std::isalnum, because passing a
                             // negative char to it is undefined behaviour.
                             for (char ch : tested.param.what)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(DataErrorParts, KeepsFilePointerAndReasonApart) {
    // The three parts go in separately: file, pointer, then reason. The checks below read them
    // back joined and, for the pointer, alone.
    const DataError e("assets/scenes/Level3.json", "/objects/4/components/1/speedChicken",
                      "expected a number");
    EXPECT_STREQ(
        e.what(),
        "assets/scenes/Level3.json: /objects/4/components/1/speedChicken: expected a number");
    EXPECT_EQ(e.where(), "/objects/4/components/1/speedChicken");
    // JSON pointers use '/' as the separator and '~' as the escape, so a key has '~' written as ~0
    // and '/' as ~1. Here b/c~d becomes b~1c~0d. Escaping '/' first and '~' second would give
    // b~01c~0d, a pointer to a different key.
    EXPECT_EQ(PointerTo("/a", "b/c~d"), "/a/b~1c~0d");
}

TEST(DataErrorFiles, MissingSceneAndBuildListFaults) {
    // A plain TEST has no fixture, so the set-up that DataErrorTest does in SetUp is repeated by
    // hand.
    RegisterDataTestTypes();
    Engine engine;
    Assets::SetRoots({PG_TEST_DIR "/platform/data/fixtures"});
    try {
        // The scene is asked for by its bare name; the folder and extension in the message are
        // added by the loader.
        LoadSceneFile(engine, "Nowhere");
        FAIL();
    } catch (const DataError& e) {
        // A file that isn't there has no place inside it to point at, so the message goes straight
        // from the file to the reason.
        EXPECT_STREQ(e.what(), "assets/scenes/Nowhere.json: no such scene file");
    }
    // This asks the library directly, without a scene that names the template. Only the
    // exception's type is checked here.
    EXPECT_THROW(engine.Get<TemplateLibrary>().Get("nope"), DataError);
}

// Templates written to a scratch asset root: "t<i>" is `levels` objects
// deep, its deepest one an instance of "t<i+1>"; the last is a plain object.
struct TemplateChain {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Within one process the path is the same for each chain, so only one TemplateChain may be
    // alive at a time.
    std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("pg_chain_" + std::to_string(::getpid()));
    // Both counts are expected to be at least 1. The depth of the whole tree is templates * levels
    // - (templates - 1), because the object that names a template and that template's root are one
    // object: 4 templates of 25 levels make 100 - 3 = 97.
    TemplateChain(int templates, int levels) {
        // Files left by a run that ended early would otherwise mix with the new chain. A path that
        // doesn't exist is no error here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "templates");
        for (int i = 0; i < templates; ++i) {
            // Each file is built from the inside out, starting with its deepest object. With 4
            // templates, t0 to t2 end in an instance of the next one and t3 ends in the leaf.
            std::string tree = i + 1 < templates
                                   ? "{\"template\": \"t" + std::to_string(i + 1) + "\"}"
                                   : "{\"name\": \"leaf\"}";
            // The count starts at 1 because the deepest object is itself a level, so 25 levels
            // need 24 wraps. With 1 level nothing is wrapped, and the template's root is directly
            // an instance of the next template.
            for (int level = 1; level < levels; ++level)
                tree = "{\"name\": \"n\", \"children\": [" + tree + "]}";
            // The stream is a temporary, destroyed at the end of this statement, so the file is
            // flushed and closed before a load can read it.
            std::ofstream(root / "templates" / ("t" + std::to_string(i) + ".json")) << tree;
        }
        // The scratch folder becomes the only root, so t0 can't be found anywhere else. The
        // destructor doesn't put the former roots back; a test that needs the fixtures sets them
        // itself.
        Assets::SetRoots({root.string()});
    }
    ~TemplateChain() { std::filesystem::remove_all(root); }
};

// Hostile nesting is a clear error, never a stack overflow: the depth limit
// holds across template instances, and the chain of templates loading
// templates has a limit of its own.
TEST(DataErrorNesting, DepthCountsTemplateLevelsAndTheChainIsBounded) {
    RegisterDataTestTypes();
    struct Chain {
        int templates, levels;
        // file is what the message must start with, and reason is a piece that may stand anywhere
        // in it, since the pointer between them can be dozens of steps long.
        std::string file, reason;  // empty: it loads
    };
    // Five templates of 30 give trees that grow from the leaf up: t4 has 30 levels, t3 59, t2 88
    // and t1 117, so t1 is the first beyond 100. Forty of 1 level add no depth and meet only the
    // chain limit: t0 to t31 are 32 templates, and t31 asks for one more. With 99 levels each, t0
    // and t1 reach 197 on the way down and t2 would make 295, so the limit of 256 falls inside t2.
    const Chain cases[] = {
        {4, 25, "", ""},  // 97 levels in all, under the limit
        {5, 30, "assets/templates/t1.json: /children/0/",
         "/template: objects nested more than 100 levels deep, counting those of template 't2'"},
        {40, 1, "assets/templates/t31.json: /template: ",
         "templates loading templates more than 32 deep: t0 -> t1 -> "},
        // As found: 95 templates, each 99 levels deep.
        {95, 99, "assets/templates/t2.json: /children/0/",
         ": objects and templates nested more than 256 levels deep in all"},
    };
    for (const Chain& c : cases) {
        SCOPED_TRACE(std::to_string(c.templates) + " templates of " + std::to_string(c.levels));
        // The chain is declared before the engine, so the engine is destroyed first and the files
        // outlast it. Both end with each pass, which clears the shared path for the next case.
        TemplateChain chain(c.templates, c.levels);
        Engine engine;
        try {
            // The scene itself is one object deep; all the nesting comes from the template files.
            LoadObjectsFromString(engine, R"({"objects": [{"template": "t0"}]})", "inline.json");
            EXPECT_TRUE(c.reason.empty()) << "loaded";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_FALSE(c.reason.empty()) << what;
            // rfind with start 0 can match only at the very beginning, so this is a test for a
            // prefix.
            EXPECT_EQ(what.rfind(c.file, 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace pg
