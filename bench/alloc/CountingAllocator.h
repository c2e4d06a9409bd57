#pragma once
// The allocation benchmarks' replacement of the global operator new: it counts every allocation
// and its bytes, and on request records the call stack of each one made while a frame is traced,
// so a run can say not only how much flight allocates but where.
//
// Tracing is for looking, not for measuring: set BRISAL_ALLOC_STACKS=<file> and the combat run
// writes the stacks it saw (with their counts a frame) to that file, symbolised by addr2line.

#include <cstdint>
#include <string>

namespace brisal::bench {

struct HeapCount {
    std::uint64_t allocations = 0;
    std::uint64_t bytes = 0;
};

// Allocations and bytes made so far by the whole program.
HeapCount HeapAllocations();

// Stack recording. Stacks seen between BeginTracedFrame and EndTracedFrame are kept in one of two
// tables, chosen at the end of the frame (frames that build a chunk are kept apart). Recording
// needs no heap of its own; stacks beyond the tables' fixed room are counted as dropped.
bool StackTracingRequested();
void BeginTracedFrame();
void EndTracedFrame(bool chunkBuilt);
// Writes both tables, most frequent first, counts divided by the frames traced of each kind.
void WriteStacks(const std::string& path, std::uint64_t framesWithoutChunk, std::uint64_t framesWithChunk);

}  // namespace brisal::bench
