/*
 * Hands out equal slots from 16 KB blocks and takes them back knowing only their address. Allocate
 * picks the lowest free slot of the first slab with room and calls NewSlab when all are full; Free
 * masks the address to reach the slab header and may pass an emptied slab to Release. The sorted
 * slab list, searchFrom_, the used counts and emptySlabs_ have to change together, and nothing
 * here locks them.
 */
#include "platform/engine/ComponentSlabs.h"

#include <algorithm>
#include <bit>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Free slots are poisoned under AddressSanitizer, so touching a component after its delete is
// reported although the slab is still allocated.
#define BRISAL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BRISAL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BRISAL_POISON(p, n) ((void)(p), (void)(n))
#define BRISAL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace brisal {
namespace {
constexpr std::size_t kMinSlotBytes = 16;
// Enough bits for the smallest slot: 16384 / 16 = 1024 slots, or 16 words.
constexpr std::size_t kMaskWords = SlabArena::kSlabBytes / kMinSlotBytes / 64;

std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}
}  // namespace

// Sits at the start of its block. used must equal the arena's capacity_ minus the set bits.
struct SlabArena::Slab {
    SlabArena* arena;
    std::size_t used = 0;
    std::uint64_t freeSlots[kMaskWords] = {};  // a set bit is a free slot
};

// With 64-bit pointers the header takes 144 bytes. A 40-byte type aligned to 8 gets 48-byte slots,
// the first at offset 144, and (16384 - 144) / 48 = 338 of them.
SlabArena::SlabArena(std::size_t slotBytes, std::size_t align) {
    align = std::max(align, kMinSlotBytes);
    slotBytes_ = RoundUp(std::max(slotBytes, kMinSlotBytes), align);
    firstSlot_ = RoundUp(sizeof(Slab), align);
    capacity_ = (kSlabBytes - firstSlot_) / slotBytes_;
}

SlabArena::~SlabArena() {
    for (Slab* s : slabs_) {
        BRISAL_UNPOISON(s, kSlabBytes);
        s->~Slab();
        ::operator delete (static_cast<void*>(s), std::align_val_t{kSlabBytes});
    }
}

SlabArena::Slab* SlabArena::NewSlab() {
    // Aligning the block to its own size is what lets Free find the header by masking.
    void* raw = ::operator new (kSlabBytes, std::align_val_t{kSlabBytes});
    Slab* slab = new (raw) Slab{this};
    // Bits from capacity_ up stay zero, so Allocate cannot pick a slot past the block's end.
    for (std::size_t i = 0; i < capacity_; ++i) slab->freeSlots[i / 64] |= std::uint64_t{1} << (i % 64);
    BRISAL_POISON(static_cast<char*>(raw) + firstSlot_, kSlabBytes - firstSlot_);
    auto at = std::lower_bound(slabs_.begin(), slabs_.end(), slab);
    searchFrom_ = static_cast<std::size_t>(at - slabs_.begin());  // every other slab is full
    slabs_.insert(at, slab);
    ++emptySlabs_;
    return slab;
}

void* SlabArena::Allocate() {
    while (searchFrom_ < slabs_.size() && slabs_[searchFrom_]->used == capacity_) ++searchFrom_;
    Slab* slab = searchFrom_ < slabs_.size() ? slabs_[searchFrom_] : NewSlab();
    // Covers the kept empty slab and a new one alike, as NewSlab counts its slab as empty.
    if (slab->used == 0) --emptySlabs_;
    std::size_t word = 0;
    while (slab->freeSlots[word] == 0) ++word;
    // Lowest set bit of the first nonzero word. If word 0 is 0 and word 1 ends in binary 1100, the
    // bit is 2 and the slot 64 + 2 = 66.
    const auto bit = static_cast<std::size_t>(std::countr_zero(slab->freeSlots[word]));
    slab->freeSlots[word] &= ~(std::uint64_t{1} << bit);
    ++slab->used;
    ++live_;
    char* slot = reinterpret_cast<char*>(slab) + firstSlot_ + (word * 64 + bit) * slotBytes_;
    BRISAL_UNPOISON(slot, slotBytes_);
    return slot;
}

std::size_t SlabArena::IndexOf(const Slab* slab) const {
    return static_cast<std::size_t>(std::lower_bound(slabs_.begin(), slabs_.end(), slab) - slabs_.begin());
}

void SlabArena::Free(void* slot) {
    const auto address = reinterpret_cast<std::uintptr_t>(slot);
    // Clears the low 14 bits. With 48-byte slots, address 0x24CF0 gives slab 0x24000 and offset
    // 3312, and (3312 - 144) / 48 = 66.
    Slab* slab = reinterpret_cast<Slab*>(address & ~std::uintptr_t{kSlabBytes - 1});
    SlabArena& arena = *slab->arena;
    const std::size_t index =
        (address - reinterpret_cast<std::uintptr_t>(slab) - arena.firstSlot_) / arena.slotBytes_;
    slab->freeSlots[index / 64] |= std::uint64_t{1} << (index % 64);
    --slab->used;
    --arena.live_;
    BRISAL_POISON(slot, arena.slotBytes_);
    const std::size_t at = arena.IndexOf(slab);
    if (slab->used == 0) {
        // One empty slab stays for the next spawn, so a pool or a chunk build that frees and makes
        // again does not go back to the heap each time.
        if (arena.emptySlabs_ > 0) {
            // This slab was not yet counted in emptySlabs_, so the count stays as it is.
            arena.Release(slab);
            return;
        }
        ++arena.emptySlabs_;
    }
    // Moves the search back if this slab lies before it; otherwise Allocate would pass over the
    // freed slot.
    arena.searchFrom_ = std::min(arena.searchFrom_, at);
}

void SlabArena::Release(Slab* slab) {
    // The slab had a free slot, so it lies at or past searchFrom_: the slabs before stay full.
    slabs_.erase(slabs_.begin() + static_cast<std::ptrdiff_t>(IndexOf(slab)));
    BRISAL_UNPOISON(slab, kSlabBytes);
    slab->~Slab();
    ::operator delete (static_cast<void*>(slab), std::align_val_t{kSlabBytes});
}

SlabArena& SlabArena::ForSize(std::size_t size, std::size_t align) {
    // Size classes of 16 bytes for each alignment up to the largest a slab takes.
    constexpr std::size_t kClasses = kMaxSlotBytes / kMinSlotBytes + 1;
    constexpr std::size_t kAligns = 3;  // 16, 32, 64
    static SlabArena* arenas[kAligns][kClasses] = {};
    align = std::max(align, kMinSlotBytes);
    const std::size_t a = align <= 16 ? 0 : align <= 32 ? 1 : 2;
    // Rounding makes near sizes share an arena: 100 bytes aligned to 32 become 128, class 8. The
    // size must pass Fits first, or the index could leave the table.
    const std::size_t rounded = RoundUp(size, std::size_t{16} << a);
    SlabArena*& arena = arenas[a][rounded / kMinSlotBytes];
    if (!arena) arena = new SlabArena(rounded, std::size_t{16} << a);  // never destroyed, like ForType's
    return *arena;
}

}  // namespace brisal
