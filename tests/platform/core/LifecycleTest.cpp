/*
 * Checks which handlers a behaviour gets, and in what order, as its object is created, switched
 * off and on, and destroyed, along with component lookups and transform maths. The handler tests
 * act on a small tree, run frames with StepFrame and compare what Take returns with an expected
 * log. Recorders write to one static log that outlives each test, so it is cleared before the part
 * being checked. Frame lengths matter: physics steps are 0.02 s, so a single default frame of 1/60
 * s is too short for a FixedUpdate.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace pg::test {
namespace {

// Copies the log before emptying it, since CallLog returns a reference; each check then covers
// just the calls made since the last one.
std::vector<std::string> Take() {
    auto out = CallLog();
    CallLog().clear();
    return out;
}

using Log = std::vector<std::string>;

TEST(Lifecycle, HandlerOrderOverAnObjectsLife) {
    CallLog().clear();
    Engine e;
    GameObject* g = e.CreateObject("A");
    auto* r = g->AddComponent<Recorder>();
    r->label = "a";  // the creator's write follows Awake and OnEnable
    EXPECT_EQ(Take(), (Log{"r:Awake", "r:OnEnable"}));

    // A 0.02 s frame holds exactly one physics step, hence one FixedUpdate per frame in the logs
    // below.
    StepFrame(e, 0.02);
    EXPECT_EQ(Take(), (Log{"a:Start", "a:FixedUpdate", "a:Update"}));

    g->SetActive(false);
    EXPECT_EQ(Take(), (Log{"a:OnDisable"}));
    StepFrame(e, 0.02);
    EXPECT_EQ(Take(), Log{});
    g->SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:OnEnable"}));  // no second Awake or Start
    StepFrame(e, 0.02);
    EXPECT_EQ(Take(), (Log{"a:FixedUpdate", "a:Update"}));

    // Destroy works in two parts: OnDisable and leaving play happen inside the call, while
    // OnDestroy and the freeing wait for the end of the next frame.
    e.Destroy(g);
    EXPECT_EQ(Take(), (Log{"a:OnDisable"}));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    // The object still exists at this point, so a handle can be made from it and watched as it
    // empties.
    Ref<GameObject> handle = g;
    StepFrame(e, 0.02);
    EXPECT_EQ(Take(), (Log{"a:OnDestroy"}));
    EXPECT_FALSE(handle);  // a handle to a freed object reads as empty
}

// Spawns a child recorder from its own Update, once.
class Spawner : public Behaviour {
  public:
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        // This runs in the middle of a frame's Update calls. The child wakes inside AddComponent,
        // still under the default label, but gets no Start or Update until the following frame.
        GameObject* child = Engine::Current().CreateObject("child");
        child->AddComponent<Recorder>()->label = "new";
    }
};

TEST(Lifecycle, ObjectCreatedDuringAFrameStartsOnTheNext) {
    CallLog().clear();
    Engine e;
    e.CreateObject("spawner")->AddComponent<Spawner>();
    StepFrame(e, 0.02);  // Spawner starts and spawns in its Update
    EXPECT_EQ(Take(), (Log{"r:Awake", "r:OnEnable"}));
    StepFrame(e, 0.02);
    EXPECT_EQ(Take(), (Log{"new:Start", "new:FixedUpdate", "new:Update"}));
}

TEST(Lifecycle, DeactivatingAnAncestorDisablesTheWholeTree) {
    CallLog().clear();
    Engine e;
    GameObject* root = e.CreateObject("root");
    GameObject* mid = e.CreateObject("mid", &root->transform);
    GameObject* leaf = e.CreateObject("leaf", &mid->transform);
    mid->AddComponent<Recorder>()->label = "mid";
    leaf->AddComponent<Recorder>()->label = "leaf";
    // Switched off before its first frame, the leaf is awake but still owed its Start, which is
    // why leaf:Start turns up only in the last log.
    leaf->SetActive(false);
    StepFrame(e);
    Take();

    root->SetActive(false);
    EXPECT_EQ(Take(), (Log{"mid:OnDisable"}));  // the leaf was already off
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_TRUE(mid->activeSelf());
    leaf->SetActive(true);  // still under an inactive ancestor
    EXPECT_EQ(Take(), Log{});
    EXPECT_FALSE(leaf->activeInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(Take(), (Log{"mid:OnEnable", "leaf:OnEnable"}));  // awake since it was added
    StepFrame(e, 0.01);  // with the first frame's remainder, one physics step is due
    EXPECT_EQ(Take(), (Log{"leaf:Start", "mid:FixedUpdate", "leaf:FixedUpdate", "mid:Update",
                           "leaf:Update"}));
}

TEST(Lifecycle, DisabledBehaviourIsAwakeButNotStartedUntilEnabled) {
    CallLog().clear();
    Engine e;
    // Built out of play so that the behaviour can be disabled before it wakes; on an object in
    // play, AddComponent would have run OnEnable at once.
    GameObject* g = e.CreateDormant("g", nullptr, false);
    auto* r = g->AddComponent<Recorder>();
    r->SetEnabled(false);
    e.Activate(g);
    EXPECT_EQ(Take(), (Log{"r:Awake"}));
    StepFrame(e);
    EXPECT_EQ(Take(), Log{});
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"r:OnEnable"}));
    // The two default frames add up to about 0.033 s, so the first physics step falls due here,
    // after Start.
    StepFrame(e);
    EXPECT_EQ(Take(), (Log{"r:Start", "r:FixedUpdate", "r:Update"}));
}

TEST(Lifecycle, FindSeesActiveObjectsOnly) {
    Engine e;
    GameObject* a = e.CreateObject("Ship");
    a->tag = "Player";
    EXPECT_EQ(GameObject::Find("Ship"), a);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Ship"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST(Lifecycle, ComponentLookups) {
    Engine e;
    GameObject* root = e.CreateObject("root");
    GameObject* child = e.CreateObject("child", &root->transform);
    auto* inChild = child->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inChild);
    // The search upwards begins with the object itself, and so does the one through children,
    // which finds the root's own recorder first once it has one.
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), inChild);
    auto* inRoot = root->AddComponent<Recorder>();
    EXPECT_EQ(child->GetComponentInParent<Spawner>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inRoot);
    // Takes the child's recorder out of the collected list, leaving the root's alone. The lookup
    // by name through the transform still finds the child.
    child->SetActive(false);
    std::vector<Recorder*> found;
    root->GetComponentsInChildren(found);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(root->transform.Find("child"), &child->transform);
}

TEST(Lifecycle, TransformHierarchyMapsPoints) {
    Engine e;
    GameObject* parent = e.CreateObject("p");
    parent->transform.localPosition = {1, 2, 0};
    parent->transform.localEulerAngles.z = 90;
    parent->transform.localScale = {2, 2, 1};
    GameObject* child = e.CreateObject("c", &parent->transform);
    child->transform.localPosition = {1, 0, 0};
    // Scale, then rotation, then offset: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2),
    // and moves by (1, 2) to (1, 4).
    const glm::vec3 p = child->transform.position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    // Goes through the parent's inverse: the local position becomes (-1, 0.5), which maps back to
    // the world origin.
    child->transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform.position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform.position().y, 0, 1e-5);
    // Reparenting keeps the world position.
    child->transform.SetParent(nullptr);
    EXPECT_NEAR(child->transform.localPosition.x, 0, 1e-5);
    EXPECT_FLOAT_EQ(child->transform.rotationZ(), 90);
}

TEST(Lifecycle, DestroyedInOnDestroyIsFreedInTheSamePass) {
    Engine e;
    struct Chain : Behaviour {
        Ref<GameObject> other;
        // Called while the end-of-frame pass is under way, so that pass must also take in objects
        // destroyed during it, or b would live on into another frame.
        void OnDestroy() override { Engine::Current().Destroy(other.Get()); }
    };
    GameObject* a = e.CreateObject("a");
    GameObject* b = e.CreateObject("b");
    b->AddComponent<Recorder>();
    a->AddComponent<Chain>()->other = b;
    Ref<GameObject> hb = b;
    e.Destroy(a);
    CallLog().clear();
    StepFrame(e);
    EXPECT_FALSE(hb);
    // b still plays this frame; a's OnDestroy takes it in the same end-of-frame pass.
    EXPECT_EQ(Take(), (Log{"r:Start", "r:Update", "r:OnDisable", "r:OnDestroy"}));
}

}  // namespace
}  // namespace pg::test
