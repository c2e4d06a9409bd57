// The layer collision matrix: reading it from data, which layers' colliders meet in the world,
// triggers meeting triggers only when one asks, and trigger overlaps tested on the true shapes.

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/engine/ReadContext.h"

namespace brisal::testing {
namespace {

using Lines = std::vector<std::string>;

int L(const char* name) {
    return Layers::NameToLayer(name);
}

// ---- reading the data --------------------------------------------------------------------------

TEST(LayerMatrixRead, EitherSideListingAPairMakesItMeetBothWays) {
    LogCapture log;
    ReadContext ctx("GameData/CollisionLayers.json");
    const auto layers = ReadCollisionLayers(nlohmann::json::parse(R"({
        "layers": ["Default", "Player", "Pickup", "Chunk"],
        "meets": {"Player": ["Default", "Pickup"], "Chunk": ["Player"]}})"),
                                            ctx);
    ASSERT_TRUE(layers);
    EXPECT_EQ(layers->names, (std::vector<std::string>{"Default", "Player", "Pickup", "Chunk"}));
    const LayerMatrix& m = layers->matrix;
    EXPECT_TRUE(m.Meets(1, 0) && m.Meets(0, 1));
    EXPECT_TRUE(m.Meets(2, 1) && m.Meets(1, 2));
    EXPECT_TRUE(m.Meets(3, 1) && m.Meets(1, 3));
    EXPECT_FALSE(m.Meets(0, 0)) << "a layer nobody lists meets nothing, not even itself";
    EXPECT_FALSE(m.Meets(2, 3));
    EXPECT_FALSE(m.Meets(3, 3));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

struct BadLayersCase {
    const char* name;
    const char* json;
    bool usable;          // names still declared (a bad "meets" entry is skipped alone)
    const char* message;  // in the log, with the file and location
};

class LayerMatrixBadData : public ::testing::TestWithParam<BadLayersCase> {};

TEST_P(LayerMatrixBadData, IsLoggedWithItsLocation) {
    const BadLayersCase& c = GetParam();
    LogCapture log;
    ReadContext ctx("GameData/CollisionLayers.json");
    const auto layers = ReadCollisionLayers(nlohmann::json::parse(c.json), ctx);
    EXPECT_EQ(layers.has_value(), c.usable);
    EXPECT_TRUE(log.ContainsSubstring(std::string("GameData/CollisionLayers.json: ") + c.message))
        << ::testing::PrintToString(log.Errors());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerMatrixBadData,
    ::testing::Values(
        BadLayersCase{"not_an_object", R"([1])", false, "/: expected an object"},
        BadLayersCase{"no_layers", R"({"meets": {}})", false, "/: no \"layers\" list"},
        BadLayersCase{"layers_not_a_list", R"({"layers": "Default"})", false, "/layers: expected an array"},
        BadLayersCase{"first_is_not_default", R"({"layers": ["Player", "Default"]})", false,
                      "/layers/0: layer 0 must be \"Default\""},
        BadLayersCase{"twice", R"({"layers": ["Default", "A", "A"]})", false,
                      "/layers/2: layer \"A\" is declared twice"},
        BadLayersCase{"not_a_name", R"({"layers": ["Default", 4]})", false,
                      "/layers/1: expected a layer name"},
        BadLayersCase{
            "too_many",
            R"({"layers": ["Default","1","2","3","4","5","6","7","8","9","10","11","12","13","14","15","16",
                          "17","18","19","20","21","22","23","24","25","26","27","28","29","30","31","32"]})",
            false, "/layers: expected 1 to 32 layer names, got 33"},
        BadLayersCase{"unknown_row", R"({"layers": ["Default"], "meets": {"Ghost": ["Default"]}})", true,
                      "/meets/Ghost: unknown layer \"Ghost\""},
        BadLayersCase{"unknown_partner", R"({"layers": ["Default"], "meets": {"Default": ["Ghost"]}})", true,
                      "/meets/Default/0: expected a declared layer name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerMatrixRead, DeclaringBadNamesKeepsTheOldOnes) {
    LogCapture log;
    DeclareTestLayers();
    EXPECT_FALSE(Layers::Declare({"Player"}));
    EXPECT_FALSE(Layers::Declare({"Default", "Player", "Player"}));
    EXPECT_EQ(Layers::NameToLayer("Player"), 3);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST(LayerMatrixRead, DeclaredNamesLastAsLongAsTheEngine) {
    {
        Engine engine;
        DeclareTestLayers();
        EXPECT_EQ(Layers::NameToLayer("Player"), 3);
    }
    EXPECT_EQ(Layers::NameToLayer("Player"), -1);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::Count(), 1);
}

// ---- in the world ------------------------------------------------------------------------------

class LayerMatrixWorldTest : public PhysicsTest {
public:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The game's rules in small: the ship meets scenery and pickups; a pickup meets only the
        // ship; a chunk's view box meets only the ship.
        LayerMatrix m;
        m.Set(L("Player"), L("Default"), true);
        m.Set(L("Player"), L("Pickup"), true);
        m.Set(L("Player"), L("IgnoreRaycast"), true);
        physics().SetLayerMatrix(m);
    }
    // A moving sphere (a body) of the given layer, trigger or solid, with a log.
    EventLog* Mover(const char* name, const char* layer, bool trigger, const Vec3& at = Vec3(0.f)) {
        Object* o = MakeObject(name, at, layer);
        AddBody(o, RigidbodyConstraints::FreezeAll);
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(0.5f);
        s->SetTrigger(trigger);
        return o->AddComponent<EventLog>();
    }
    EventLog* StaticBox(const char* name, const char* layer, bool trigger, const Vec3& size = Vec3(4.f)) {
        Object* o = MakeBox(name, Vec3(0.f), size, layer, trigger);
        return o->AddComponent<EventLog>();
    }
};

struct MeetCase {
    const char* name;
    const char* moverLayer;
    const char* boxLayer;
    bool boxIsTrigger;
    bool meet;
};

class LayerMatrixPairs : public LayerMatrixWorldTest, public ::testing::WithParamInterface<MeetCase> {};

TEST_P(LayerMatrixPairs, OnlyLayersTheMatrixJoinsMeet) {
    const MeetCase& c = GetParam();
    EventLog* box = StaticBox("Box", c.boxLayer, c.boxIsTrigger);
    Mover("Mover", c.moverLayer, false);
    Steps(2);
    const bool met = !box->lines.empty();
    EXPECT_EQ(met, c.meet) << ::testing::PrintToString(box->lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerMatrixPairs,
    ::testing::Values(MeetCase{"ship_and_scenery", "Player", "Default", false, true},
                      MeetCase{"ship_and_chunk_view", "Player", "IgnoreRaycast", true, true},
                      MeetCase{"pickup_and_chunk_view", "Pickup", "IgnoreRaycast", true, false},
                      MeetCase{"pickup_and_scenery", "Pickup", "Default", false, false},
                      MeetCase{"scenery_body_and_chunk_view", "Default", "IgnoreRaycast", true, false},
                      MeetCase{"unlisted_layers", "Enemy", "Enemy", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerMatrixWorldTest, TriggersMeetTriggersOnlyWhenOneAsks) {
    EventLog* view = StaticBox("View", "IgnoreRaycast", true);
    EventLog* ship = Mover("Ship", "Player", true);
    Steps(2);
    EXPECT_TRUE(view->lines.empty());
    EXPECT_TRUE(ship->lines.empty());
    // Asking on either side is enough; the pair is found without anything moving.
    ship->object().GetComponent<SphereCollider>()->SetMeetsTriggers(true);
    Steps(1);
    EXPECT_EQ(view->lines, Lines{"enter Ship"});
    EXPECT_EQ(ship->lines, Lines{"enter View"});
    ship->object().GetComponent<SphereCollider>()->SetMeetsTriggers(false);
    Steps(1);
    EXPECT_EQ(view->lines, (Lines{"enter Ship", "exit Ship"}));
}

TEST_F(LayerMatrixWorldTest, ChangingTheMatrixLaterFindsPairsAgain) {
    EventLog* box = StaticBox("Box", "Environment", true);
    Mover("Ship", "Player", false);
    Steps(1);
    EXPECT_TRUE(box->lines.empty());
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(L("Player"), L("Environment")));
    LayerMatrix m = physics().layerMatrix();
    m.Set(L("Player"), L("Environment"), true);
    physics().SetLayerMatrix(m);
    Steps(1);
    EXPECT_EQ(box->lines, Lines{"enter Ship"});
}

// A trigger's overlap is decided on its true shape, not its box: a sphere by the corner of a box
// turned 45 degrees sits inside the box's bounds but outside the box.
TEST_F(LayerMatrixWorldTest, TriggerOverlapUsesTheShapesNotTheirBounds) {
    Object* zone = MakeBox("Zone", Vec3(0.f), Vec3(2.f), "Default", true);
    zone->transform().SetRotation(EulerToQuat(Vec3(0, 45, 0)));
    auto* zoneLog = zone->AddComponent<EventLog>();
    // The box's bounds reach 1.414 along x and z; at (1.05, 0, 1.05) a sphere of 0.3 is 0.78 from
    // the nearest face and inside the bounds.
    EventLog* ship = Mover("Ship", "Player", false, Vec3(1.05f, 0, 1.05f));
    ship->object().GetComponent<SphereCollider>()->SetRadius(0.3f);
    Steps(2);
    EXPECT_TRUE(zoneLog->lines.empty()) << ::testing::PrintToString(zoneLog->lines);
    ship->object().transform().SetPosition(Vec3(0.5f, 0, 0.5f));
    Steps(1);
    EXPECT_EQ(zoneLog->lines, Lines{"enter Ship"});
    // Touching a face from outside, by less than the sphere's radius, counts as inside.
    ship->object().transform().SetPosition(Vec3(0, 0, 1.414f + 0.25f));
    Steps(1);
    EXPECT_EQ(zoneLog->lines, Lines{"enter Ship"});
    ship->object().transform().SetPosition(Vec3(0, 0, 3.f));
    Steps(1);
    EXPECT_EQ(zoneLog->lines, (Lines{"enter Ship", "exit Ship"}));
}

}  // namespace
}  // namespace brisal::testing
