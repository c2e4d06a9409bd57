/*
 * Checks that a template tree built a few objects at a time ends up the same as one made by
 * Instantiate in a single call. A StagedInstance is given a template, Build is called until the
 * tree is complete, and Place then hands the live tree over and leaves the builder empty. Until
 * then the tree counts among the engine's objects but runs no hooks and is not found by searches.
 * The tests also cover trees that are dropped unplaced and content that cannot be built.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// Counts the hooks its instances receive, and names a sibling to check references.
class Probe : public Component {
public:
    // Shared by all instances and kept between tests, so SetUp sets both counters back to zero.
    static inline int created = 0;
    static inline int enabled = 0;
    int count = 0;
    ObjectRef target;
    void OnCreate() override { ++created; }
    void OnEnable() override { ++enabled; }
};

class StagedInstanceTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Get()
            .Component<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("target", &Probe::target);
        Probe::created = Probe::enabled = 0;
        // Two levels of children, an inactive one, a reference, and a nested template with an
        // override: what a chunk holds.
        WriteAsset("Gun", R"({"name": "Gun", "components": [{"type": "Probe", "count": 2}],
                              "children": [{"name": "Barrel"}, {"name": "Sight"}]})");
        // Seven objects: Chunk, Left, Gun, Barrel, Sight, Hidden and Right. Three of them carry a
        // Probe: the root, the gun and the inactive Hidden. The target path starts at the root of
        // the instance.
        WriteAsset("Chunk", R"({"name": "Chunk", "tag": "Chunks",
            "components": [{"type": "Probe", "target": "Left/Gun"}],
            "children": [
              {"name": "Left", "position": [-2, 0, 0], "children": [
                 {"template": "Gun", "name": "Gun", "components": [{"type": "Probe", "count": 5}]}]},
              {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]},
              {"name": "Right", "position": [2, 0, 1], "scale": 2, "rotation": [0, 90, 0]}]})");
    }

    std::shared_ptr<const Template> Load(const std::string& path) {
        return engine().resources().LoadTemplate(path);
    }
};

TEST_F(StagedInstanceTest, BuiltInSlicesItIsTheTreeInstantiateMakes) {
    const Vec3 at(3, 0, 40);
    const Quat turn = EulerToQuat({0, 30, 0});
    Object* parent = engine().CreateObject("Segment");
    // The reference tree, given the same place and parent as the staged ones so that world
    // positions can be compared too.
    Object* fresh = Instantiate("Chunk", at, turn, &parent->transform());
    ASSERT_NE(fresh, nullptr);

    for (int slice : {1, 3, 1000}) {
        SCOPED_TRACE(slice);
        StagedInstance staged(Load("Chunk"));
        int slices = 0;
        // The limit of 100 ends the loop if a builder never completes.
        while (!staged.complete() && slices < 100) {
            EXPECT_LE(staged.Build(slice), slice);
            ++slices;
        }
        // Rounded up: 7 slices of one object, 3 slices of up to three, 1 slice of up to a
        // thousand.
        EXPECT_EQ(slices, (7 + slice - 1) / slice);  // seven objects
        Object* placed = staged.Place(at, turn, &parent->transform());
        ASSERT_NE(placed, nullptr);
        EXPECT_TRUE(staged.empty());
        EXPECT_EQ(DescribeObjectTree(*placed), DescribeObjectTree(*fresh));
        EXPECT_EQ(placed->sourceTemplate(), fresh->sourceTemplate());
        Transform* gun = placed->transform().Find("Left/Gun");
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->object().sourceTemplate(),
                  fresh->transform().Find("Left/Gun")->object().sourceTemplate());
        // The reference must lead to the gun of this very tree, not to the one in fresh or in an
        // earlier slice size's tree.
        EXPECT_EQ(placed->GetComponent<Probe>()->target.Get(), &gun->object());
        EXPECT_EQ(placed->transform().position(), fresh->transform().position());
    }
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(StagedInstanceTest, NothingRunsOrIsFoundUntilPlacedThenItComesAliveAtOnce) {
    StagedInstance staged(Load("Chunk"));
    staged.Build(1000);
    ASSERT_TRUE(staged.complete());
    Frames(2);
    EXPECT_EQ(Probe::created, 0);
    EXPECT_EQ(FindWithTag("Chunks"), nullptr);
    // Passing true includes inactive objects, as the count of 3 below shows, so the staged Probes
    // are hidden from the search itself and not merely inactive.
    EXPECT_TRUE(engine().FindObjectsOfType<Probe>(true).empty());

    Object* placed = staged.Place(Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Probe::created, 2);  // the root's and the gun's; the hidden one waits for its activation
    EXPECT_EQ(Probe::enabled, 2);
    EXPECT_EQ(FindWithTag("Chunks"), placed);
    EXPECT_EQ(engine().FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_TRUE(placed->activeInHierarchy());
    EXPECT_FALSE(placed->transform().Find("Hidden")->object().activeSelf());
}

TEST_F(StagedInstanceTest, AnUnplacedTreeGoesWithItsBuilder) {
    const int before = engine().ObjectCount();
    {
        StagedInstance whole(Load("Chunk"));
        whole.Build(1000);
        StagedInstance half(Load("Chunk"));
        half.Build(3);
        // The builder stopped after three objects holds just those three; the whole one holds all
        // seven.
        EXPECT_EQ(engine().ObjectCount(), before + 7 + 3);
        // Moving passes the unfinished tree on and leaves the source empty, so only one builder
        // has it to discard.
        StagedInstance moved = std::move(half);
        EXPECT_TRUE(half.empty());
        moved.Discard();
        EXPECT_TRUE(moved.empty());
        // After Discard there is nothing left to build from, so no object is made.
        EXPECT_EQ(moved.Build(10), 0);
    }
    Frames(1);
    // The whole tree went when its builder left the scope, the partial one through Discard. No
    // Probe was ever created on the way.
    EXPECT_EQ(engine().ObjectCount(), before);
    EXPECT_EQ(Probe::created, 0);
}

TEST_F(StagedInstanceTest, BrokenContentFailsOrLeavesPartsOutAsInstantiateDoes) {
    WriteAsset("Loop", R"({"name": "Loop", "children": [{"name": "Kid"}, {"template": "Loop"}]})");
    {
        // The cache refuses such a file; a template made in code may still hold one.
        StagedInstance staged(
            std::make_shared<const Template>(Template{"Odd", nlohmann::json::array({1, 2})}));
        // The root of this template is an array, not an object, so building fails instead of
        // completing, and Place has nothing to give.
        staged.Build(10);
        EXPECT_TRUE(staged.failed());
        EXPECT_FALSE(staged.complete());
        EXPECT_EQ(staged.Place(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    }
    // A template inside itself is left out with an error, the rest is built.
    StagedInstance loop(Load("Loop"));
    loop.Build(10);
    ASSERT_TRUE(loop.complete());
    Object* placed = loop.Place(Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(placed, nullptr);
    // Only Kid is there: the nested Loop was left out, which still counts as a complete tree.
    EXPECT_EQ(placed->transform().childCount(), 1);
    EXPECT_FALSE(log_.Errors().empty());
    // Nor may a complete tree be placed inside an instance of its own template.
    StagedInstance inner(Load("Loop"));
    inner.Build(10);
    // Built by itself this tree is fine, but under placed it would put Loop inside Loop, so Place
    // refuses the parent.
    EXPECT_EQ(inner.Place(Vec3(0), Quat(1, 0, 0, 0), &placed->transform()), nullptr);
}

}  // namespace
}  // namespace brisal
