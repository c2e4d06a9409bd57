#pragma once
// Where components live. Each component type made through the engine's factory gets its own
// arena of slabs, so the components a per-frame pass walks sit side by side in memory instead of
// scattered over the heap between their objects, strings and transforms. Components made with a
// plain `new` share an arena per size instead.
//
// A slab is a fixed block aligned to its own size, with a small header: a component's slab, and so
// its arena, is found from its address alone when it is freed. Addresses are stable for a
// component's life. A freed slot is reused before any higher one (the lowest free slot of the
// lowest slab with room), an arena grows one slab at a time, and a slab that empties goes back to
// the heap, except one per arena kept for the next spawn. Components too large or too aligned for
// a slab go to the heap as before. Main thread only, like everything that makes components.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brisal {

class SlabArena {
public:
    static constexpr std::size_t kSlabBytes = 16 * 1024;
    // Larger slots, or stricter alignments, are not worth a slab; they take the heap.
    static constexpr std::size_t kMaxSlotBytes = kSlabBytes / 8;
    static constexpr std::size_t kMaxAlign = 64;
    static constexpr bool Fits(std::size_t size, std::size_t align) {
        return size <= kMaxSlotBytes && align <= kMaxAlign;
    }

    SlabArena(std::size_t slotBytes, std::size_t align);
    ~SlabArena();
    SlabArena(const SlabArena&) = delete;
    SlabArena& operator=(const SlabArena&) = delete;

    void* Allocate();
    // Returns a slot to the arena it came from (any arena's slot).
    static void Free(void* slot);

    std::size_t slotBytes() const { return slotBytes_; }
    std::size_t SlotsPerSlab() const { return capacity_; }
    std::size_t SlabCount() const { return slabs_.size(); }
    std::size_t LiveCount() const { return live_; }

    // The arena of one component type, or of every plain-new component of one size.
    template <typename T>
    static SlabArena& ForType() {
        // Never destroyed: components can outlive static destruction order.
        static SlabArena& arena = *new SlabArena(sizeof(T), alignof(T));
        return arena;
    }
    static SlabArena& ForSize(std::size_t size, std::size_t align);

private:
    struct Slab;
    Slab* NewSlab();
    void Release(Slab* slab);
    std::size_t IndexOf(const Slab* slab) const;

    std::size_t slotBytes_;
    std::size_t firstSlot_;       // offset of slot 0 past the header
    std::size_t capacity_;        // slots a slab holds
    std::vector<Slab*> slabs_;    // in address order, so reuse fills the lowest addresses first
    std::size_t searchFrom_ = 0;  // no slab before this index has a free slot
    std::size_t emptySlabs_ = 0;
    std::size_t live_ = 0;
};

}  // namespace brisal
