/*
 * Filters a tutorial setup down to what can be played, and tells the type registry the field names
 * of the tutorial records. The filter first judges each entry alone, then walks the prerequisite
 * chain of those that passed, then repeats a sweep that drops whatever follows a dropped entry.
 * All passes mark indexes of the given list in one set, and the survivors are copied only at the
 * end, so the input stays unchanged and the order is kept.
 */
#include "tutorial/TutorialData.h"

#include <set>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// True when following prerequisites from index i runs into a tutorial already passed or a name
// that is not there.
bool ChainIsSound(const TutorialSetup& setup, std::size_t i,
                  const std::unordered_map<std::string, std::size_t>& byId, const std::string& source) {
    // Holds the indexes already visited, which bounds the walk by the number of tutorials. If A
    // needs B and B needs A, the walk goes A, B, A and the third insert fails. A tutorial that
    // merely leads into such a circle fails the same way.
    std::set<std::size_t> seen;
    std::size_t at = i;
    while (true) {
        if (!seen.insert(at).second) {
            Log::Error("{}: the prerequisites of tutorial \"{}\" run in a circle; it is left out", source,
                       setup.m_xData[i]._id);
            return false;
        }
        const std::string& pre = setup.m_xData[at].m_xPrerequisiteTutorial;
        if (pre.empty()) return true;
        auto found = byId.find(pre);
        if (found == byId.end()) {
            // Names the tutorial that holds the broken link, which may lie further down the chain
            // than the one being checked.
            Log::Error("{}: tutorial \"{}\" needs \"{}\", which no tutorial is; it is left out", source,
                       setup.m_xData[at]._id, pre);
            return false;
        }
        at = found->second;
    }
}

}  // namespace

TutorialSetup ValidatedTutorialSetup(const TutorialSetup& setup, const std::string& source) {
    std::unordered_map<std::string, std::size_t> byId;
    std::set<std::size_t> bad;
    for (std::size_t i = 0; i < setup.m_xData.size(); ++i) {
        const TutorialData& t = setup.m_xData[i];
        // The first tutorial with an id keeps it and later ones are dropped. An empty id is caught
        // before the emplace, so the map never holds an empty key.
        if (t._id.empty() || !byId.emplace(t._id, i).second) {
            Log::Error("{}: m_xData[{}] has {} id; it is left out", source, i,
                       t._id.empty() ? "no" : "a repeated");
            bad.insert(i);
        } else if (t.m_xStages.empty()) {
            Log::Error("{}: tutorial \"{}\" has no stages; it is left out", source, t._id);
            // It stays in byId, so tutorials that need it are not reported as needing an unknown
            // name; the last sweep drops them instead.
            bad.insert(i);
        }
    }
    for (std::size_t i = 0; i < setup.m_xData.size(); ++i)
        if (!bad.contains(i) && !ChainIsSound(setup, i, byId, source)) bad.insert(i);
    // A tutorial whose chain passes through a left-out one could never start either.
    bool changed = true;
    // One sweep is not enough when a follower is listed before what it follows. With the list C,
    // B, A, where C needs B, B needs A and A has no stages, the first sweep drops B, the second C,
    // and the third finds nothing to do.
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < setup.m_xData.size(); ++i) {
            if (bad.contains(i)) continue;
            // An empty prerequisite finds nothing here, so a tutorial that starts a chain is not
            // touched by this sweep.
            auto pre = byId.find(setup.m_xData[i].m_xPrerequisiteTutorial);
            if (pre != byId.end() && bad.contains(pre->second)) {
                Log::Error("{}: tutorial \"{}\" follows one that was left out; it is left out too", source,
                           setup.m_xData[i]._id);
                bad.insert(i);
                changed = true;
            }
        }
    }
    TutorialSetup out;
    // Negative starting coins count as none.
    out.m_iInitialCoins = std::max(0, setup.m_iInitialCoins);
    for (std::size_t i = 0; i < setup.m_xData.size(); ++i)
        if (!bad.contains(i)) out.m_xData.push_back(setup.m_xData[i]);
    return out;
}

// A member added to one of these structs needs its own line here as well, under the name the data
// uses.
void RegisterTutorialDataTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Record<TutorialStageData>("TutorialStageData")
        .Field("m_xAdvanceEvent", &TutorialStageData::m_xAdvanceEvent)
        .Field("m_xBackEvent", &TutorialStageData::m_xBackEvent)
        .Field("m_xResetEvent", &TutorialStageData::m_xResetEvent)
        .Field("m_bPauseGame", &TutorialStageData::m_bPauseGame)
        .Field("m_sDisplayText", &TutorialStageData::m_sDisplayText)
        .Field("m_xActiveTutorialElementIDs", &TutorialStageData::m_xActiveTutorialElementIDs)
        .Field("m_xHiddenTutorialElementIDs", &TutorialStageData::m_xHiddenTutorialElementIDs)
        .Field("m_xPointerTemplate", &TutorialStageData::m_xPointerTemplate)
        .Field("m_xPointerTutorialElementID", &TutorialStageData::m_xPointerTutorialElementID)
        .Field("m_fMinActiveDuration", &TutorialStageData::m_fMinActiveDuration, Within<float>{0.f, 60.f})
        .Field("_hackShowFlightControlGraphic", &TutorialStageData::_hackShowFlightControlGraphic);
    r.Record<TutorialData>("TutorialData")
        .Field("_id", &TutorialData::_id)
        .Field("m_sName", &TutorialData::m_sName)
        .Field("m_xPrerequisiteTutorial", &TutorialData::m_xPrerequisiteTutorial)
        .Field("m_bSaveOnCompletion", &TutorialData::m_bSaveOnCompletion)
        .Field("m_bEndLevelOnCompletion", &TutorialData::m_bEndLevelOnCompletion)
        .Field("m_xStages", &TutorialData::m_xStages)
        .Field("m_sLevelName", &TutorialData::m_sLevelName)
        .Field("_isManuallyTriggered", &TutorialData::_isManuallyTriggered);
    r.Record<TutorialSetup>("TutorialSetup")
        .Field("m_iInitialCoins", &TutorialSetup::m_iInitialCoins)
        .Field("m_xData", &TutorialSetup::m_xData);
}

}  // namespace brisal
