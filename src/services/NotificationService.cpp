/*
 * Keeps the schedule in memory and mirrors it to a JSON file, rewritten whole after a change. The
 * constructor does not load that file, so the first write replaces what an earlier run left. Read
 * is a separate way back from disk that touches no object's list.
 */
#include "services/NotificationService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/storage/DurableFile.h"
#include "shared/DateTime.h"

namespace brisal {

DesktopNotifications::DesktopNotifications(std::string dataDir) : file_(std::move(dataDir) + "/" + kFile) {}

void DesktopNotifications::ClearAll() {
    scheduled_.clear();
    Write();
}

// A notification with the same id replaces the one scheduled, as the phone's toolkit does.
void DesktopNotifications::Schedule(const LocalNotification& n) {
    // Dropped before the limit is checked, so a full list of 64 falls to 63 and takes the
    // replacement. A refusal below thus means nothing was removed and there is no change to write.
    std::erase_if(scheduled_, [&n](const Scheduled& s) { return s.notification.id == n.id; });
    if (scheduled_.size() >= kMostScheduled) {
        Log::Warning("Notifications: {} are scheduled already; \"{}\" is not", kMostScheduled, n.title);
        return;
    }
    // Widened before multiplying: in a 32-bit int, delays above 35791394 minutes would overflow.
    const std::string due = DateTime::UtcNow().AddSeconds(std::int64_t{n.delayMinutes} * 60).ToIso();
    scheduled_.push_back({n, due});
    Log::Info("Notifications: {} \"{}\" / \"{}\" due {} UTC", n.id, n.title, n.message, due);
    Write();
}

void DesktopNotifications::Write() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Scheduled& s : scheduled_) {
        const LocalNotification& n = s.notification;
        list.push_back({{"id", n.id},
                        {"title", n.title},
                        {"message", n.message},
                        {"delayMinutes", n.delayMinutes},
                        {"due", s.due},
                        {"sound", n.sound},
                        {"vibrate", n.vibrate},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon}});
    }
    // A failed write is logged and the list in memory stays; the next change writes it whole
    // again.
    if (const std::string why = durable::WriteAtomically(file_, nlohmann::json{{"scheduled", list}}.dump(1));
        !why.empty())
        Log::Warning("Notifications: {} could not be written ({})", file_, why);
}

std::vector<DesktopNotifications::Scheduled> DesktopNotifications::Read(const std::string& dataDir) {
    std::vector<Scheduled> out;
    const durable::ReadResult read = durable::ReadWholeFile(dataDir + "/" + kFile, 64 * 1024);
    if (read.status != durable::ReadStatus::Ok) return out;
    const nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
    // Broken JSON parses to a discarded value, which is not an object, so this test catches it
    // too.
    if (!j.is_object() || !j.contains("scheduled") || !j["scheduled"].is_array()) {
        Log::Warning("Notifications: {}/{} is not a schedule", dataDir, kFile);
        return out;
    }
    // Entries without an integer id are passed over, as are those past the limit; sound, vibrate
    // and the icons are not read back and take their defaults.
    for (const nlohmann::json& e : j["scheduled"])
        if (e.is_object() && e.contains("id") && e["id"].is_number_integer() && out.size() < kMostScheduled)
            out.push_back({{e["id"].get<int>(), e.value("title", ""), e.value("message", ""),
                            e.value("delayMinutes", 0)},
                           e.value("due", "")});
    return out;
}

}  // namespace brisal
