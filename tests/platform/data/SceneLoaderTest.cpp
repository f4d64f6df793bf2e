// Scene and template files into objects: every object, value and reference
// form, template copies with their references remapped, and the order in
// which a loaded scene wakes.
#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/DataTestTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"

namespace pg {
namespace {

using namespace datatest;

// Loads JSON scenes and templates into a live engine and checks the object tree, field values,
// references, wake order and error texts that come out. Scenes come from fixture files or from
// strings in the tests, while template prototypes are fetched from the engine's TemplateLibrary,
// so an instance can be compared with the prototype it was copied from. References are compared as
// pointers, which tells a copy from its original even where both have the same names and values.
// Component types, asset roots and the wake log are set through calls outside the engine, so they
// are prepared before the first load of a test.
class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scene files name component types as strings, so the types have to be registered before
        // anything is loaded.
        RegisterDataTestTypes();
        // PG_TEST_DIR must be a string literal, because the compiler joins it to the path that
        // follows.
        Assets::SetRoots({PG_TEST_DIR "/platform/data/fixtures"});
        // The log is not a member of the fixture. Entries left by an earlier test would break the
        // exact comparisons made later.
        WakeLog().clear();
    }

    // Finds an object by its path below g. A missing path records a test failure and gives null,
    // so tests that expect an object to be absent call transform.Find directly instead.
    GameObject* Child(GameObject* g, const std::string& path) {
        Transform* t = g->transform.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }

    // Collects the components of type T on g itself. Callers index the result, so the order
    // GetComponents fills it in matters: the first Probe of a template must come out at 0.
    template <class T>
    std::vector<T*> All(GameObject* g) {
        std::vector<T*> out;
        g->GetComponents(out);
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so templates loaded by one test are
    // not counted by the next.
    Engine engine;
};

TEST_F(SceneLoaderTest, BuildsTheFixtureSceneWithEveryValueForm) {
    const auto roots = LoadSceneFile(engine, "Fixture");
    // Fatal on a wrong count, since the indexing below would otherwise read past the end.
    ASSERT_EQ(roots.size(), 3u);
    GameObject* root = roots[0];
    EXPECT_EQ(root->name, "Root");
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->transform.localPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(root->transform.localEulerAngles, glm::vec3(0, 0, 90));
    EXPECT_EQ(root->transform.localScale, glm::vec3(2, 3, 1));
    EXPECT_TRUE(root->activeInHierarchy());

    GameObject* child = Child(root, "Child");
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(child->transform.localScale, glm::vec3(4));
    GameObject* grandchild = Child(root, "Child/Grandchild");
    EXPECT_EQ(grandchild->transform.localPosition, glm::vec3(5, 6, 0));
    EXPECT_FALSE(child->GetComponent<Probe>()->enabled());

    const Probe* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    // Too large for 32 bits: cut down to that size, 5000000000 would come out as 705032704.
    EXPECT_EQ(p->big, 5000000000LL);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    EXPECT_EQ(p->text, "hello");
    EXPECT_EQ(p->offset, glm::vec2(1, 2));
    EXPECT_EQ(p->dir, glm::vec3(0, 1, 0));
    // Channels are bytes divided by 255, so 128 becomes about 0.502 and the alpha of 64 about
    // 0.251. The comparison is exact, so the loader has to do the same float division.
    EXPECT_EQ(p->colour, glm::vec4(1, 128 / 255.0f, 0, 64 / 255.0f));
    EXPECT_EQ(p->mode, Mode::Fast);
    // The parentheses around the vector keep the comma inside its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.5f}));
    ASSERT_EQ(p->waves.size(), 2u);
    EXPECT_EQ(p->waves[0].count, 2);
    EXPECT_FLOAT_EQ(p->waves[0].delay, 0.5f);
    EXPECT_EQ(p->waves[1].delay, 0.0f) << "keys left out keep their defaults";
}

TEST_F(SceneLoaderTest, ResolvesEveryReferenceFormIncludingForwardOnes) {
    const auto roots = LoadSceneFile(engine, "Fixture");
    GameObject *root = roots[0], *canvas = roots[1], *late = roots[2];
    GameObject* title = Child(canvas, "Title");
    GameObject* deep = Child(late, "Deep");
    // The library hands back the prototype it holds, so the pointer checks below also prove that
    // the scene's references led to that same object and not to a second copy.
    GameObject* egg = engine.Get<TemplateLibrary>().Get("egg");
    GameObject* bullet = engine.Get<TemplateLibrary>().Get("bullet");
    const Probe* p = root->GetComponent<Probe>();

    EXPECT_EQ(p->target.Get(), deep);                         // "/Late/Deep", later in the file
    EXPECT_EQ(p->peer.Get(), late->GetComponent<Probe>());    // "/Late:Probe"
    EXPECT_EQ(p->label.Get(), title->GetComponent<Label>());  // no ":Type": first of its type
    EXPECT_EQ(late->GetComponent<Probe>()->label.Get(),
              deep->GetComponent<Label>());  // "./Deep:Label"
    ASSERT_EQ(p->prefabs.size(), 3u);
    EXPECT_EQ(p->prefabs[0].Get(), egg);
    // A null entry keeps its place in the list, which is why the next reference is still found at
    // index 2.
    EXPECT_EQ(p->prefabs[1].Get(), nullptr);
    // A list that holds templates can hold an object of the scene as well.
    EXPECT_EQ(p->prefabs[2].Get(), Child(root, "Child"));
    EXPECT_EQ(p->waves[0].spawn.Get(), bullet);
    EXPECT_EQ(p->waves[1].spawn.Get(), Child(root, "Child/Grandchild"));  // "./Child/Grandchild"

    const Probe* childProbe = Child(root, "Child")->GetComponent<Probe>();
    EXPECT_EQ(childProbe->target.Get(), Child(root, "Child"));  // "."
    EXPECT_EQ(childProbe->peer.Get(), p);

    // The method call reaches the component its ":Type" named, with its argument.
    EXPECT_EQ(p->onClick.target.Get(), title->GetComponent<Counter>());
    p->onClick.Invoke();
    EXPECT_EQ(title->GetComponent<Counter>()->hits, 3);
}

// Records, as it wakes, what it can find of the scene around it.
class Looker : public Behaviour {
  public:
    // Four answers in the order Awake asks its questions, with "-" for a search that found
    // nothing.
    std::vector<std::string> seen;
    void Awake() override {
        seen.push_back(GameObject::Find("Later") ? "later" : "-");
        seen.push_back(GameObject::FindWithTag("Finish") ? "tagged" : "-");
        // First has no Label of its own, so a hit here has to come from Kid, which must be active
        // by then.
        seen.push_back(gameObject()->GetComponentInChildren<Label>() ? "child" : "-");
        // Off is set inactive in the scene, and Find is expected to pass over it, so this entry
        // should be "-".
        seen.push_back(GameObject::Find("Off") ? "off" : "-");
    }
};

TEST_F(SceneLoaderTest, AnObjectWakingFirstFindsThoseListedAfterIt) {
    // Looker is local to this file, so the shared registration in SetUp can't cover it. It has to
    // be registered before the load that names it.
    Types::Register<Looker>("Looker");
    // The last argument is the name a DataError would give as its source; the text itself is what
    // gets loaded.
    const auto roots = LoadObjectsFromString(engine, R"({"objects": [
        {"name": "First", "components": [{"type": "Looker"}],
         "children": [{"name": "Kid", "components": [{"type": "Label"}]}]},
        {"name": "Later", "tag": "Finish"},
        {"name": "Off", "active": false}
    ]})",
                                             "order.json");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->GetComponent<Looker>()->seen,
              (std::vector<std::string>{"later", "tagged", "child", "-"}))
        << "everything that is to be active is, before anything wakes";
}

TEST_F(SceneLoaderTest, WakesAfterTheWholeSceneExistsParentsFirstInFileOrder) {
    LoadSceneFile(engine, "Fixture");
    // Root's target comes later in the file, yet is set when Root wakes; the
    // inactive Child does not wake at all.
    EXPECT_EQ(WakeLog(), (std::vector<std::string>{"Root>Deep", "Late>-"}));
}

TEST_F(SceneLoaderTest, TemplateInstanceTakesOverridesAndAppendsChildren) {
    // Components pair up by type and position. The egg template has two Probes, so the first two
    // entries change those, the third adds a new one, and the Label and Counter entries are
    // matched separately from them.
    const auto roots = LoadObjectsFromString(engine, R"({ "objects": [
        { "template": "egg", "name": "BigEgg", "position": [2, 3], "rotation": 45,
          "components": [ { "type": "Probe", "speed": 9 },
                          { "type": "Probe", "text": "changed" },
                          { "type": "Probe", "text": "third" },
                          { "type": "Label", "text": "added" },
                          { "type": "Counter", "enabled": false } ],
          "children": [ { "name": "Yolk" } ] },
        { "template": "egg" } ] })",
                                             "inline.json");
    ASSERT_EQ(roots.size(), 2u);
    GameObject* big = roots[0];
    EXPECT_EQ(big->name, "BigEgg");
    EXPECT_EQ(big->tag, "Enemy");
    EXPECT_EQ(big->transform.localPosition, glm::vec3(2, 3, 1)) << "[x, y] keeps the template's z";
    // A single number for rotation is the angle about z, in degrees.
    EXPECT_EQ(big->transform.localEulerAngles.z, 45);
    // The scene entry gives no scale, so the template's own value must come through the copy.
    EXPECT_EQ(big->transform.localScale, glm::vec3(0.5f));

    const auto probes = All<Probe>(big);
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_FLOAT_EQ(probes[0]->speed, 9);
    EXPECT_EQ(probes[0]->text, "egg") << "an override changes only the fields it names";
    EXPECT_EQ(probes[0]->count, 1);
    // The second entry names only text, so speed stays at the 6 of the template's second Probe. A
    // value of 9 would mean the first entry had leaked into it.
    EXPECT_FLOAT_EQ(probes[1]->speed, 6);
    EXPECT_EQ(probes[1]->text, "changed");
    EXPECT_EQ(probes[2]->text, "third");
    ASSERT_NE(big->GetComponent<Label>(), nullptr);
    EXPECT_EQ(big->GetComponent<Label>()->text, "added");
    EXPECT_FALSE(big->GetComponent<Counter>()->enabled());
    // The entry for Counter sets only enabled, so hits must still hold what the instance had
    // before the override.
    EXPECT_EQ(big->GetComponent<Counter>()->hits, 2);

    // Children listed in the scene are added to those of the template and come after them: Shell
    // first, then Yolk.
    ASSERT_EQ(big->Children().size(), 2u);
    EXPECT_EQ(big->Children()[0]->name, "Shell");
    EXPECT_EQ(big->Children()[1]->name, "Yolk");

    // The other instance and the prototype are untouched by the overrides.
    EXPECT_EQ(roots[1]->name, "Egg");
    EXPECT_EQ(roots[1]->Children().size(), 1u);
    GameObject* proto = engine.Get<TemplateLibrary>().Get("egg");
    // Still two: the third Probe was added to the instance alone.
    EXPECT_EQ(All<Probe>(proto).size(), 2u);
    EXPECT_FLOAT_EQ(proto->GetComponent<Probe>()->speed, 5);
    EXPECT_TRUE(proto->IsTemplate());
    EXPECT_FALSE(proto->activeInHierarchy());
    EXPECT_EQ(engine.Find("Egg"), roots[1]) << "Find sees the instance, never the prototype";
}

TEST_F(SceneLoaderTest, EachInstancePointsAtItsOwnCopiesAndSharesOutsideTemplates) {
    const auto roots =
        LoadObjectsFromString(engine, R"({ "objects": [ { "template": "gun", "name": "G1" },
                                  { "template": "gun", "name": "G2", "position": [3, 0] } ] })",
                              "inline.json");
    GameObject* bullet = engine.Get<TemplateLibrary>().Get("bullet");
    for (GameObject* gun : roots) {
        const Spawner* s = gun->GetComponent<Spawner>();
        // Each gun is checked against its own Muzzle. A reference copied without remapping would
        // still point at the prototype's Muzzle and fail for both guns.
        EXPECT_EQ(s->muzzle.Get(), Child(gun, "Muzzle")) << gun->name;
        EXPECT_EQ(s->display.Get(), Child(gun, "Muzzle/Readout")->GetComponent<Label>())
            << gun->name;
        EXPECT_EQ(s->prefab.Get(), bullet) << "a reference to another template stays";
    }
    // Remapping has to change the copies and leave the prototype's own references as they were.
    GameObject* proto = engine.Get<TemplateLibrary>().Get("gun");
    EXPECT_EQ(proto->GetComponent<Spawner>()->muzzle.Get(), Child(proto, "Muzzle"));
}

TEST_F(SceneLoaderTest, TemplateMayReferToItself) {
    TemplateLibrary& lib = engine.Get<TemplateLibrary>();
    // The bullet's Spawner refers to the bullet, so the library must be able to find a template
    // that is still being loaded. Starting a new load for that reference would never end.
    GameObject* bullet = lib.Get("bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetComponent<Spawner>()->prefab.Get(), bullet);
    EXPECT_EQ(lib.Get("bullet"), bullet) << "loaded once";
    EXPECT_EQ(lib.LoadedCount(), 1u);
    // No scene was loaded here, so a search by tag must not turn up the prototype.
    EXPECT_EQ(engine.FindWithTag("Bullet"), nullptr);
}

TEST_F(SceneLoaderTest, TemplatesInsideATemplateAreCopiedWithTheirReferences) {
    GameObject* ship = engine.Get<TemplateLibrary>().Get("ship");
    GameObject* gunL = Child(ship, "GunL");
    GameObject* gunR = Child(ship, "GunR");
    ASSERT_TRUE(gunL && gunR);
    // A gun placed inside a template counts as part of that template, not as a scene instance.
    EXPECT_TRUE(gunL->IsTemplate());
    EXPECT_EQ(gunL->transform.localPosition, glm::vec3(-1, 0, 0));
    EXPECT_EQ(gunL->GetComponent<Spawner>()->muzzle.Get(), Child(gunL, "Muzzle"));
    EXPECT_EQ(gunR->GetComponent<Spawner>()->muzzle.Get(), Child(gunR, "Muzzle"));
    // This reference starts at the ship and ends inside the nested gun, so it has to lead to the
    // gun's copy within the ship, not to the gun prototype.
    EXPECT_EQ(ship->GetComponent<Probe>()->target.Get(), Child(gunL, "Muzzle"));

    // A scene copy of the ship points into itself at every level.
    const auto roots =
        LoadObjectsFromString(engine, R"({"objects": [{"template": "ship"}]})", "inline.json");
    GameObject* copy = roots[0];
    // The copy is two levels deep here: the ship's reference must follow into the copied GunL and
    // on to its Muzzle.
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), Child(copy, "GunL/Muzzle"));
    EXPECT_EQ(copy->GetComponent<Probe>()->peer.Get(), copy->GetComponent<Probe>());
    EXPECT_EQ(Child(copy, "GunR")->GetComponent<Spawner>()->muzzle.Get(),
              Child(copy, "GunR/Muzzle"));
    // One entry, from the scene copy. The ship prototype was loaded as well and must not wake.
    EXPECT_EQ(WakeLog(), (std::vector<std::string>{"Ship>Muzzle"}));
}

// A scene adds to a shared template's inner parts: a child of the instance
// that names a path below the instance's root is built there.
TEST_F(SceneLoaderTest, AnInstancesChildMayGoUnderOneOfTheInstancesObjects) {
    // The second instance is renamed Plain so that "/Ship/GunR" can mean only the first one.
    const auto roots = LoadObjectsFromString(engine, R"({ "objects": [
        { "template": "ship",
          "children": [ { "under": "GunL/Muzzle", "name": "Flash",
                          "components": [ { "type": "Probe", "target": "/Ship/GunR" } ] },
                        { "name": "Wing" } ] },
        { "template": "ship", "name": "Plain" } ] })",
                                             "inline.json");
    GameObject* flash = Child(roots[0], "GunL/Muzzle/Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->GetComponent<Probe>()->target.Get(), Child(roots[0], "GunR"));
    EXPECT_EQ(roots[0]->Children().back()->name, "Wing") << "without it, below the root";
    // Uses transform.Find because Child would count the expected null as a failure.
    EXPECT_EQ(roots[1]->transform.Find("GunL/Muzzle/Flash"), nullptr) << "nor in the other one";
    EXPECT_EQ(engine.Get<TemplateLibrary>().Get("ship")->transform.Find("GunL/Muzzle/Flash"),
              nullptr);

    // objects is the JSON array to load, and error is the whole message expected, made up of the
    // source name, the JSON path with indices from zero, and the reason.
    struct Case {
        const char* objects;
        const char* error;
    };
    // Two kinds of refusal: the first two cases give a path that can't be found below the
    // instance, the last two use "under" where the parent is no template instance. "/Ship/GunL" is
    // refused although GunL exists, since the path is taken from the instance's root and not from
    // the scene's.
    for (const Case& c : {
             Case{R"([ { "template": "ship", "children": [ { "under": "GunL/Nope" } ] } ])",
                  "inline.json: /objects/0/children/0/under: no object 'GunL/Nope' below this "
                  "template instance"},
             Case{R"([ { "template": "ship", "children": [ { "under": "/Ship/GunL" } ] } ])",
                  "inline.json: /objects/0/children/0/under: no object '/Ship/GunL' below this "
                  "template instance"},
             Case{R"([ { "name": "Alone", "under": "X" } ])",
                  "inline.json: /objects/0/under: only a child of a template instance is placed "
                  "under one of its objects"},
             Case{R"([ { "name": "Plain", "children": [ { "under": "X" } ] } ])",
                  "inline.json: /objects/0/children/0/under: only a child of a template "
                  "instance is placed under one of its objects"},
         }) {
        SCOPED_TRACE(c.objects);
        try {
            // The first piece is made a std::string because two character pointers can't be added.
            LoadObjectsFromString(engine, std::string(R"({"objects": )") + c.objects + "}",
                                  "inline.json");
            // Reached only if the load did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST_F(SceneLoaderTest, FailedLoadLeavesNothingOfTheSceneAndWakesNothing) {
    // Counted before the load, to be compared once the failed objects have been cleared away.
    const auto before = engine.Objects().size();
    // Everything is built before the last reference fails.
    const char* scene = R"({ "objects": [
        { "name": "A", "components": [ { "type": "Probe", "target": "/B" } ],
          "children": [ { "name": "A1" }, { "template": "gun" } ] },
        { "name": "B", "dontDestroyOnLoad": true,
          "components": [ { "type": "Probe", "target": "/A/Missing" } ] } ] })";
    // A's target "/B" can be resolved, but B's "/A/Missing" can't. By then there are children, a
    // template instance and an object marked dontDestroyOnLoad to undo, and that mark must not
    // save B.
    EXPECT_THROW(LoadObjectsFromString(engine, scene, "inline.json"), DataError);
    EXPECT_TRUE(WakeLog().empty());
    // Destroyed objects stay listed until the frame ends, so they are checked for the mark first
    // and for removal after EndFrame. The gun prototype stays loaded, so it can't be among the
    // objects listed here.
    for (const auto& o : engine.Objects()) EXPECT_TRUE(o->IsDestroyed()) << o->name;
    engine.EndFrame();
    EXPECT_EQ(engine.Objects().size(), before);
    EXPECT_EQ(engine.Find("A"), nullptr);
    // The template it used is good and stays loaded.
    EXPECT_TRUE(engine.Get<TemplateLibrary>().IsLoaded("gun"));
}

TEST_F(SceneLoaderTest, FailedTemplateIsNotKept) {
    TemplateLibrary& lib = engine.Get<TemplateLibrary>();
    EXPECT_THROW(lib.Get("bad_field"), DataError);
    EXPECT_FALSE(lib.IsLoaded("bad_field"));
    // TryGet gives null both for a template that fails to load and for one that does not exist,
    // where Get throws on the broken one.
    EXPECT_EQ(lib.TryGet("bad_field"), nullptr);
    EXPECT_EQ(lib.TryGet("no_such_template"), nullptr);
    EXPECT_EQ(lib.LoadedCount(), 0u);
}

TEST_F(SceneLoaderTest, SceneLoaderReadsTheBuildListAndBuildsScenes) {
    InstallSceneLoader(engine);
    EXPECT_EQ(engine.scenes.buildScenes, (std::vector<std::string>{"Fixture", "Other"}));
    // The first scene is set apart from the list order: Fixture heads the list, yet Other is the
    // one to start with.
    EXPECT_EQ(engine.scenes.firstScene, "Other");

    engine.scenes.LoadNow("Fixture");
    ASSERT_NE(engine.Find("Root"), nullptr);
    // The index is the scene's place in buildScenes, where Fixture is at 0.
    EXPECT_EQ(engine.scenes.Active().buildIndex, 0);
    engine.scenes.LoadNow("Other");
    // LoadNow has already cleared the old scene when it returns; no EndFrame is needed before Find
    // stops seeing Root.
    EXPECT_EQ(engine.Find("Root"), nullptr);
    EXPECT_NE(engine.Find("OtherRoot"), nullptr);
}

TEST_F(SceneLoaderTest, KeptObjectsSurviveTheNextScene) {
    InstallSceneLoader(engine);
    // Music and Level differ only in the flag, so whatever the scene change does differently to
    // them comes from it.
    LoadObjectsFromString(engine, R"({"objects": [{"name": "Music", "dontDestroyOnLoad": true},
                                                  {"name": "Level"}]})",
                          "inline.json");
    engine.scenes.LoadNow("Other");
    EXPECT_NE(engine.Find("Music"), nullptr);
    EXPECT_EQ(engine.Find("Level"), nullptr);
}

}  // namespace
}  // namespace pg
