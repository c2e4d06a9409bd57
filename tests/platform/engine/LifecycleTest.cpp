/*
 * Checks the order in which the engine calls component hooks, and how enabling, activating,
 * destroying and look-ups behave around it. The components here append to one global list,
 * g_calls, which the tests compare with the calls they expect. A test usually steps once to get
 * the starting calls out of the way, clears the list, then acts and steps again. Enable and
 * disable hooks run inside the call that causes them, while starts, updates and the removal after
 * Destroy wait for Step, so moving a clear or a Step changes what is recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// Shared by all components of a test, so the list shows the order between objects too. SetUp
// empties it, or calls left from one test would show up in the next.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string label = "r";
    void OnCreate() override { g_calls.push_back(label + ".create"); }
    void OnEnable() override { g_calls.push_back(label + ".enable"); }
    void OnStart() override { g_calls.push_back(label + ".start"); }
    void OnUpdate() override { g_calls.push_back(label + ".update"); }
    void OnFixedUpdate() override { g_calls.push_back(label + ".fixed"); }
    void OnLateUpdate() override { g_calls.push_back(label + ".late"); }
    void OnDisable() override { g_calls.push_back(label + ".disable"); }
    void OnDestroy() override { g_calls.push_back(label + ".destroy"); }
};

class LifecycleTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        // Lets a content file make a Recorder by name and set its label. The label is in place
        // before OnCreate runs, which is why the template test sees "p.create" and not "r.create".
        TypeRegistry::Get().Component<Recorder>("Recorder").Field("label", &Recorder::label);
    }
    Recorder* AddRecorder(Object* o, const std::string& label) {
        auto* r = o->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameOrderIsCreateEnableStartFixedUpdateLate) {
    Object* o = engine().CreateObject("A");
    // Added at run time to an active object: created and enabled at once (label set afterwards,
    // so those two calls carry the default label).
    AddRecorder(o, "a");
    // At 0.02 seconds the step is long enough for one fixed update; the tests that step 0.01 once
    // after a clear expect none.
    engine().Step(0.02f);
    EXPECT_EQ(g_calls, (Calls{"r.create", "r.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, InactiveTemplateDefersCreateUntilFirstActivation) {
    WriteAsset("T", R"({"name": "T", "active": false,
        "components": [{"type": "Recorder", "label": "p"}],
        "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]})");
    Object* o = Instantiate("T");
    ASSERT_NE(o, nullptr);
    engine().Step(0.01f);
    EXPECT_TRUE(g_calls.empty());
    // The child is not marked inactive itself but slept with its parent. Activation runs the hooks
    // before any Step, parent first, and each component gets both create and enable before the
    // next one's turn.
    o->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"p.create", "p.enable", "c.create", "c.enable"}));
    g_calls.clear();
    engine().Step(0.02f);
    // Each pass goes through all components before the next pass begins, so both starts come
    // before the first fixed update.
    EXPECT_EQ(g_calls, (Calls{"p.start", "c.start", "p.fixed", "c.fixed", "p.update", "c.update", "p.late",
                              "c.late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefsThenAnswerGone) {
    Object* parent = engine().CreateObject("P");
    Object* child = engine().CreateObject("C", &parent->transform());
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    Ref<Object> parentRef(parent), childRef(child);
    engine().Step(0.01f);
    g_calls.clear();

    // Destroy takes effect in two stages: look-ups by name miss the object at once, while a Ref
    // holds until the next Step removes it. The child goes too, though only the parent was named.
    Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the end of the frame
    EXPECT_EQ(FindObject("P"), nullptr);
    engine().Step(0.01f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Children go before their parent; nothing updates once destroy was asked.
    EXPECT_EQ(g_calls, (Calls{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsSeconds) {
    Object* o = engine().CreateObject("A");
    Ref<Object> ref(o);
    Destroy(o, 0.5f);
    Frames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // Six more frames make 0.52 seconds, just past the 0.5 asked for.
    Frames(6, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeactivateAndReactivate) {
    Object* o = engine().CreateObject("A");
    Recorder* r = AddRecorder(o, "a");
    engine().Step(0.01f);
    g_calls.clear();
    o->SetActive(false);
    engine().Step(0.01f);
    o->SetActive(true);
    engine().Step(0.01f);
    // There is no second "a.start": a component starts once, and waking its object only enables it
    // again. The frame spent inactive adds nothing between disable and enable.
    EXPECT_EQ(g_calls, (Calls{"a.disable", "a.enable", "a.update", "a.late"}));
    g_calls.clear();
    r->SetEnabled(false);
    r->SetEnabled(true);
    EXPECT_EQ(g_calls, (Calls{"a.disable", "a.enable"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeStartStartsWhenEnabled) {
    Object* o = engine().CreateObject("A");
    Recorder* r = AddRecorder(o, "a");
    // Create and enable have already run here, so only the start is still owed. The first Step
    // must not deliver it to a disabled component.
    r->SetEnabled(false);
    engine().Step(0.01f);
    g_calls.clear();
    r->SetEnabled(true);
    engine().Step(0.02f);
    EXPECT_EQ(g_calls, (Calls{"a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, ToggledBeforeItsFirstFrameAComponentIsQueuedAndStartedOnce) {
    Object* o = engine().CreateObject("A");
    Recorder* r = AddRecorder(o, "a");
    // The count with the component already waiting for its start. Each round below enables it
    // twice, so queueing without a check would add up to 200 entries.
    const size_t queued = engine().PendingStartCount();
    for (int i = 0; i < 100; ++i) {  // what a pool does between frames
        o->SetActive(false);
        o->SetActive(true);
        r->SetEnabled(false);
        r->SetEnabled(true);
    }
    EXPECT_EQ(engine().PendingStartCount(), queued);
    g_calls.clear();
    engine().Step(0.01f);
    // A second frame, so that a start delivered twice over two frames would be counted as well.
    engine().Step(0.01f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.start"), 1);
    // Disabled while queued: the pass passes it over, and enabling it queues it again.
    Recorder* late = AddRecorder(o, "b");
    late->SetEnabled(false);
    engine().Step(0.01f);
    late->SetEnabled(true);
    // The first component has started by now, so the one entry is "b".
    EXPECT_EQ(engine().PendingStartCount(), 1u);
    g_calls.clear();
    engine().Step(0.01f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.start"), 1);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    Object* o = engine().CreateObject("A");
    Recorder* r = AddRecorder(o, "a");
    Ref<Recorder> ref(r);
    engine().Step(0.01f);
    g_calls.clear();
    Destroy(r);
    engine().Step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_calls, (Calls{"a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, LookupsSkipInactiveUnlessAsked) {
    Object* root = engine().CreateObject("Root");
    Object* child = engine().CreateObject("Child", &root->transform());
    child->SetTag("Enemy");
    AddRecorder(child, "c");
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    // Passing true includes inactive objects; the same search without it found nothing.
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(engine().FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(FindObject("Root/Child"), nullptr);
    child->SetActive(true);
    EXPECT_EQ(engine().FindWithTag("Enemy"), child);
    EXPECT_EQ(FindObject("Root/Child"), child);
    EXPECT_EQ(engine().FindAllWithTag("Enemy").size(), 1u);
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
    // The search upwards begins at the object itself: the root has no Recorder, so the child's own
    // is the answer.
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), child->GetComponent<Recorder>());
}

// ---- the per-step passes: what one hook does to the components after it in the same pass ----

// Updates log themselves and, on their first update, do one thing to another component.
class Actor : public Component {
public:
    std::string label;
    std::function<void()> act;
    void OnUpdate() override {
        g_calls.push_back(label + ".update");
        // The action is moved out of the member before it runs, so it happens on the first update
        // only and later frames just log.
        if (act) std::exchange(act, nullptr)();
    }
};

// Only a late hook: it must not be called for OnUpdate, and must still get its late call.
class LateOnly : public Component {
public:
    void OnLateUpdate() override { g_calls.push_back("late-only.late"); }
};

// One change made in the middle of an update pass, with the updates expected in that frame and in
// the one after.
struct PassCase {
    const char* name;
    // What a's first update does to b (on another object, added after a) and what b's object is.
    std::function<void(Component& b, Object& bObject)> act;
    Calls firstFrame;  // updates of the frame in which a acts
    // Differs from firstFrame only when a component is added: the new one misses the frame it was
    // made in and updates after b in the next.
    Calls nextFrame;
};

class DispatchPassTest : public LifecycleTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(DispatchPassTest, LaterComponentsSeeTheChangeAtOnce) {
    const PassCase& c = GetParam();
    Object* oa = engine().CreateObject("A");
    Object* ob = engine().CreateObject("B");
    auto* a = oa->AddComponent<Actor>();
    a->label = "a";
    auto* b = ob->AddComponent<Actor>();
    b->label = "b";
    engine().Step(0.01f);  // both started
    g_calls.clear();
    // Set after the starting frame, so that a acts in the frame being checked. It runs within the
    // next Step, while the references it captures are still valid; even a destroyed b stays until
    // that frame ends.
    a->act = [&] { c.act(*b, *ob); };
    engine().Step(0.01f);
    EXPECT_EQ(g_calls, c.firstFrame);
    g_calls.clear();
    engine().Step(0.01f);
    EXPECT_EQ(g_calls, c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DispatchPassTest,
    ::testing::Values(
        PassCase{"disable", [](Component& b, Object&) { b.SetEnabled(false); }, {"a.update"}, {"a.update"}},
        PassCase{"deactivate", [](Component&, Object& o) { o.SetActive(false); }, {"a.update"}, {"a.update"}},
        PassCase{"destroy", [](Component& b, Object&) { Destroy(&b); }, {"a.update"}, {"a.update"}},
        PassCase{"destroy object", [](Component&, Object& o) { Destroy(&o); }, {"a.update"}, {"a.update"}},
        PassCase{"disable and enable again",
                 [](Component& b, Object&) {
                     // Off and on again within a's update, before b's turn: b must be called
                     // exactly once, neither dropped nor listed twice.
                     b.SetEnabled(false);
                     b.SetEnabled(true);
                 },
                 {"a.update", "b.update"},
                 {"a.update", "b.update"}},
        PassCase{"add a component",
                 [](Component&, Object& o) { o.AddComponent<Actor>()->label = "new"; },
                 {"a.update", "b.update"},
                 {"a.update", "b.update", "new.update"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "destroy object" becomes
        // "destroy_object".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(LifecycleTest, ReenabledAndReactivatedComponentsUpdateAgainInTheirOrder) {
    Object* o1 = engine().CreateObject("One");
    Object* o2 = engine().CreateObject("Two");
    Object* o3 = engine().CreateObject("Three");
    auto* first = o1->AddComponent<Actor>();
    first->label = "1";
    auto* second = o2->AddComponent<Actor>();
    second->label = "2";
    o3->AddComponent<Actor>()->label = "3";
    engine().Step(0.01f);
    // Two ways to silence an update: the component itself is disabled, or its object is made
    // inactive.
    second->SetEnabled(false);
    o1->SetActive(false);
    engine().Step(0.01f);
    g_calls.clear();
    engine().Step(0.01f);
    EXPECT_EQ(g_calls, (Calls{"3.update"}));
    // Destroying another component in between compacts the lists; the order stays as added.
    Object* o4 = engine().CreateObject("Four");
    o4->AddComponent<Actor>()->label = "4";
    engine().Step(0.01f);
    Destroy(o4);
    engine().Step(0.01f);
    // Woken in the reverse of the order they were added, so the expected 1, 2, 3 can't come from
    // the order of waking.
    second->SetEnabled(true);
    o1->SetActive(true);
    g_calls.clear();
    engine().Step(0.01f);
    EXPECT_EQ(g_calls, (Calls{"1.update", "2.update", "3.update"}));
}

TEST_F(LifecycleTest, AComponentWithoutAnUpdateStillGetsItsOtherHooks) {
    Object* o = engine().CreateObject("A");
    // Added before the Actor, yet its call comes after the Actor's update, because the late pass
    // follows the whole update pass.
    o->AddComponent<LateOnly>();
    o->AddComponent<Actor>()->label = "a";
    engine().Step(0.01f);
    g_calls.clear();
    engine().Step(0.01f);
    engine().Step(0.01f);
    EXPECT_EQ(g_calls, (Calls{"a.update", "late-only.late", "a.update", "late-only.late"}));
}

// Look-ups by type keep their list between searches; each search must still see components that
// came, miss ones that went or sleep, and find subclasses.
TEST_F(LifecycleTest, LookUpsByTypeFollowComponentsComingAndGoing) {
    // Never registered by name: adding it by type is enough for a search for Recorder to find it.
    class Special : public Recorder {};
    const auto labels = [this](bool includeInactive) {
        std::vector<std::string> out;
        engine_->ForEachObjectOfType<Recorder>([&](Recorder& r) { out.push_back(r.label); }, includeInactive);
        return out;
    };
    Object* a = engine_->CreateObject("A");
    AddRecorder(a, "a");
    EXPECT_EQ(labels(false), (std::vector<std::string>{"a"}));
    Object* b = engine_->CreateObject("B");
    b->AddComponent<Special>()->label = "b";
    EXPECT_EQ(labels(false), (std::vector<std::string>{"a", "b"})) << "a new one, a subclass";
    a->SetActive(false);
    EXPECT_EQ(labels(false), (std::vector<std::string>{"b"}));
    EXPECT_EQ(labels(true), (std::vector<std::string>{"a", "b"}));
    engine_->Destroy(b);
    // Destroy only marks the object, so a frame has to end before the search that includes
    // inactive ones can be expected to miss it.
    engine_->Step(1.f / 60.f);
    EXPECT_EQ(labels(true), (std::vector<std::string>{"a"}));
    EXPECT_EQ(engine_->FindObjectsOfType<Recorder>(true).size(), 1u);
    EXPECT_EQ(engine_->FindObjectOfType<Recorder>(), nullptr) << "the one left is inactive";
}

}  // namespace
}  // namespace brisal
