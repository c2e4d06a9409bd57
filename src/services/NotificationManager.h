#pragma once
// Local come-back notifications (on "Game Dependencies"). At every start of the game the reminders
// scheduled before are cleared and a fresh set scheduled, from one day to three weeks ahead; the
// seven-day one asks the player to complete the Ark while species are still to be rescued.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "services/NotificationService.h"

namespace brisal {

enum class NotificationType {
    Test = 0,
    DailyReward = 1,
    DailyRewardForgot = 2,
    WeekReturn = 3,
    ThreeWeekReturn = 4
};
const char* NotificationTypeName(NotificationType type);

class NotificationManager : public Component {
public:
    static constexpr int DayDuration = 1440;

    static NotificationManager* Get();
    // The toolkit notifications go through (none: they are only logged). Forgotten at teardown.
    static void SetService(std::shared_ptr<NotificationService> service);
    // Species in all, and rescued: asked of the animals folder, which sits higher.
    static void SetAnimalsQuery(std::function<std::pair<int, int>()> numAnimalsAndRescued);

    static void ScheduleLocalNotification(const std::string& title, const std::string& msg,
                                          NotificationType id, int delay);
    static void CreateReturnNotifications();

    void OnCreate() override;
};

}  // namespace brisal
