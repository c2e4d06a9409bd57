#pragma once
// The guided runs as design data. A tutorial is a list of stages; each stage names the event that
// completes it (a control pressed, a tap anywhere, a distance reached, a missile target chosen),
// optionally the events that step it back or abort the tutorial, its text, the controls enabled
// or hidden meanwhile (every other registered control is shown but inert), whether play pauses,
// and the control a pointer graphic is aimed at. Tutorials chain by prerequisite: one starts only
// right after its prerequisite was completed.
//
// Event and control identities are plain names compared as they are written; they also name the
// stage in the log.

#include <cstdint>
#include <string>
#include <vector>

namespace brisal {

enum class TutorialElementState { DISABLED = 0, ENABLED = 1, HIDDEN = 2 };

using TutorialEventID = std::string;
using TutorialElementID = std::string;

struct TutorialStageData {
    TutorialEventID m_xAdvanceEvent;
    TutorialEventID m_xBackEvent;
    TutorialEventID m_xResetEvent;
    bool m_bPauseGame = false;
    std::string m_sDisplayText;
    std::vector<TutorialElementID> m_xActiveTutorialElementIDs;
    std::vector<TutorialElementID> m_xHiddenTutorialElementIDs;
    std::string m_xPointerTemplate;  // resource path of a screen graphic; empty: no pointer
    TutorialElementID m_xPointerTutorialElementID;
    float m_fMinActiveDuration = 0.f;
    bool _hackShowFlightControlGraphic = false;
};

struct TutorialData {
    std::string _id;
    std::string m_xPrerequisiteTutorial;  // another tutorial's _id; empty: none
    bool m_bSaveOnCompletion = true;
    bool m_bEndLevelOnCompletion = false;
    std::vector<TutorialStageData> m_xStages;
    std::string m_sLevelName;
    bool _isManuallyTriggered = false;
    std::string m_sName;  // for the log and the stage reports
};

struct TutorialSetup {
    std::int32_t m_iInitialCoins = 0;
    std::vector<TutorialData> m_xData;  // the last entry is the final tutorial
};

// Content errors of a setup: duplicate or empty ids, a prerequisite no tutorial has, a chain of
// prerequisites that loops, a tutorial without stages. Each is logged naming source; the answer
// is the setup to play, with every tutorial an error touches (and those that follow it) left out.
TutorialSetup ValidatedTutorialSetup(const TutorialSetup& setup, const std::string& source);

void RegisterTutorialDataTypes();

}  // namespace brisal
