// The player's key bindings: today's keys by default, a key given to another action and kept, a
// key another action has refused, a reset, and stored choices that cannot be used (no such key,
// a key the game keeps, two actions on one key) logged and put back on their defaults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "persistence/SaveDataManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/PreferenceStore.h"
#include "shared/KeyBindings.h"

namespace brisal {
namespace {

using A = KeyAction;
using KeyBindings::BindResult;

// A value written straight into the preference store under a name such as Key.Fire. It bypasses
// Bind, so it can hold numbers that Bind would refuse.
struct Stored {
    const char* key;
    int value;
};
// Used against both Key and SecondKey. For a second key, 0 means the action has none.
struct Expect {
    A action;
    int key;
};

// Bindings and preferences are shared state, so a test that runs several cases has to reset them
// between cases itself.
class KeyBindingsTest : public testing::GameTest {
protected:
    // Writes the stored values, reads them back and counts the warnings that gives.
    int StoreAndReload(const std::vector<Stored>& stored) {
        // Everything is written before the single Reload, so two stored choices that clash are
        // judged together.
        for (const Stored& s : stored) Prefs().SetInt(s.key, s.value);
        // Cleared after the writes, so the count holds only what Reload itself logs.
        log_.Clear();
        KeyBindings::Reload();
        return log_.CountLevel(LogLevel::Warning);
    }
};

TEST_F(KeyBindingsTest, DefaultsAreTodaysKeysWithTheSecondSteeringSet) {
    const Expect keys[] = {{A::SteerUp, scancodes::kUp},     {A::SteerDown, scancodes::kDown},
                           {A::SteerLeft, scancodes::kLeft}, {A::SteerRight, scancodes::kRight},
                           {A::Fire, scancodes::kSpace},     {A::SlowMotion, scancodes::kLeftShift},
                           {A::Missile, scancodes::k1},      {A::Bomb, scancodes::k2},
                           {A::Airstrike, scancodes::k3},    {A::Pause, scancodes::kEscape}};
    for (const Expect& e : keys) EXPECT_EQ(KeyBindings::Key(e.action), e.key) << KeyBindings::Label(e.action);
    // Only steering and slow motion have a second key. Fire stands in the table to show that an
    // action without one answers 0.
    const Expect second[] = {{A::SteerUp, scancodes::kW},
                             {A::SteerDown, scancodes::kS},
                             {A::SteerLeft, scancodes::kA},
                             {A::SteerRight, scancodes::kD},
                             {A::SlowMotion, scancodes::kRightShift},
                             {A::Fire, 0}};
    for (const Expect& e : second)
        EXPECT_EQ(KeyBindings::SecondKey(e.action), e.key) << KeyBindings::Label(e.action);
    EXPECT_EQ(KeyBindings::KeyName(scancodes::kSpace), "Space");
    EXPECT_EQ(KeyBindings::KeyName(scancodes::kLeftShift), "Left Shift");
    // A number that belongs to no key still gets a printable name.
    EXPECT_EQ(KeyBindings::KeyName(9999), "?");
    // {Keys.Steer} sums up all four steering actions in one phrase, while {Key.Fire} names the key
    // of a single action.
    EXPECT_EQ(KeyBindings::ExpandKeyNames("Keys: {Keys.Steer}. Fire: {Key.Fire}."),
              "Keys: arrows or WASD. Fire: Space.");
}

// Each case starts from the defaults; binds are tried in order and the keys checked after, then
// again after the bindings are read back from the store.
TEST_F(KeyBindingsTest, BindingRefusesTakenAndUnusableKeysAndKeepsTheRest) {
    // takenBy is the action expected to be reported as holding the key; Count means that none is
    // reported.
    struct Bind {
        A action;
        int key;
        BindResult result;
        A takenBy = A::Count;
    };
    // after is compared with the main keys and secondAfter with the second keys. An empty list
    // checks nothing.
    struct Case {
        const char* name;
        std::vector<Bind> binds;
        std::vector<Expect> after;
        std::vector<Expect> secondAfter;
    };
    // Order matters inside a case. Missile first moves from 1 to key 10, and only then can Bomb
    // have 1; the other way round Bomb would be refused, as Missile is when it asks for 2. A main
    // key is refused to others, but a second key is not: Fire gets W, steering up keeps Up and
    // loses its second key, and steering down still has S.
    const Case cases[] = {
        {"fire to F", {{A::Fire, 9, BindResult::Bound}}, {{A::Fire, 9}}, {}},
        {"the same key again is no change",
         {{A::Fire, scancodes::kSpace, BindResult::Bound}},
         {{A::Fire, 44}},
         {}},
        {"a key another action has is refused",
         {{A::Fire, scancodes::kUp, BindResult::Taken, A::SteerUp},
          {A::Missile, scancodes::k2, BindResult::Taken, A::Bomb}},
         {{A::Fire, scancodes::kSpace}, {A::SteerUp, scancodes::kUp}, {A::Missile, scancodes::k1}},
         {}},
        {"a freed key may be taken",
         {{A::Missile, 10, BindResult::Bound}, {A::Bomb, scancodes::k1, BindResult::Bound}},
         {{A::Missile, 10}, {A::Bomb, scancodes::k1}},
         {}},
        {"a second key given away leaves its action",
         {{A::Fire, scancodes::kW, BindResult::Bound}},
         {{A::Fire, scancodes::kW}, {A::SteerUp, scancodes::kUp}},
         {{A::SteerUp, 0}, {A::SteerDown, scancodes::kS}}},
        {"keys the game keeps are refused",
         {{A::Fire, scancodes::kEscape, BindResult::Unusable},
          {A::Fire, scancodes::kF11, BindResult::Unusable},
          {A::Fire, 0, BindResult::Unusable},
          {A::Fire, 9999, BindResult::Unusable}},
         {{A::Fire, scancodes::kSpace}},
         {}},
        {"pause may leave Escape and come back", {{A::Pause, 19, BindResult::Bound}}, {{A::Pause, 19}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test, so the choices of the case before must go first. Fire left on
        // key 9, for example, would break the later cases that expect it on Space.
        KeyBindings::ResetToDefaults();
        for (const Bind& b : c.binds) {
            // Starts as Count, so a Bind that is not refused as Taken must leave it alone to match
            // the table.
            A takenBy = A::Count;
            EXPECT_EQ(KeyBindings::Bind(b.action, b.key, &takenBy), b.result) << b.key;
            EXPECT_EQ(takenBy, b.takenBy) << b.key;
        }
        // The first pass checks what Bind left in memory. The Reload at its end makes the second
        // pass check what was written to the store.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass ? "read back from the store" : "at once");
            for (const Expect& e : c.after)
                EXPECT_EQ(KeyBindings::Key(e.action), e.key) << KeyBindings::Label(e.action);
            for (const Expect& e : c.secondAfter)
                EXPECT_EQ(KeyBindings::SecondKey(e.action), e.key) << KeyBindings::Label(e.action);
            log_.Clear();
            KeyBindings::Reload();
            // Reload must accept everything Bind stored. With Fire on W, that includes a key which
            // is by default the second key of steering up.
            EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);
        }
    }
}

// The hints that name keys follow the choices.
TEST_F(KeyBindingsTest, HintsNameTheChosenKeys) {
    constexpr const char* kHint = "Keys: {Keys.Steer}. Fire: {Key.Fire}. Slow: {Key.SlowMotion}.";
    ASSERT_EQ(KeyBindings::Bind(A::Fire, 9), BindResult::Bound);
    // Only the main key moves. The hint can no longer say "arrows" and lists the four main keys
    // one by one, but W still steers, so "or WASD" stays.
    ASSERT_EQ(KeyBindings::Bind(A::SteerUp, 12), BindResult::Bound);
    EXPECT_EQ(KeyBindings::ExpandKeyNames(kHint),
              "Keys: I Left Down Right or WASD. Fire: F. Slow: Left Shift.");
    // A is the second key of steering left. Once it is given away the set is incomplete, and the
    // hint drops "or WASD" as a whole, not just the one letter.
    ASSERT_EQ(KeyBindings::Bind(A::Missile, scancodes::kA), BindResult::Bound);
    EXPECT_EQ(KeyBindings::ExpandKeyNames(kHint), "Keys: I Left Down Right. Fire: F. Slow: Left Shift.")
        << "A no longer steers";
    // Braces around a word that names no binding are left as they are.
    EXPECT_EQ(KeyBindings::ExpandKeyNames("no keys {here}"), "no keys {here}");
}

TEST_F(KeyBindingsTest, ResetPutsEveryActionBackOnItsDefault) {
    ASSERT_EQ(KeyBindings::Bind(A::Fire, 9), BindResult::Bound);
    // This works only because Fire has just left Space. The reset then has to undo a choice that
    // sits on another action's default key.
    ASSERT_EQ(KeyBindings::Bind(A::SteerUp, scancodes::kSpace), BindResult::Bound);
    KeyBindings::ResetToDefaults();
    // Walks the actions by number, so a newly added action is covered as long as the numbering
    // runs from 0 to kActionCount - 1.
    for (int i = 0; i < KeyBindings::kActionCount; ++i) {
        const auto a = static_cast<A>(i);
        EXPECT_EQ(KeyBindings::Key(a), KeyBindings::DefaultKey(a)) << KeyBindings::Label(a);
        EXPECT_FALSE(Prefs().HasKey(KeyBindings::PreferenceKey(a))) << "a default is no stored choice";
    }
    EXPECT_EQ(KeyBindings::SecondKey(A::SteerUp), scancodes::kW);
}

// Erasing all progress deletes every preference: the keys come back as their defaults at once.
TEST_F(KeyBindingsTest, ErasingAllProgressBringsBackTheDefaultKeys) {
    ASSERT_EQ(KeyBindings::Bind(A::Fire, 9), BindResult::Bound);
    SaveDataManager::EraseAllSavedData();
    // There is no Reload between erasing and this check, so the erasing itself has to bring the
    // bindings in memory up to date.
    EXPECT_EQ(KeyBindings::Key(A::Fire), scancodes::kSpace);
}

TEST_F(KeyBindingsTest, StoredChoicesThatCannotBeUsedFallBackToTheirDefaults) {
    // warnings is the exact number Reload must log for the stored values, and it can be higher
    // than the number of values stored.
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        int warnings;
        std::vector<Expect> keys;
    };
    // When Fire and Bomb are both stored as 9, Fire keeps it and Bomb returns to 2, with one
    // warning. The last case is harder: steering up is stored on Space, which Fire holds by
    // default with no stored choice of its own. Falling back cannot help Fire there, so both end
    // on their defaults, and the single stored value gives two warnings.
    const Case cases[] = {
        {"a good choice is kept", {{"Key.Fire", 9}}, 0, {{A::Fire, 9}}},
        {"no such key", {{"Key.Fire", 9999}, {"Key.Bomb", -3}}, 2, {{A::Fire, 44}, {A::Bomb, scancodes::k2}}},
        {"a key the game keeps",
         {{"Key.Missile", scancodes::kEscape}, {"Key.Fire", scancodes::kF11}},
         2,
         {{A::Missile, scancodes::k1}, {A::Fire, scancodes::kSpace}}},
        {"two actions on one key: the later one falls back",
         {{"Key.Fire", 9}, {"Key.Bomb", 9}},
         1,
         {{A::Fire, 9}, {A::Bomb, scancodes::k2}}},
        {"a default taken by an earlier choice: every key back on its default",
         {{"Key.SteerUp", scancodes::kSpace}},
         2,
         {{A::SteerUp, scancodes::kUp}, {A::Fire, scancodes::kSpace}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the last case would inherit Fire on 9 from the case before it, and Space
        // would no longer clash.
        KeyBindings::ResetToDefaults();
        EXPECT_EQ(StoreAndReload(c.stored), c.warnings);
        for (const Expect& e : c.keys)
            EXPECT_EQ(KeyBindings::Key(e.action), e.key) << KeyBindings::Label(e.action);
        log_.Clear();
        // The first Reload must also have removed what it refused, or the same warnings would come
        // back with each later one.
        KeyBindings::Reload();
        EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0) << "the bad value is gone from the store";
    }
}

TEST_F(KeyBindingsTest, AStoredTextIsNoKey) {
    // The name is right but the value has the wrong type: text where a key number belongs. It is
    // treated like an unusable number, with one warning, the default key and the entry removed.
    Prefs().SetString("Key.Fire", "Space");
    log_.Clear();
    KeyBindings::Reload();
    EXPECT_EQ(KeyBindings::Key(A::Fire), scancodes::kSpace);
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 1);
    EXPECT_FALSE(Prefs().HasKey("Key.Fire"));
}

// What the run reads: either key of an action, by its place on the keyboard.
TEST_F(KeyBindingsTest, HeldAndPressedAnswerEitherKeyByItsPlace) {
    // A separate input system fed by hand, so the test alone decides which keys are down and when
    // a frame begins.
    InputSystem input;
    const auto key = [&](int scancode, bool down) {
        // Only the type and the scancode are filled in, so the answers can rest on nothing but the
        // key's place.
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.scancode = scancode;
        input.Feed(e);
    };
    input.BeginFrame(0.0);
    // W is the second key of steering up. The main key, Up, is never pressed here.
    key(scancodes::kW, true);
    EXPECT_TRUE(KeyBindings::Pressed(input, A::SteerUp));
    EXPECT_TRUE(KeyBindings::Held(input, A::SteerUp));
    EXPECT_FALSE(KeyBindings::Held(input, A::Fire));
    // Rebinding while W is down: the held state belongs to the key, not to the action, so Fire
    // counts as held at once without a new key event.
    ASSERT_EQ(KeyBindings::Bind(A::Fire, scancodes::kW), BindResult::Bound);
    EXPECT_TRUE(KeyBindings::Held(input, A::Fire));
    EXPECT_FALSE(KeyBindings::Held(input, A::SteerUp)) << "W was given to fire";
    // A press lasts for one frame. Holding goes on, because no key-up was fed.
    input.BeginFrame(0.1);
    EXPECT_FALSE(KeyBindings::Pressed(input, A::Fire));
    EXPECT_TRUE(KeyBindings::Held(input, A::Fire));
}

}  // namespace
}  // namespace brisal
