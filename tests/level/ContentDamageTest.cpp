// Damaged content, as a designer's slip or a hostile edit leaves it: each case loads it the way the
// game does and asserts that nothing crashes or hangs, that one clear line names the file and the
// field, and what survives (the object with its defaults, the first entries of a list cut short).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "hazards/HazardsTypes.h"
#include "level/SpawnPoint.h"
#include "pickups/PickupsTypes.h"
#include "platform/audio/ClipCache.h"
#include "platform/engine/ContentJson.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiTypes.h"
#include "shared/GameObjectManager.h"

namespace brisal {
namespace {

// Declared ahead because the two types need each other: DamageCase holds functions that take the
// fixture, and the fixture's base is parameterised on DamageCase. A case carries its files, one
// step that loads them and one that checks the remains. A single test body runs every case, so
// adding a case means adding an entry to one of the lists below, not writing a test.
class ContentDamageTest;

// One row of the table. `files` may be empty when `use` makes its own content on disk, as the
// folder and pipe cases do.
struct DamageCase {
    std::string name;
    // Resource path -> file text.
    std::vector<std::pair<std::string, std::string>> files;
    // Uses the content as the game would.
    std::function<void(ContentDamageTest&)> use;
    // A part of the warning or error line that must be logged.
    std::string line;
    // What is still there afterwards.
    std::function<void(ContentDamageTest&)> survives;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name << " (expects \"" << c.line << "\")";
}

// Joins copies with commas and no trailing one, so the result fits between JSON brackets:
// Repeat("{}", 3) gives {},{},{} and zero times gives an empty list.
std::string Repeat(const std::string& item, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (i ? "," : "") + item;
    return out;
}

// Each step adds two JSON levels, an object and its array, around an innermost {}. A depth of 2
// gives {"children": [{"children": [{}]}]}, five levels deep, so passing the limit itself as the
// depth goes well beyond it.
std::string NestedChildren(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"children": [)";
        close += "]}";
    }
    return open + "{}" + close;
}

// GoogleTest builds a new fixture for each case, so `made` and `clip` start out null. The helpers
// are public, and some inherited members are made public with `using`, because the case lambdas
// are not members and could not reach protected ones.
class ContentDamageTest : public testing::LevelTest, public ::testing::WithParamInterface<DamageCase> {
public:
    using EngineTest::Frames;
    using EngineTest::log_;
    using LevelTest::WriteStandardLevel;

    // The result of the last Make; null when the template was refused as a whole.
    Object* made = nullptr;
    // Shared ownership keeps the clip alive after the temporary cache in LoadClip is gone.
    std::shared_ptr<const AudioClip> clip;

    void Make(const std::string& path) { made = Instantiate(path); }
    void LoadClip(const std::string& path) { clip = ClipCache(assetDir_).Get(path); }
    // The case has loaded no scene before this one, so it counts as the first, which the boot
    // messages depend on.
    void LoadFirstScene(const std::string& name) {
        engine().scenes().LoadScene(name);
        Frames(1);
    }
    // Expects the level's files, T/Generator among them, to be written already.
    void RunLevel(int frames) {
        MakeCamera(Vec3(0, 5, -10));
        MakeShip(Vec3(0, 0, 0));
        StartGenerator();
        Frames(frames);
    }
    // Lets a `use` step replace a file after WriteStandardLevel has written its own version.
    void WriteAssetFile(const std::string& path, const std::string& text) { WriteAsset(path, text); }
    // Turns a resource path into the file on disk, for cases that need something other than text
    // there: "Audio/Bad" becomes Audio/Bad.json under the asset folder.
    std::string AssetFile(const std::string& path) const { return assetDir_ + "/" + path + ".json"; }

    // Null both when nothing was made and when the component is absent, so cases assert on it
    // before reading a field. Callers write `t.template Only<...>` because `t` is a generic
    // lambda's parameter.
    template <typename T>
    T* Only() const {
        return made ? made->GetComponent<T>() : nullptr;
    }
    // Counts objects that carry a T, not the components themselves: two on one object count once.
    // Objects already on their way out are skipped.
    template <typename T>
    int CountComponents() const {
        int n = 0;
        for (const auto& o : engine_->objects())
            if (!o->IsBeingDestroyed() && o->GetComponent<T>()) ++n;
        return n;
    }
    // Searches the whole engine, not only below `made`, so a copy spawned elsewhere is counted
    // too.
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (const auto& o : engine_->objects()) n += o->name() == name && !o->IsBeingDestroyed();
        return n;
    }
    bool Logged(const std::string& part) const { return log_.ContainsSubstring(part); }

protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameObjectManager::Initialise();
    }
};

// The order matters: files first, then the load, then the checks. A missing line is only an
// EXPECT, so the survivors are still checked. An ASSERT inside a case's lambda leaves that lambda
// alone, not this body.
TEST_P(ContentDamageTest, LoadsWhatItCanAndNamesTheFault) {
    const DamageCase& c = GetParam();
    for (const auto& [path, text] : c.files) WriteAsset(path, text);
    c.use(*this);
    EXPECT_TRUE(log_.ContainsSubstring(c.line)) << "no line containing: " << c.line;
    c.survives(*this);
}

// An intact component to set beside a fault; finding its 3 afterwards shows that its own field was
// read.
const char* kSpawnThree = R"({"type": "SpawnPoint", "totalSpawns": 3})";

std::vector<DamageCase> TextAndShapeCases() {
    return {
        {"NameIsANumber",
         {{"Bad", std::string(R"({"name": 5, "components": [)") + kSpawnThree + "]}"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /name: expected a string, got an integer",
         [](auto& t) {
             ASSERT_NE(t.made, nullptr);
             EXPECT_EQ(t.made->name(), "Object");
             ASSERT_NE(t.template Only<SpawnPoint>(), nullptr);
             EXPECT_EQ(t.template Only<SpawnPoint>()->totalSpawns, 3);
         }},
        {"ChildNameIsAnObject",
         {{"Bad", R"({"name": "Prop", "children": [{"name": {"x": 1}}, {"name": "Kept"}]})"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /children/0/name: expected a string, got an object",
         [](auto& t) {
             ASSERT_NE(t.made, nullptr);
             EXPECT_EQ(t.made->transform().childCount(), 2);
             EXPECT_NE(t.made->transform().Find("Kept"), nullptr);
         }},
        {"NestedDeeperThanTheLimit",
         {{"Bad", NestedChildren(kMaxContentDepth)}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: nested deeper than 64 levels",
         [](auto& t) { EXPECT_EQ(t.made, nullptr); }},
        {"NumberNoDoubleHolds",
         {{"Bad", R"({"position": [1e400, 0, 0]})"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: number overflow parsing '1e400'",
         [](auto& t) { EXPECT_EQ(t.made, nullptr); }},
        {"NumberNoFloatHolds",
         {{"Bad",
           R"({"position": [1, 2, 3], "components": [{"type": "SpawnPoint", "spawnRadius": 1e300}]})"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0/spawnRadius: expected a number from",
         [](auto& t) {
             ASSERT_NE(t.template Only<SpawnPoint>(), nullptr);
             EXPECT_FLOAT_EQ(t.template Only<SpawnPoint>()->spawnRadius, 10);
             EXPECT_EQ(t.made->transform().localPosition(), Vec3(1, 2, 3));
         }},
        {"BaseComponentIsNotAnObject",
         {{"Base", R"({"components": [7, {"type": "SpawnPoint"}]})"},
          {"Bad", std::string(R"({"base": "Base", "components": [)") + kSpawnThree + "]}"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0: expected a component",
         [](auto& t) {
             ASSERT_NE(t.template Only<SpawnPoint>(), nullptr);
             EXPECT_EQ(t.template Only<SpawnPoint>()->totalSpawns, 3);
         }},
        {"BaseChildIsNotAnObject",
         {{"Base", R"({"children": ["x"]})"}, {"Bad", R"({"base": "Base", "children": [{"name": "Kept"}]})"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /children/0: expected an object description, got a string",
         [](auto& t) {
             ASSERT_NE(t.made, nullptr);
             EXPECT_NE(t.made->transform().Find("Kept"), nullptr);
         }},
    };
}

// A chunk whose child is its own level's generator; a ring whose pickups are the ring.
std::vector<DamageCase> CycleCases() {
    return {
        {"ChunkChildIsTheLevelGenerator",
         {},
         [](auto& t) {
             t.WriteStandardLevel();
             t.WriteAssetFile("T/Start", R"({"name": "Start", "components": [
                 {"type": "BoxCollider", "size": [20, 1, 5], "center": [0, 0, 2.5]}, {"type": "Chunk"}],
               "children": [{"name": "Again", "template": "T/Generator"}]})");
             t.RunLevel(30);
         },
         "T/Start.json: /children/0/template: template \"T/Generator\" is left out: it would be made inside "
         "an instance of itself",
         [](auto& t) {
             EXPECT_EQ(t.template CountComponents<LevelGenerator>(), 1);
             EXPECT_GT(t.template CountComponents<Segment>(), 0);
             // Logged once, however many start chunks are built.
             EXPECT_EQ(t.log_.Errors().size(), 1u);
         }},
        {"RingSpawnsItself",
         {{"T/Ring",
           R"({"name": "Ring", "components": [{"type": "SpawnPoint", "pickupTemplates": ["T/Ring"]}]})"}},
         [](auto& t) {
             t.Make("T/Ring");
             t.Frames(5);
         },
         "Instantiate: template \"T/Ring\" is left out: it would be made inside an instance of itself",
         [](auto& t) {
             EXPECT_EQ(t.CountNamed("Ring"), 1);
             EXPECT_EQ(t.log_.Errors().size(), 1u);
         }},
        {"TwoTemplatesHoldEachOther",
         {{"T/A", R"({"name": "A", "children": [{"template": "T/B"}]})"},
          {"T/B", R"({"name": "B", "children": [{"template": "T/A"}, {"name": "Leaf"}]})"}},
         [](auto& t) {
             t.Make("T/A");
             t.Make("T/A");
         },
         // Nested templates are reported in the file that was instantiated, at the JSON path down to them.
         "T/A.json: /children/0/children/0/template: template \"T/A\" is left out",
         [](auto& t) {
             ASSERT_NE(t.made, nullptr);
             EXPECT_NE(t.made->transform().Find("B/Leaf"), nullptr);
             EXPECT_EQ(t.CountNamed("A"), 2);
             EXPECT_EQ(t.log_.Errors().size(), 1u);
         }},
    };
}

std::vector<DamageCase> CountCases() {
    const std::string layer = R"({"wave": "sine", "duration": 0.01})";
    const std::string track = R"({"wave": "sine", "notes": ["C4:0.1"]})";
    std::vector<DamageCase> cases = {
        {"PropWithTwentyThousandChildren",
         {{"Bad", R"({"name": "Prop", "children": [)" + Repeat("{}", 20000) + "]}"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /children: 20000 children, more than the 256 an object may have",
         [](auto& t) {
             ASSERT_NE(t.made, nullptr);
             EXPECT_EQ(t.made->transform().childCount(), 256);
         }},
        {"ClipWithTwentyThousandLayers",
         {{"Audio/Bad", R"({"layers": [)" + Repeat(layer, 20000) + "]}"}},
         [](auto& t) { t.LoadClip("Audio/Bad"); },
         "Audio/Bad.json: /layers: 20000 layers, more than the 32 a clip may have",
         [](auto& t) {
             ASSERT_NE(t.clip, nullptr);
             EXPECT_FALSE(t.clip->IsSilent());
         }},
        {"MusicWithTwentyThousandTracks",
         {{"Audio/Bad", R"({"music": {"tempo": 120, "tracks": [)" + Repeat(track, 20000) + "]}}"}},
         [](auto& t) { t.LoadClip("Audio/Bad"); },
         "Audio/Bad.json: /music/tracks: 20000 tracks, more than the 16 a clip may have",
         [](auto& t) {
             ASSERT_NE(t.clip, nullptr);
             EXPECT_TRUE(t.clip->IsMusic());
         }},
        {"ListLongerThanAnyContentNeeds",
         {{"Bad", R"({"components": [{"type": "SpawnPoint", "pickupTemplates": [)" +
                      Repeat("\"T/Coin\"", 5000) + "]}]}"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0/pickupTemplates: 5000 entries, more than the 4096 a list may hold",
         [](auto& t) {
             ASSERT_NE(t.template Only<SpawnPoint>(), nullptr);
             EXPECT_EQ(t.template Only<SpawnPoint>()->pickupTemplates.size(), kMaxListEntries);
         }},
        {"SpawnPointWithTwoBillionAttempts",
         {{"Bad", R"({"components": [{"type": "SpawnPoint", "totalSpawns": 2000000000}]})"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0/totalSpawns: expected a count from 1 to 64, got 2000000000; using 5",
         [](auto& t) {
             ASSERT_NE(t.template Only<SpawnPoint>(), nullptr);
             EXPECT_EQ(t.template Only<SpawnPoint>()->totalSpawns, 5);
         }},
    };
    // Values their type allows that say nothing sensible: each is a content error naming the file
    // and field, and the field gets its safe value.
    const auto component = [](const std::string& fields) {
        return std::string(R"({"components": [{)") + fields + "}]}";
    };
    struct Silent {
        const char* name;
        std::string fields;
        const char* line;
    };
    const Silent silent[] = {
        {"SpawnPointWithNoAttempts", R"("type": "SpawnPoint", "totalSpawns": 0)",
         "/components/0/totalSpawns: expected a count from 1 to 64, got 0; using 5"},
        {"SpawnPointWithNoTemplates", R"("type": "SpawnPoint", "pickupTemplates": [])",
         "/components/0/pickupTemplates: expected a path or name that is not empty, got []"},
        {"MineWithNoDamage", R"("type": "Mine", "damage": 0)",
         "/components/0/damage: expected a number above 0, got 0; using 10.0"},
        {"MineWithAnEmptyExplosion", R"("type": "Mine", "explosionTemplate": "")",
         "/components/0/explosionTemplate: expected a path or name that is not empty"},
        {"SiloMissileWithNoDamage", R"("type": "SiloMissile", "damage": 0)",
         "/components/0/damage: expected a number above 0, got 0; using 30.0"},
        {"SiloLauncherWithAnEmptySilo", R"("type": "SiloLauncher", "siloTemplate": "")",
         "/components/0/siloTemplate: expected a path or name that is not empty"},
        {"OrbWithAnEmptyPath", R"("type": "Orb", "pathName": "")",
         "/components/0/pathName: expected a path or name that is not empty"},
        {"OrbThatNeverMoves", R"("type": "Orb", "baseSpeed": 0)",
         "/components/0/baseSpeed: expected a number above 0, got 0; using 10.0"},
        {"ZapperThatNeverLights", R"("type": "ZapperPairs", "laserDuration": 0)",
         "/components/0/laserDuration: expected a number above 0, got 0; using 1.5"},
        {"ZapperPairWithNoDamage", R"("type": "ZapperPair", "damage": 0)",
         "/components/0/damage: expected a number above 0, got 0; using 5.0"},
        {"ZapperPatternOutOfRange", R"("type": "ZapperPairs", "pattern": 7)",
         "/components/0/pattern: expected an integer from 0 to 2, got 7; using 0"},
        {"PickupKindOfNinetyNine", R"("type": "Pickup", "pickupType": 99)",
         "/components/0/pickupType: expected an integer from 0 to 24, got 99; using 24"},
        {"PickupKindOfMinusOne", R"("type": "Pickup", "pickupType": -1)",
         "/components/0/pickupType: expected an integer from 0 to 24, got -1; using 24"},
        {"SpriteOfABillionSides", R"("type": "Image", "shapes": [{"type": "Polygon", "sides": 1000000000}])",
         "/components/0/shapes/0/sides: expected a count from 3 to 64, got 1000000000; using 6"},
        {"SpriteOfMinusOneSides", R"("type": "Image", "shapes": [{"type": "Polygon", "sides": -1}])",
         "/components/0/shapes/0/sides: expected a count from 3 to 64, got -1; using 6"},
        {"SpriteBoxOfABillion", R"("type": "Image", "shapes": [{"type": "Rect", "box": [0, 0, 1e9, 1]}])",
         "/components/0/shapes/0/box: expected a box [x0, y0, x1, y1] with x0 < x1 and y0 < y1, each from -1 "
         "to 2"},
        {"SpriteBoxOfNegativeSize",
         R"("type": "Image", "shapes": [{"type": "Rect", "box": [0.5, 0, -0.5, 1]}])",
         "/components/0/shapes/0/box: expected a box [x0, y0, x1, y1] with x0 < x1 and y0 < y1"},
    };
    for (const Silent& s : silent) {
        cases.push_back({s.name,
                         {{"Bad", component(s.fields)}},
                         [](auto& t) {
                             RegisterUiTypes();
                             RegisterHazardsTypes();
                             RegisterPickupsTypes();
                             t.Make("Bad");
                         },
                         std::string("Bad.json: ") + s.line,
                         [](auto& t) { EXPECT_NE(t.made, nullptr); }});
    }
    return cases;
}

std::vector<DamageCase> NonsenseCases() {
    auto generator = [](const std::string& fields) {
        return R"({"name": "Generator", "components": [{"type": "LevelGenerator", )" + fields + "}]}";
    };
    auto speed = [](float expected) {
        return [expected](auto& t) {
            ASSERT_NE(t.template Only<LevelGenerator>(), nullptr);
            EXPECT_FLOAT_EQ(t.template Only<LevelGenerator>()->levelSpeed, expected);
        };
    };
    return {
        {"NegativeLevelSpeed",
         {{"Bad", generator(R"("levelSpeed": -5)")}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0/levelSpeed: expected values from 0.5 to 50, got -5; using 0.5",
         speed(LevelGenerator::kMinLevelSpeed)},
        {"HugeLevelSpeed",
         {{"Bad", generator(R"("levelSpeed": 1e30)")}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0/levelSpeed: expected values from 0.5 to 50",
         speed(LevelGenerator::kMaxLevelSpeed)},
        {"StartPositionTwoToTheSixtyThird",
         {{"Bad", generator(R"("playerStartPos": [9223372036854775808, 2, -3])")}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0/playerStartPos: expected values from -10000 to 10000",
         [](auto& t) {
             ASSERT_NE(t.template Only<LevelGenerator>(), nullptr);
             EXPECT_EQ(t.template Only<LevelGenerator>()->playerStartPos, Vec3(10000, 2, -3));
         }},
        {"SegmentWithAMillionChunks",
         {{"Bad", R"({"components": [{"type": "Segment", "totalChunks": 1000000}]})"}},
         [](auto& t) { t.Make("Bad"); },
         "Bad.json: /components/0/totalChunks: expected values from 0 to 200",
         [](auto& t) {
             ASSERT_NE(t.template Only<Segment>(), nullptr);
             EXPECT_EQ(t.template Only<Segment>()->totalChunks, Segment::kMaxChunks);
         }},
        {"BootSceneWithNoObjects",
         {{"Scenes/Boot", R"({"objects": []})"}},
         [](auto& t) { t.LoadFirstScene("Boot"); },
         "Scenes/Boot.json: /objects: the first scene builds no objects, so nothing will run",
         [](auto& t) { EXPECT_EQ(t.log_.Errors().size(), 1u); }},
        {"BootSceneWhoseObjectsAreNotObjects",
         {{"Scenes/Boot", R"({"objects": [1, "two"]})"}},
         [](auto& t) { t.LoadFirstScene("Boot"); },
         "Scenes/Boot.json: /objects: the first scene builds no objects",
         [](auto& t) {
             EXPECT_TRUE(t.Logged("Scenes/Boot.json: /objects/1: expected an object description"));
         }},
    };
}

// The file itself is not one: a folder, or a pipe that would block a plain read for ever.
std::vector<DamageCase> FileCases() {
    return {
        {"TemplateIsAFolder",
         {},
         [](auto& t) {
             std::filesystem::create_directories(t.AssetFile("Bad"));
             t.Make("Bad");
         },
         "Bad.json: cannot be read: not a regular file",
         [](auto& t) { EXPECT_EQ(t.made, nullptr); }},
        // Refused from its size on disk, before a byte of it is read (a sparse file costs nothing here).
        {"TemplateLargerThanTheCap",
         {{"Big", "{}"}},
         [](auto& t) {
             std::filesystem::resize_file(t.AssetFile("Big"), kMaxContentBytes + 1);
             t.Make("Big");
         },
         "Big.json: cannot be read: larger than 4194304 bytes",
         [](auto& t) { EXPECT_EQ(t.made, nullptr); }},
        {"ClipIsAPipe",
         {},
         [](auto& t) {
             std::filesystem::create_directories(
                 std::filesystem::path(t.AssetFile("Audio/Bad")).parent_path());
             ASSERT_EQ(mkfifo(t.AssetFile("Audio/Bad").c_str(), 0600), 0);
             t.LoadClip("Audio/Bad");
         },
         "Audio/Bad.json: cannot be read: not a regular file",
         [](auto& t) {
             ASSERT_NE(t.clip, nullptr);
             EXPECT_TRUE(t.clip->IsSilent());
         }},
    };
}

std::string CaseName(const ::testing::TestParamInfo<DamageCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(TextAndShape, ContentDamageTest, ::testing::ValuesIn(TextAndShapeCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Cycles, ContentDamageTest, ::testing::ValuesIn(CycleCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Counts, ContentDamageTest, ::testing::ValuesIn(CountCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Nonsense, ContentDamageTest, ::testing::ValuesIn(NonsenseCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Files, ContentDamageTest, ::testing::ValuesIn(FileCases()), CaseName);

}  // namespace
}  // namespace brisal
