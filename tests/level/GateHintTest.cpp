// Each kind of gate says what it is the first time a player meets one: the in-level display shows
// the gate's picture and a few words once the gate comes within reach ahead of the ship, and the
// preference store remembers it, so the next gate of that kind, in this run or a later one, passes
// without a word.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/StartGame.h"
#include "level/GateHint.h"
#include "platform/storage/StorageModule.h"
#include "platform/ui/UiTestDriver.h"
#include "ship/Player.h"

namespace brisal::testing {
namespace {

constexpr const char* kHint = "HUDCanvas/SafeArea/GateHint";

class GateHintTest : public GameTest {
protected:
    Player* EnterLevel() {
        if (!Boot()) return nullptr;
        StartGame::QuickLaunchLevel("generator_0", "Test");
        for (int i = 0; i < 120 && !Player::UserPlayer(); ++i) Frames(1);
        // The ship holds still (its ready pause held), so that only the gates placed here are met.
        if (Player* ship = Player::UserPlayer()) ship->HoldReadyPause();
        return Player::UserPlayer();
    }
    // A gate placed this far ahead of the ship, in the middle of the corridor.
    Object* GateAhead(const char* templ, float ahead) {
        const Vec3 ship = Player::UserPlayer()->transform().position();
        return Instantiate(templ, Vec3(0, 0, ship.z + ahead), Quat(1, 0, 0, 0));
    }
    bool HintShown() {
        const Object* hint = engine().Find(kHint);
        return hint && hint->activeInHierarchy();
    }
};

TEST_F(GateHintTest, EachKindOfGateIsExplainedOnceWhenFirstMet) {
    Player* ship = EnterLevel();
    ASSERT_NE(ship, nullptr);
    UiTestDriver ui(engine());
    struct Kind {
        const char* templ;
        const char* key;
        const char* icon;
        const char* other;
        const char* text;
    };
    const Kind kinds[] = {
        {"Levels/Props/ShieldGate", "ShieldGate", "Shield", "Boost", "SHIELD GATE: refills your shield"},
        {"Levels/Props/BoostGate", "BoostGate", "Boost", "Shield", "BOOST GATE: speed, and no harm"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.key);
        ASSERT_FALSE(HintShown());
        Object* far = GateAhead(k.templ, 120);  // not met yet
        Frames(2);
        EXPECT_FALSE(HintShown());
        Destroy(far);
        GateAhead(k.templ, 20);
        Frames(2);
        ASSERT_TRUE(HintShown());
        EXPECT_EQ(ui.ReadText(std::string(kHint) + "/Label").value_or(""), k.text);
        const Transform& hint = engine().Find(kHint)->transform();
        ASSERT_NE(hint.Find(k.icon), nullptr);
        ASSERT_NE(hint.Find(k.other), nullptr);
        EXPECT_TRUE(hint.Find(k.icon)->object().activeSelf());
        EXPECT_FALSE(hint.Find(k.other)->object().activeSelf());
        EXPECT_EQ(Prefs().GetInt(GateHint::SeenKey(k.key), 0), 1);
        Frames(5 * 60);  // the hint goes after a few seconds
        EXPECT_FALSE(HintShown());
        GateAhead(k.templ, 20);  // the same kind again: said already
        Frames(2);
        EXPECT_FALSE(HintShown());
    }
    // A later run remembers too.
    Restart();
    ASSERT_NE(EnterLevel(), nullptr);
    GateAhead("Levels/Props/ShieldGate", 20);
    Frames(2);
    EXPECT_FALSE(HintShown());
}

}  // namespace
}  // namespace brisal::testing
