/*
 * Checks how JSON templates and data assets become objects and records. Types are registered with
 * the names of their fields, files are written as assets, and Instantiate or LoadAsset reads them
 * through the engine's resource cache. Covered are variants, nested templates with overrides,
 * references between objects, the errors for bad content, sharing and release of cached assets,
 * loading in the background, and copies of live objects. Many tests end by checking the error log,
 * since bad content is reported there and not thrown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "TestNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

struct Stat {
    int level = 0;
    float value = 0;
};

// Holds one field of each kind the loader must read. The initial values are what stays when the
// JSON leaves a field out or gives it a bad value.
class Settings : public Component {
public:
    int count = 1;
    float speed = 2;
    bool on = false;
    std::string label = "x";
    Vec3 offset{0, 0, 0};
    Color tint{1, 1, 1, 1};
    std::vector<Stat> stats;
    // Holds the path of a template; naming one in content does not load it.
    TemplateRef spawnTemplate;
    // Written in JSON as a path of child names starting at the object that has the component, such
    // as "Body/Gun".
    ObjectRef target;
    // Written as an object path too, but leads to the Settings component on that object.
    ComponentRef<Settings> peer;
};

struct Catalogue {
    std::vector<Stat> stats;
    std::string title;
};

// Registers the types that the content below names. BadContentTest builds on it and so reads the
// same fields.
class TemplateTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Layers are looked up by name while content is read, so they must be declared before a
        // template mentions one.
        testing::DeclareTestLayers();
        auto& r = TypeRegistry::Get();
        r.Record<Stat>("Stat").Field("level", &Stat::level).Field("value", &Stat::value);
        r.Record<Catalogue>("Catalogue").Field("stats", &Catalogue::stats).Field("title", &Catalogue::title);
        // Only names listed here are accepted in JSON; another one is reported as an unknown
        // field.
        r.Component<Settings>("Settings")
            .Field("count", &Settings::count)
            .Field("speed", &Settings::speed)
            .Field("on", &Settings::on)
            .Field("label", &Settings::label)
            .Field("offset", &Settings::offset)
            .Field("tint", &Settings::tint)
            .Field("stats", &Settings::stats)
            .Field("spawnTemplate", &Settings::spawnTemplate)
            .Field("target", &Settings::target)
            .Field("peer", &Settings::peer);
    }
};

TEST_F(TemplateTest, FieldsChildrenReferencesAndPlacement) {
    WriteAsset("Ships/Base", R"({
        "name": "Ship", "tag": "Player", "layer": "Player",
        "components": [{"type": "Settings", "count": 3, "speed": 4.5, "on": true, "label": "hull",
                        "offset": [1, 2, 3], "tint": "#ff000080", "stats": [{"level": 1, "value": 0.5}],
                        "spawnTemplate": "Fx/Boom", "target": "Body/Gun", "peer": "Body"}],
        "children": [{"name": "Body", "position": [0, 1, 0],
                      "components": [{"type": "Settings", "label": "body"}],
                      "children": [{"name": "Gun", "position": [0, 0, 2]}]}]
    })");
    Object* ship = Instantiate("Ships/Base", Vec3(10, 0, 0), EulerToQuat({0, 90, 0}));
    ASSERT_NE(ship, nullptr);
    auto* s = ship->GetComponent<Settings>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 3);
    EXPECT_FLOAT_EQ(s->speed, 4.5f);
    EXPECT_TRUE(s->on);
    EXPECT_EQ(s->label, "hull");
    EXPECT_EQ(s->offset, Vec3(1, 2, 3));
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.5.
    EXPECT_NEAR(s->tint.w, 128 / 255.f, 1e-6);
    ASSERT_EQ(s->stats.size(), 1u);
    EXPECT_EQ(s->stats[0].level, 1);
    // No Fx/Boom file exists here, yet the log stays free of errors: the path is kept and not
    // followed.
    EXPECT_EQ(s->spawnTemplate.path(), "Fx/Boom");
    ASSERT_TRUE(s->target);
    EXPECT_EQ(s->target->name(), "Gun");
    ASSERT_TRUE(s->peer);
    EXPECT_EQ(s->peer->label, "body");
    EXPECT_EQ(ship->tag(), "Player");
    EXPECT_EQ(ship->layer(), Layers::NameToLayer("Player"));
    // Gun sits 1 up and 2 forward of a ship turned to face +x.
    const Vec3 gun = s->target->transform().position();
    // Body and Gun add up to (0, 1, 2) in the ship's space. A turn of 90 degrees about y takes +z
    // to +x, giving (2, 1, 0), and the ship's place at (10, 0, 0) makes it (12, 1, 0).
    EXPECT_NEAR(gun.x, 12, 1e-4);
    EXPECT_NEAR(gun.y, 1, 1e-4);
    EXPECT_NEAR(gun.z, 0, 1e-4);
    EXPECT_TRUE(log_.Errors().empty());
}

// B is laid over its base A. A component of the same type and a child of the same name are merged
// into the existing one, and what B does not mention stays as A has it.
TEST_F(TemplateTest, VariantsMergeComponentsByTypeAndChildrenByName) {
    WriteAsset("A", R"({"name": "A", "components": [{"type": "Settings", "count": 3, "label": "a"}],
                        "children": [{"name": "Kid", "position": [1, 0, 0]}]})");
    WriteAsset("B", R"({"base": "A", "name": "B", "components": [{"type": "Settings", "count": 7}],
                        "children": [{"name": "Kid", "position": [2, 0, 0]}, {"name": "New"}]})");
    Object* b = Instantiate("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "B");
    // One Settings, not A's and B's side by side.
    EXPECT_EQ(b->GetComponents<Settings>().size(), 1u);
    EXPECT_EQ(b->GetComponent<Settings>()->count, 7);
    // B gives no label, so the one from A shows through.
    EXPECT_EQ(b->GetComponent<Settings>()->label, "a");
    // Kid is matched by name and moved, New is added: two children, not three.
    ASSERT_EQ(b->transform().childCount(), 2);
    EXPECT_EQ(b->transform().Find("Kid")->localPosition(), Vec3(2, 0, 0));
}

TEST_F(TemplateTest, NestedTemplateInstanceWithOverrides) {
    WriteAsset("Gun", R"({"name": "Gun", "components": [{"type": "Settings", "count": 2}]})");
    WriteAsset("Ship", R"({"name": "Ship", "children": [{"template": "Gun", "name": "LeftGun",
        "components": [{"type": "Settings", "speed": 9}]}]})");
    Object* ship = Instantiate("Ship");
    Transform* gun = ship->transform().Find("LeftGun");
    ASSERT_NE(gun, nullptr);
    // The count comes from Gun itself, the speed from the override in Ship.
    EXPECT_EQ(gun->object().GetComponent<Settings>()->count, 2);
    EXPECT_FLOAT_EQ(gun->object().GetComponent<Settings>()->speed, 9);
}

// The merge of a nested instance is kept with the outer template, so later instances copy no
// JSON; they must still be whole copies, and follow the inner template when its content changes.
TEST_F(TemplateTest, NestedInstancesAreKeptMergedAndFollowAReplacedTemplate) {
    WriteAsset("Gun", R"({"name": "Gun", "components": [{"type": "Settings", "count": 2}],
        "children": [{"name": "Barrel"}]})");
    WriteAsset("Ship", R"({"name": "Ship", "children": [{"template": "Gun", "name": "LeftGun",
        "components": [{"type": "Settings", "speed": 9}]}]})");
    const auto gunOf = [](Object* ship) { return &ship->transform().Find("LeftGun")->object(); };
    Object* first = Instantiate("Ship");
    Object* second = Instantiate("Ship");
    ASSERT_TRUE(first && second);
    // The merged content may be shared, but each ship must get a gun object of its own.
    ASSERT_NE(gunOf(first), gunOf(second));
    for (Object* ship : {first, second}) {
        EXPECT_EQ(gunOf(ship)->GetComponent<Settings>()->count, 2);
        EXPECT_FLOAT_EQ(gunOf(ship)->GetComponent<Settings>()->speed, 9);
        EXPECT_NE(ship->transform().Find("LeftGun/Barrel"), nullptr);
        // Both guns name the same source, as they come from one merged template.
        EXPECT_EQ(gunOf(ship)->sourceTemplate(), gunOf(first)->sourceTemplate());
    }
    // Replaces the inner template while Ship stays as it was loaded. The merge kept with Ship is
    // now out of date and must be made again.
    ASSERT_TRUE(engine_->resources().AddFromBytes(
        "Gun", R"({"name": "Gun", "components": [{"type": "Settings", "count": 5}]})"));
    Object* third = Instantiate("Ship");
    EXPECT_EQ(gunOf(third)->GetComponent<Settings>()->count, 5);
    // The override in Ship is laid over the new Gun, so count 5 and speed 9 meet in one component.
    EXPECT_FLOAT_EQ(gunOf(third)->GetComponent<Settings>()->speed, 9);
    // The new Gun has no children; a Barrel here would come from the old merge.
    EXPECT_EQ(third->transform().Find("LeftGun/Barrel"), nullptr);
    EXPECT_TRUE(log_.Errors().empty());
}

struct BadContentCase {
    const char* name;
    const char* json;
    const char* expectedError;  // a substring of the one error line
};

// GoogleTest finds this by the type's namespace and prints a failing case with it in readable
// form.
void PrintTo(const BadContentCase& c, std::ostream* os) {
    *os << c.name << ": " << c.json << " -> \"" << c.expectedError << "\"";
}

class BadContentTest : public TemplateTest, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContentTest, OneClearErrorAndTheDefaultStays) {
    const BadContentCase& c = GetParam();
    WriteAsset("Bad", c.json);
    Object* o = Instantiate("Bad");
    // Exactly one line: a single mistake must not set off further errors.
    ASSERT_EQ(log_.Errors().size(), 1u) << c.name;
    EXPECT_NE(log_.Errors()[0].find(c.expectedError), std::string::npos) << log_.Errors()[0];
    // Some cases, such as broken JSON, may give no object at all. Where a Settings was made, count
    // must still hold its initial 1.
    if (o && o->GetComponent<Settings>()) {
        EXPECT_EQ(o->GetComponent<Settings>()->count, 1);
    }
}

// The value 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, the same as the default
// count, so only the expected error tells the two apart. 1e300 is far outside the range of an int
// and gets the range message, while 2.5 is within the range but not whole and gets the type
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        BadContentCase{"wrong type", R"({"components": [{"type": "Settings", "count": "three"}]})",
                       "Bad.json: /components/0/count: expected an integer, got a string"},
        BadContentCase{"integer too large", R"({"components": [{"type": "Settings", "count": 4294967297}]})",
                       "/components/0/count: expected an integer from -2147483648 to 2147483647"},
        BadContentCase{"huge fraction", R"({"components": [{"type": "Settings", "count": 1e300}]})",
                       "/components/0/count: expected an integer from -2147483648 to 2147483647"},
        BadContentCase{"fraction", R"({"components": [{"type": "Settings", "count": 2.5}]})",
                       "/components/0/count: expected an integer, got a number"},
        BadContentCase{"unknown field", R"({"components": [{"type": "Settings", "cuont": 3}]})",
                       "Bad.json: /components/0/cuont: unknown field \"cuont\" for Settings"},
        BadContentCase{"unknown type", R"({"components": [{"type": "Setings"}]})",
                       "Bad.json: /components/0/type: unknown component type \"Setings\""},
        BadContentCase{"bad vector", R"({"components": [{"type": "Settings", "offset": [1, 2]}]})",
                       "/components/0/offset: expected an array of 3 numbers"},
        BadContentCase{"bad nested record",
                       R"({"components": [{"type": "Settings", "stats": [{"level": true}]}]})",
                       "/components/0/stats/0/level: expected an integer, got a boolean"},
        BadContentCase{"unknown layer", R"({"layer": "Enemyy"})", "/layer: unknown layer \"Enemyy\""},
        BadContentCase{"bad json", R"({"name": "x",, })", "Bad.json: bad JSON"},
        BadContentCase{"missing base", R"({"base": "Nope"})", "Nope.json: missing resource"},
        BadContentCase{"dangling reference", R"({"components": [{"type": "Settings", "target": "No/Such"}]})",
                       "object reference \"No/Such\" names no object"}),
    test_names::ByName{});

TEST_F(TemplateTest, MissingTemplateIsNullWithAnError) {
    EXPECT_EQ(Instantiate("Does/Not/Exist"), nullptr);
    EXPECT_TRUE(log_.ContainsSubstring("Does/Not/Exist.json: missing resource"));
    // A path that climbs out of the resource folder gets an error of its own, different from that
    // of a missing file.
    EXPECT_EQ(Instantiate("../../etc/passwd"), nullptr);
    EXPECT_TRUE(log_.ContainsSubstring("refused resource path"));
}

TEST_F(TemplateTest, DataAssetsLoadOnceAndUnusedOnesAreReleased) {
    WriteAsset("GameData/Cat", R"({"type": "Catalogue", "title": "Ships", "stats": [{"level": 2}]})");
    auto a = engine().resources().LoadAsset<Catalogue>("GameData/Cat");
    auto b = engine().resources().LoadAsset<Catalogue>("GameData/Cat");
    // The second request is answered from the cache with the same record.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->title, "Ships");
    EXPECT_EQ(a->stats.at(0).level, 2);
    // Both holders must let go first: an asset counts as unused only when nobody but the cache
    // holds it.
    a.reset();
    b.reset();
    EXPECT_GT(engine().resources().UnloadUnusedAssets(), 0);
    EXPECT_FALSE(engine().resources().IsCached("GameData/Cat"));

    auto missing = engine().resources().LoadAsset<Catalogue>("GameData/None");
    // Callers can read the result without a null check; the fields are those of a new Catalogue.
    ASSERT_NE(missing, nullptr);  // a default record, never null
    EXPECT_TRUE(missing->stats.empty());
}

// The first type asked for decides what the cached record is. A later request for another type
// gets a default record and an error, since handing out the Catalogue as a Stat would read its
// memory wrongly.
TEST_F(TemplateTest, AFileAskedForAsTwoKindsOfAssetIsNeverReadAsTheOther) {
    WriteAsset("GameData/Cat", R"({"title": "Ships", "stats": [{"level": 2}]})");
    auto catalogue = engine().resources().LoadAsset<Catalogue>("GameData/Cat");
    auto stat = engine().resources().LoadAsset<Stat>("GameData/Cat");
    ASSERT_NE(stat, nullptr);
    EXPECT_NE(static_cast<void*>(stat.get()), static_cast<void*>(catalogue.get()));
    // The initial value of Stat, not the 2 found in the file's list.
    EXPECT_EQ(stat->level, 0);
    EXPECT_TRUE(log_.Contains(
        "GameData/Cat.json: asked for as a Stat but already loaded as a Catalogue; given a default Stat"));
    // The mismatched request has not pushed the Catalogue out of the cache.
    EXPECT_EQ(engine().resources().LoadAsset<Catalogue>("GameData/Cat"), catalogue);
}

class Awaiter : public Component {
public:
    std::shared_ptr<const Template> loaded;
    // The path is taken by value because a coroutine keeps such parameters in its own frame, where
    // they outlive the caller's temporary string. The request is a local for the same reason: it
    // must last across the wait.
    Routine Load(std::string path) {
        auto request = Engine::Get().resources().LoadTemplateAsync(path);
        co_await request;
        loaded = request->GetTemplate();
    }
};

TEST_F(TemplateTest, BackgroundLoadCanBeAwaitedAndSharesTheCache) {
    WriteAsset("Big", R"({"name": "Big", "components": [{"type": "Settings", "count": 5}]})");
    auto* w = engine().CreateObject("W")->AddComponent<Awaiter>();
    w->StartRoutine("load", w->Load("Big"));
    // The parse runs on another thread: give it real time, frame by frame.
    for (int i = 0; i < 2000 && !w->loaded; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(w->loaded, nullptr);
    // The finished load is put in the cache, so the direct call returns the same template and not
    // a second parse.
    EXPECT_EQ(engine().resources().LoadTemplate("Big").get(), w->loaded.get());
}

// However fast or slow its thread, a background load completes on the same frame after it was asked
// for, so a seeded run that waits for one repeats frame for frame.
TEST_F(TemplateTest, BackgroundLoadCompletesAFixedNumberOfFramesAfterItWasAskedFor) {
    WriteAsset("Big", R"({"name": "Big", "components": [{"type": "Settings", "count": 5}]})");
    auto request = engine().resources().LoadTemplateAsync("Big");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the parse is done long before it is due
    // The frames before the last must all find the request unfinished, although the thread was
    // given 20 ms to parse. The one after the loop is number kBackgroundLoadPolls, on which it
    // must be done.
    for (long long frame = 1; frame < Resources::kBackgroundLoadPolls; ++frame) {
        Frames(1);
        EXPECT_FALSE(request->IsDone()) << "frame " << frame;
    }
    Frames(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Succeeded());
}

// Instantiate also takes a live object instead of a path. The copy has the current field values,
// not the initial ones, along with the children, and is put at the position given.
TEST_F(TemplateTest, CopyOfALiveObjectKeepsRegisteredFields) {
    Object* o = engine().CreateObject("Orig");
    o->AddComponent<Settings>()->count = 42;
    engine().CreateObject("Kid", &o->transform());
    Object* copy = Instantiate(*o, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy->GetComponent<Settings>()->count, 42);
    EXPECT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace brisal
