/*
 * Turns an authored controller description into a graph in which states, transitions and
 * parameters refer to each other by index. Build first resolves the states and their clips, then
 * numbers the listed parameters, and only then links the transitions, since linking looks up
 * states by name and fills their transition lists. Problems are collected in the ReadContext
 * rather than stopping at the first, so one load reports them together. The lookups are linear
 * searches that give -1 for an unknown name.
 */
#include "platform/render/AnimatorController.h"

#include <fmt/format.h>

namespace brisal {
namespace {

// A "from" of "any" is always the wildcard, even if a state has that name.
bool IsAny(const std::string& from) {
    return from.empty() || from == "any";
}

}  // namespace

int AnimatorController::IndexOf(const std::vector<State>& states, std::string_view name) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindBool(std::string_view name) const {
    for (size_t i = 0; i < bools_.size(); ++i)
        if (bools_[i] == name) return static_cast<int>(i);
    return -1;
}

// Returns the existing index for a known name, so repeated use of a parameter adds no second
// entry.
int AnimatorController::AddParameter(std::vector<std::string>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    list.push_back(name);
    return static_cast<int>(list.size() - 1);
}

// The kind is part of the key, so "state:Open" and "trigger:Open" are each reported once.
bool AnimatorController::FirstReport(std::string_view kind, std::string_view name) const {
    return reported_.insert(fmt::format("{}:{}", kind, name)).second;
}

std::shared_ptr<AnimatorController> AnimatorController::Build(
    const AnimatorControllerDesc& desc, std::vector<std::shared_ptr<const AnimationClipSet>> clipSets,
    ReadContext& ctx) {
    // The context may already hold errors from earlier reading; only an increase during this call
    // makes the result null.
    const int errorsBefore = ctx.errorCount();
    auto c = std::make_shared<AnimatorController>();
    c->path_ = ctx.file();
    c->clipSets_ = std::move(clipSets);

    {
        auto statesScope = ctx.Enter("states");
        if (desc.states.empty()) ctx.Error("a controller needs at least one state");
        for (size_t i = 0; i < desc.states.size(); ++i) {
            auto scope = ctx.Enter(i);
            const AnimatorStateDesc& s = desc.states[i];
            State state{s.name, nullptr, s.speed, {}};
            if (s.name.empty()) {
                auto e = ctx.Enter("name");
                ctx.Error("a state needs a name");
            } else if (IndexOf(c->states_, s.name) >= 0) {
                auto e = ctx.Enter("name");
                ctx.Error(fmt::format("a second state named \"{}\"", s.name));
            }
            // Sets are searched in order and the first one holding the clip wins; null sets are
            // skipped.
            for (const auto& set : c->clipSets_)
                if (!state.clip && set) state.clip = set->Find(s.clip);
            if (!state.clip) {
                auto e = ctx.Enter("clip");
                ctx.Error(fmt::format("no clip named \"{}\" in the controller's clips", s.clip));
            }
            // A faulty state is still added, so transitions that name it do not raise follow-on
            // errors.
            c->states_.push_back(std::move(state));
        }
    }

    // Listed names take the lowest indices: with "Open" listed, a transition using a new trigger
    // "Close" gets index 1.
    for (const std::string& t : desc.triggers) c->AddParameter(c->triggers_, t);
    for (const std::string& b : desc.bools) c->AddParameter(c->bools_, b);

    c->ResolveTransitions(desc.transitions, ctx);

    if (!desc.defaultState.empty()) {
        c->defaultState_ = IndexOf(c->states_, desc.defaultState);
        if (c->defaultState_ < 0) {
            auto e = ctx.Enter("defaultState");
            ctx.Error(fmt::format("no state named \"{}\"", desc.defaultState));
        }
    }
    if (ctx.errorCount() != errorsBefore) return nullptr;
    return c;
}

void AnimatorController::ResolveTransitions(const std::vector<AnimatorTransitionDesc>& transitions,
                                            ReadContext& ctx) {
    auto transitionsScope = ctx.Enter("transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
        auto scope = ctx.Enter(i);
        const AnimatorTransitionDesc& t = transitions[i];
        Transition tr;
        tr.to = IndexOf(states_, t.to);
        if (tr.to < 0) {
            auto e = ctx.Enter("to");
            ctx.Error(fmt::format("no state named \"{}\"", t.to));
        }
        // Here -1 stands for both the wildcard and an unknown name, so later checks ask IsAny
        // again to tell them apart.
        const int from = IsAny(t.from) ? -1 : IndexOf(states_, t.from);
        if (!IsAny(t.from) && from < 0) {
            auto e = ctx.Enter("from");
            ctx.Error(fmt::format("no state named \"{}\"", t.from));
        }
        if (t.trigger.empty() && t.boolName.empty() && t.exitTime < 0.f)
            ctx.Error("a transition needs a \"trigger\", a \"bool\" or an \"exitTime\"");
        if (!t.trigger.empty()) tr.trigger = AddParameter(triggers_, t.trigger);
        if (!t.boolName.empty()) tr.boolParam = AddParameter(bools_, t.boolName);
        tr.value = t.value;
        tr.exitTime = t.exitTime;
        const int index = static_cast<int>(transitions_.size());
        transitions_.push_back(tr);
        // Without this skip, an unknown name in "from" would be linked as if it were "any".
        if (tr.to < 0 || (from < 0 && !IsAny(t.from))) continue;
        // With states A, B and C, "any" to C is linked to A and B only, while an explicit C to C
        // is kept.
        for (int s = 0; s < static_cast<int>(states_.size()); ++s)
            if ((from < 0 && s != tr.to) || s == from)
                states_[static_cast<size_t>(s)].transitions.push_back(index);
    }
}

}  // namespace brisal
