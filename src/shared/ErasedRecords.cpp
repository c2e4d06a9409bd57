/*
 * Keeps a list of resets, each paired with a reference to its holder; both entry points first drop
 * pairs whose holder is gone.
 */
#include "shared/ErasedRecords.h"

#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {
using Entry = std::pair<Ref<Component>, std::function<void()>>;

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void DropGoneHolders() {
    std::erase_if(Entries(), [](const Entry& entry) { return !entry.first; });
}
}  // namespace

void ErasedRecords::OnErase(Component& holder, std::function<void()> reset) {
    // The list's own address is the key, so many holders share one clearing.
    EngineStatics::ResetAtTeardown(&Entries(), [] { Entries().clear(); });
    DropGoneHolders();
    Entries().emplace_back(Ref<Component>(&holder), std::move(reset));
}

void ErasedRecords::ResetAll() {
    DropGoneHolders();
    // A copy, so a reset that registers another holder does not disturb this pass.
    const std::vector<Entry> entries = Entries();
    // The holder is tested again because an earlier reset in this pass may have destroyed it.
    for (const auto& [holder, reset] : entries)
        if (holder) reset();
}

}  // namespace brisal
