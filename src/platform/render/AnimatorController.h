#pragma once
// The states an Animator moves between, authored as JSON (assets/Animations/Gate01Controller.json):
//
//   {"clips": ["Animations/Gate01"],            // clip sets the states' clips come from
//    "defaultState": "Gate01_Closed",           // entered on enable; the first state when empty
//    "states": [{"name": "Gate01_Closed", "clip": "Gate01_Closed", "speed": 1}, ...],
//    "transitions": [{"from": "Gate01_Closed", "to": "Gate01_Opened", "trigger": "Open"},
//                    {"from": "any", "to": "Idle", "bool": "Bounce", "value": false},
//                    {"from": "Show", "to": "Dormant", "exitTime": 1}],
//    "triggers": ["Open"], "bools": ["Bounce"]} // parameters no transition uses yet (optional)
//
// A transition fires when all of its conditions hold: its trigger is set (and is then consumed),
// its bool has the given value, the state's normalised time reached exitTime. "from": "any" (or
// empty) leaves every state except the target. Changes are immediate; states do not blend.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/AnimationClip.h"

namespace brisal {

struct AnimatorStateDesc {
    std::string name;
    std::string clip;
    float speed = 1.f;
};

struct AnimatorTransitionDesc {
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolName;  // "bool" in content
    bool value = true;
    float exitTime = -1.f;  // normalised time of the state; below 0 for none
};

struct AnimatorControllerDesc {
    std::vector<std::string> clips;
    std::string defaultState;
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransitionDesc> transitions;
    std::vector<std::string> triggers;
    std::vector<std::string> bools;
};

// A controller checked and resolved to indices, shared by every animator that names it.
class AnimatorController {
public:
    struct State {
        std::string name;
        const AnimationClip* clip = nullptr;
        float speed = 1.f;
        std::vector<int> transitions;  // in authored order, this state's own and "any" ones
    };
    struct Transition {
        int to = 0;
        int trigger = -1;
        int boolParam = -1;
        bool value = true;
        float exitTime = -1.f;
    };

    // Resolves desc against its clip sets; null after errors in ctx (file and JSON location).
    static std::shared_ptr<AnimatorController> Build(
        const AnimatorControllerDesc& desc, std::vector<std::shared_ptr<const AnimationClipSet>> clipSets,
        ReadContext& ctx);

    const std::string& path() const { return path_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<std::string>& bools() const { return bools_; }
    int defaultState() const { return defaultState_; }

    int FindState(std::string_view name) const { return IndexOf(states_, name); }
    int FindTrigger(std::string_view name) const;
    int FindBool(std::string_view name) const;

    // True the first time a kind of name ("state", "trigger", a child path) is reported for this
    // controller, so a gate asked every frame for a missing state logs once.
    bool FirstReport(std::string_view kind, std::string_view name) const;

private:
    static int IndexOf(const std::vector<State>& states, std::string_view name);
    int AddParameter(std::vector<std::string>& list, const std::string& name);
    void ResolveTransitions(const std::vector<AnimatorTransitionDesc>& transitions, ReadContext& ctx);

    std::string path_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::vector<std::string> bools_;
    int defaultState_ = 0;
    std::vector<std::shared_ptr<const AnimationClipSet>> clipSets_;  // keeps the states' clips alive
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace brisal
