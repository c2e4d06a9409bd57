#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "shared/SoundSettings.h"
#include "shared/TutorialState.h"

namespace brisal::testing {
namespace {

// A question a lower folder asks and the higher folder answers by registering.
struct Question {
    const char* name;
    void (*answerWith)(std::function<bool()>);
    bool (*ask)();
};

void PrintTo(const Question& q, std::ostream* os) {
    *os << q.name;
}

class SharedQuestionTest : public EngineTest, public ::testing::WithParamInterface<Question> {};

// Unanswered it is no; answered it follows the answer; a new engine starts unanswered again, so an
// answer never outlives the service (and the test) that gave it.
TEST_P(SharedQuestionTest, NoUntilAnsweredThenFollowsTheAnswerUntilTheEngineGoes) {
    const Question& q = GetParam();
    EXPECT_FALSE(q.ask());
    bool answer = true;
    q.answerWith([&answer] { return answer; });
    EXPECT_TRUE(q.ask());
    answer = false;
    EXPECT_FALSE(q.ask());

    answer = true;
    engine_.reset();
    EngineOptions options;
    options.assetDir = assetDir_;
    engine_ = std::make_unique<Engine>(options);
    EXPECT_FALSE(q.ask());
}

INSTANTIATE_TEST_SUITE_P(
    Shared, SharedQuestionTest,
    ::testing::Values(Question{"TutorialRunning", &TutorialState::SetRunningQuery, &TutorialState::IsRunning},
                      Question{"SoundEffectsOn", &SoundSettings::SetSoundEffectsQuery,
                               &SoundSettings::SoundEffectsEnabled}),
    [](const ::testing::TestParamInfo<Question>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisal::testing
