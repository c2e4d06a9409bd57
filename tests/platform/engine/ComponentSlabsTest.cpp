#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentSlabs.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// ---- the arena on its own ----

class SlabArenaTest : public ::testing::Test {
protected:
    SlabArena arena{72, 8};
    // Fills whole slabs and returns their slots in the order they were handed out.
    std::vector<void*> Fill(std::size_t slabs) {
        std::vector<void*> slots;
        for (std::size_t i = 0; i < slabs * arena.SlotsPerSlab(); ++i) slots.push_back(arena.Allocate());
        return slots;
    }
};

TEST_F(SlabArenaTest, SlotsOfASlabFollowEachOtherInMemory) {
    const auto slots = Fill(2);
    ASSERT_EQ(arena.SlabCount(), 2u);
    EXPECT_EQ(arena.slotBytes(), 80u);  // 72 rounded up to the 16 every allocation is aligned to
    for (std::size_t i = 1; i < arena.SlotsPerSlab(); ++i)
        EXPECT_EQ(Address(slots[i]), Address(slots[i - 1]) + arena.slotBytes()) << "slot " << i;
    for (void* p : slots) EXPECT_EQ(Address(p) % 16, 0u);
    for (void* p : slots) SlabArena::Free(p);
}

TEST_F(SlabArenaTest, FreedSlotsAreReusedLowestFirst) {
    auto slots = Fill(2);
    const std::size_t n = arena.SlotsPerSlab();
    // Within a slab: the later-freed but lower slot comes back first.
    SlabArena::Free(slots[7]);
    SlabArena::Free(slots[2]);
    EXPECT_EQ(arena.Allocate(), slots[2]);
    EXPECT_EQ(arena.Allocate(), slots[7]);
    // Across slabs: the slot of the slab at the lower address, whichever was made first.
    void* a = slots[n + 5];
    void* b = slots[3];
    SlabArena::Free(a);
    SlabArena::Free(b);
    const bool aLower = Address(a) < Address(b);
    EXPECT_EQ(arena.Allocate(), aLower ? a : b);
    EXPECT_EQ(arena.Allocate(), aLower ? b : a);
    EXPECT_EQ(arena.SlabCount(), 2u);
    EXPECT_EQ(arena.LiveCount(), 2 * n);
    for (void* p : slots) SlabArena::Free(p);
    EXPECT_EQ(arena.LiveCount(), 0u);
}

TEST_F(SlabArenaTest, EmptiedSlabsGoBackToTheHeapButOneIsKept) {
    auto slots = Fill(3);
    for (void* p : slots) SlabArena::Free(p);
    EXPECT_EQ(arena.SlabCount(), 1u);
    // Spawning again after everything went uses the kept slab, then grows one slab at a time.
    std::vector<void*> again;
    for (std::size_t i = 0; i < arena.SlotsPerSlab(); ++i) again.push_back(arena.Allocate());
    EXPECT_EQ(arena.SlabCount(), 1u);
    again.push_back(arena.Allocate());
    EXPECT_EQ(arena.SlabCount(), 2u);
    for (void* p : again) SlabArena::Free(p);
}

TEST(SlabArenaAlignment, EverySlotKeepsItsAlignment) {
    for (std::size_t align : {16u, 32u, 64u}) {
        SlabArena arena(40, align);
        std::vector<void*> slots;
        for (std::size_t i = 0; i < arena.SlotsPerSlab() + 1; ++i) slots.push_back(arena.Allocate());
        for (void* p : slots) EXPECT_EQ(Address(p) % align, 0u) << "alignment " << align;
        for (void* p : slots) SlabArena::Free(p);
    }
}

// ---- components in slabs, and the calls the passes make ----

int g_updates = 0;

class Counter : public Component {
public:
    void OnUpdate() override { ++g_updates; }
};
// Inherits its update from Counter: called through Counter's override.
class CounterChild : public Counter {};
// An override the engine cannot reach by name: called through the virtual table.
class HiddenCounter : public Component {
protected:
    void OnUpdate() override { ++g_updates; }
};
// Too large for a slab: comes from the heap, and must go back there.
class Large : public Counter {
public:
    char payload[SlabArena::kMaxSlotBytes] = {};
};
class alignas(64) Aligned : public Counter {};

class ComponentSlabsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_updates = 0;
        TypeRegistry::Get().Component<Counter>("SlabCounter");
    }
    // Updates counted in one frame, after the frame that starts the components.
    int UpdatesInAFrame() {
        engine().Step(0.01f);
        g_updates = 0;
        engine().Step(0.01f);
        return g_updates;
    }
};

TEST_F(ComponentSlabsTest, ComponentsOfATypeSitTogetherWhateverTheirObjects) {
    std::vector<Counter*> made;
    for (int i = 0; i < 8; ++i) {
        Object* o = engine().CreateObject("O");
        o->AddComponent<HiddenCounter>();  // another type between each two
        made.push_back(o->AddComponent<Counter>());
    }
    const std::size_t stride = SlabArena::ForType<Counter>().slotBytes();
    for (std::size_t i = 1; i < made.size(); ++i)
        EXPECT_EQ(Address(made[i]), Address(made[i - 1]) + stride) << "component " << i;
}

TEST_F(ComponentSlabsTest, EveryWayOfMakingAComponentGetsItsUpdates) {
    struct Case {
        const char* name;
        std::function<void(Object&)> add;
    };
    const std::vector<Case> cases = {
        {"typed", [](Object& o) { o.AddComponent<Counter>(); }},
        {"by registered name", [](Object& o) { o.AddComponent("SlabCounter"); }},
        {"inherited override", [](Object& o) { o.AddComponent<CounterChild>(); }},
        {"protected override", [](Object& o) { o.AddComponent<HiddenCounter>(); }},
        {"plain new of a subclass",
         [](Object& o) { o.Attach(std::unique_ptr<Component>(new CounterChild)); }},
        {"too large for a slab", [](Object& o) { o.AddComponent<Large>(); }},
        {"plain new too large", [](Object& o) { o.Attach(std::unique_ptr<Component>(new Large)); }},
        {"over-aligned", [](Object& o) { o.AddComponent<Aligned>(); }},
        {"plain new over-aligned", [](Object& o) { o.Attach(std::unique_ptr<Component>(new Aligned)); }},
    };
    for (const Case& c : cases) {
        Object* o = engine().CreateObject(c.name);
        c.add(*o);
        EXPECT_EQ(UpdatesInAFrame(), 1) << c.name;
        Destroy(o);
        engine().Step(0.01f);
        EXPECT_EQ(UpdatesInAFrame(), 0) << c.name << ": still called after its object went";
    }
}

TEST_F(ComponentSlabsTest, AnOverAlignedComponentIsAligned) {
    for (int i = 0; i < 3; ++i) {
        Object* o = engine().CreateObject("A");
        EXPECT_EQ(Address(o->AddComponent<Aligned>()) % 64, 0u);
        EXPECT_EQ(Address(o->Attach(std::unique_ptr<Component>(new Aligned))) % 64, 0u);
    }
}

}  // namespace
}  // namespace brisal
