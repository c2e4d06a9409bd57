#pragma once
// The achievements service (made from "GameData/AchievementsManager"): the achievement list
// (design data) and the counters it watches, stored under "achievements". After every counter
// change each reached achievement is reported to the games service, which takes each once. The
// record is written at most once a second while counters change, never while a run is in flight
// (a durable write costs a frame milliseconds, and counters change several times a second there),
// and at once at the end of a run, on pause and when the game stops (Flush).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "goals/AchievementInfo.h"
#include "goals/AchievementsData.h"
#include "platform/engine/Component.h"

namespace brisal {

class AchievementsManager : public Component {
public:
    static constexpr double kStoreIntervalSeconds = 1.0;

    std::vector<AchievementInfo> info;
    AchievementsData data;
    // Achievement id to the counter of its type.
    std::map<std::string, AchievementStat AchievementsData::*, std::less<>> values;

    static AchievementsManager* instance();
    static std::string getFilename() { return "achievements"; }
    // The counter an achievement type watches.
    static AchievementStat AchievementsData::*CounterOf(AchievementInfo::AchievementType type);

    // Reports each reached achievement and marks the record for its next write; runs after every
    // counter change.
    void updateAchievements();
    const AchievementInfo* getAchievementByID(std::string_view id) const;
    // Writes the record now if anything changed since the last write.
    void Flush();
    // While held (the level's display holds it for the run), changes wait for a Flush.
    void HoldWrites(bool hold) { _writesHeld = hold; }
    void serialize(const std::string& filename);
    static std::optional<AchievementsData> deserialize(const std::string& filename);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void BuildValues();
    void ReportReached();

    bool _unsaved = false;
    bool _writesHeld = false;
    double _lastStoreTime = -1e9;
    int _loadedSubscription = 0;
};

}  // namespace brisal
