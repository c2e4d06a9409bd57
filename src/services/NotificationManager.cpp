/*
 * Turns the start of the game into a fresh set of reminders: OnCreate claims the single instance,
 * then clears and refills the schedule through the service. The service and the animals query live
 * in statics, so both must be set before OnCreate to count for that set. Teardown empties them.
 */
#include "services/NotificationManager.h"

#include "platform/engine/Log.h"
#include "shared/EngineStatics.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

struct NotificationStatics {
    std::shared_ptr<NotificationService> service;
    std::function<std::pair<int, int>()> animals;
};
NotificationStatics& Statics() {
    static NotificationStatics s;
    return s;
}
// Called by both setters, so that neither the service nor the query is kept past teardown;
// assigning a new struct drops both at once.
void ForgetAtTeardown() {
    EngineStatics::ResetAtTeardown(&Statics(), [] { Statics() = NotificationStatics{}; });
}

constexpr const char* kBestScoreTitle = "Best score";
constexpr const char* kBestScoreMessage = "You've fallen down the leaderboard. Get back out there!";

}  // namespace

const char* NotificationTypeName(NotificationType type) {
    switch (type) {
        case NotificationType::Test:
            return "Test";
        case NotificationType::DailyReward:
            return "DailyReward";
        case NotificationType::DailyRewardForgot:
            return "DailyRewardForgot";
        case NotificationType::WeekReturn:
            return "WeekReturn";
        case NotificationType::ThreeWeekReturn:
            return "ThreeWeekReturn";
    }
    // Reached by a number cast to the enum that matches no enumerator; with no default case a
    // compiler can warn about one left out.
    return "Unknown";
}

NotificationManager* NotificationManager::Get() {
    return SingleInstance<NotificationManager>::Get();
}

void NotificationManager::SetService(std::shared_ptr<NotificationService> service) {
    Statics().service = std::move(service);
    ForgetAtTeardown();
}

void NotificationManager::SetAnimalsQuery(std::function<std::pair<int, int>()> numAnimalsAndRescued) {
    Statics().animals = std::move(numAnimalsAndRescued);
    ForgetAtTeardown();
}

void NotificationManager::OnCreate() {
    SingleInstance<NotificationManager>::Claim(*this);
    CreateReturnNotifications();
}

// The delay is in minutes and a negative one counts as 0. The type's number becomes the id, and
// without a service the call still logs.
void NotificationManager::ScheduleLocalNotification(const std::string& title, const std::string& msg,
                                                    NotificationType id, int delay) {
    if (const auto& service = Statics().service)
        service->Schedule(LocalNotification{static_cast<int>(id), title, msg, std::max(0, delay)});
    Log::Info("Scheduled notification: {} {}", title, NotificationTypeName(id));
}

void NotificationManager::CreateReturnNotifications() {
    Log::Info("Scheduling return notifications...");
    if (const auto& service = Statics().service) service->ClearAll();
    ScheduleLocalNotification("Daily Reward", "Pick up your daily reward!", NotificationType::DailyReward,
                              DayDuration);
    ScheduleLocalNotification("Daily Reward", "Don't forget your daily reward!",
                              NotificationType::DailyRewardForgot, 2 * DayDuration);
    // With no query both counts are 0, and 0 < 0 fails, so the best-score text is chosen; 3
    // rescued of 10 picks the Ark.
    const auto [all, rescued] = Statics().animals ? Statics().animals() : std::pair<int, int>{0, 0};
    if (rescued < all)
        ScheduleLocalNotification("Complete the Ark", "Free the animals!", NotificationType::WeekReturn,
                                  7 * DayDuration);
    else
        ScheduleLocalNotification(kBestScoreTitle, kBestScoreMessage, NotificationType::WeekReturn,
                                  7 * DayDuration);
    // Has its own id, so it stands beside the seven-day one even when both carry the same text; 21
    // * 1440 is 30240 minutes.
    ScheduleLocalNotification(kBestScoreTitle, kBestScoreMessage, NotificationType::ThreeWeekReturn,
                              21 * DayDuration);
}

}  // namespace brisal
