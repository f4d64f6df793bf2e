// Controller files: what a bad one says, and the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "AnimTestSupport.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"

namespace pg::test {
namespace {

// Returns the message of a failed parse. The path is used for the text alone and no file is read.
// Another exception type is not caught and fails the test, and the fallback string cannot match an
// expected message, since those begin with the path.
std::string ParseError(const std::string& json) {
    try {
        AnimatorController::Parse(json, "assets/anim/bad.json");
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

// Messages are compared in full, because whoever edits a controller by hand has nothing else to
// find the mistake with. They give the file, then the place as a slash-separated path with indexes
// from 0, then what was expected.
TEST(ControllerData, ABadFileNamesThePlaceAndWhatWasExpected) {
    // Two valid states for the cases whose mistake is elsewhere, so that the parser does not stop
    // at the states first.
    const std::string states = R"("states": [{"name": "A"}, {"name": "B"}])";
    struct Case {
        std::string json;
        std::string message;
    };
    const Case cases[] = {
        {"{\n  \"states\": [\n",
         "line 3, column 1: syntax error while parsing value - unexpected end of input; expected "
         "'[', '{', or a literal"},
        {"[]", "expected an object"},
        {"{}", "missing key 'states'"},
        {R"({"states": [], "extra": 1})",
         "/extra: unknown key 'extra' (expected parameters, states, defaultState or transitions)"},
        {R"({"states": []})", "/states: expected at least one state"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "/states/1/name: a second state named \"A\""},
        {"{" + states + R"(, "defaultState": "C"})", "/defaultState: no state named \"C\""},
        {R"({"parameters": [{"name": "p", "type": "float"}], )" + states + "}",
         "/parameters/0/type: expected one of trigger, bool"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], )" + states +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "t", "value": true}]}]})",
         "/transitions/0/conditions/0/bool: \"t\" is a trigger"},
        {"{" + states + R"(, "transitions": [{"from": "A", "to": "any"}]})",
         "/transitions/0/to: no state named \"any\""},
        {"{" + states +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"trigger": "x"}]}]})",
         "/transitions/0/conditions/0/trigger: no parameter named \"x\""},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "colour", "keys": []}]}}]})",
         "/states/0/clip/tracks/0/property: expected one of position, rotation, scale, color, "
         "alpha, sprite, active"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [{"time": 1, "value": [0, 0]}, {"time": 0.5, "value": [1, 1]}]}]}}]})",
         "/states/0/clip/tracks/0/keys/1/time: expected keys in time order"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 1, 1]}]}]}}]})",
         "/states/0/clip/tracks/0/keys/1/value: expected 2 components like the first key"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "color", "keys": [{"time": 0, "value": 1}]}]}}]})",
         "/states/0/clip/tracks/0/keys/0/value: expected an array of 3 to 4 numbers"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1], "easing": "bounce"}]}]}}]})",
         "/states/0/clip/tracks/0/keys/0/easing: expected one of linear, step, easeIn, easeOut, "
         "easeInOut"},
        {R"({"states": [{"name": "A", "clip": {"length": 0.5, "events": [{"time": 1, "method": "M"}]}}]})",
         "/states/0/clip/length: expected at least the time of the last key or event"},
        {R"({"states": [{"name": "A", "speed": -1}]})", "/states/0/speed: expected a number >= 0"},
        {R"({"states": [{"name": "A", "speed": 1e39}]})", "/states/0/speed: number out of range"},
        {R"({"states": [{"name": "A", "loop": true, "loop": false}]})",
         "/states/0/loop: key 'loop' is given twice"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 0, "method": "M", "arg": 3e9}]}}]})",
         "/states/0/clip/events/0/arg: number out of range"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 0, "method": "M", "arg": [1]}]}}]})",
         "/states/0/clip/events/0/arg: expected a number or a string"},
        {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "scale", "keys": [{"time": 0, "value": "big"}]}]}}]})",
         "/states/0/clip/tracks/0/keys/0/value: expected a number or an array of 2 to 3 numbers"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.json), "assets/anim/bad.json: " + c.message) << c.json;
}

// A faulty asset must not stop the game: the animator stays without a controller, and calls on it
// do nothing.
TEST_F(AnimFixture, AMissingOrBadControllerIsLoggedOnceAndLeavesTheAnimatorIdle) {
    WriteController("broken", R"({"states": [{"name": "A", "loop": "yes"}]})");
    CaptureLog(true);
    // Lines captured earlier would upset the count below.
    ClearCapturedLog();
    GameObject* g = Object();
    Animator* a = Animate(g, "broken");
    // A second animator on the same bad file, so the failed load must be remembered for the error
    // to appear once.
    Animator* b = Animate(Object(), "broken");
    Animator* missing = Animate(Object(), "nothing_here");
    for (Animator* x : {a, b, missing}) {
        x->SetTrigger("hit");
        x->Advance(1);
        EXPECT_EQ(x->Controller(), nullptr);
        EXPECT_EQ(x->GetCurrentStateName(), "");
    }
    // Runs the engine's own update as well, which must cope with animators that have no controller
    // and must not log the failure again.
    StepFrame(engine);
    std::vector<std::string> errors;
    for (const std::string& line : CapturedLog())
        if (line.find("animator controller") != std::string::npos) errors.push_back(line);
    // Capture is switched off before the assertion, which returns from the test on failure and
    // would otherwise leave it on for later tests.
    CaptureLog(false);
    // Three animators but two names, hence two errors. The size is asserted before indexing, and
    // the order follows the order in which the animators were made.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("assets/anim/broken.json: /states/0/loop: expected true or false"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("assets/anim/nothing_here.json: no such file"), std::string::npos)
        << errors[1];
}

// Uses the shipped assets as the sole root, so a scratch file cannot stand in for a real one. New
// controllers in the folder are picked up without a change here.
TEST(ControllerData, ShippedControllersLoad) {
    Engine engine;
    Assets::SetRoots({PG_ASSETS_DIR});
    auto& controllers = engine.Get<AnimatorControllers>();
    int n = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PG_ASSETS_DIR) + "/anim")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        // Load takes the bare name, as an animator's controller field does, so the folder and
        // extension are stripped.
        EXPECT_NO_THROW(controllers.Load(entry.path().stem().string()));
        ++n;
    }
    // Guards against a pass with nothing checked, for example when the folder holds no JSON files.
    EXPECT_GE(n, 2);
}

}  // namespace
}  // namespace pg::test
