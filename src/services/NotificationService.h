#pragma once
// Local notifications as the platform's native toolkit schedules them. The desktop build's backend
// (DesktopNotifications) keeps the schedule in the data folder and logs it; a phone build hands
// the same calls to the phone.

#include <string>
#include <vector>

namespace brisal {

struct LocalNotification {
    int id = 0;
    std::string title, message;
    int delayMinutes = 0;
    std::string sound = "default_sound";
    bool vibrate = true;
    std::string smallIcon = "ic_notification", largeIcon = "ic_notification_large";
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void ClearAll() = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
};

// The schedule in <data dir>/notifications.json: each notification with the UTC time it is due,
// written whole after every change. Reading it back is for tests and for whoever looks.
class DesktopNotifications : public NotificationService {
public:
    static constexpr const char* kFile = "notifications.json";
    static constexpr std::size_t kMostScheduled = 64;

    explicit DesktopNotifications(std::string dataDir);
    void ClearAll() override;
    void Schedule(const LocalNotification& notification) override;

    struct Scheduled {
        LocalNotification notification;
        std::string due;  // UTC, ISO 8601
    };
    // The schedule as the file holds it; an unreadable file reads as empty (logged).
    static std::vector<Scheduled> Read(const std::string& dataDir);

private:
    void Write() const;
    std::string file_;
    std::vector<Scheduled> scheduled_;
};

}  // namespace brisal
