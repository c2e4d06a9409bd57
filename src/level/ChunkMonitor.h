#pragma once
// Instrumentation of chunk creation: the last 16 creation times in a ring, and a warning for every
// chunk slower than the ring's average once the ring has been filled. It only reports; nothing is
// skipped. The ring is process-wide and starts empty with each engine.

#include <array>
#include <chrono>
#include <string>

#include "level/Segment.h"

namespace brisal {

class Segment::ChunkMonitor {
public:
    static constexpr int NumChunkTimesCached = 16;

    static void StartTiming(const TemplateRef& templ);
    static void EndTiming(const TemplateRef& templ);
    // Writes one measured time (milliseconds) into the ring; EndTiming's second half.
    static void Record(const std::string& templateName, float milliseconds);

    static float average() { return _avg; }
    static int cacheIndex() { return _cacheIndex; }
    static float timeAt(int slot) { return _chunkTimes[slot]; }
    static const std::string& chunkAt(int slot) { return _chunks[slot]; }
    static void Reset();

    // The slowest chunk creation timed since the last reset, to the microsecond (benchmarks).
    static double worstMicroseconds() { return _worstMicroseconds; }
    static const std::string& worstChunk() { return _worstChunk; }

private:
    static void RegisterReset();

    static inline std::array<float, NumChunkTimesCached> _chunkTimes{};
    static inline std::array<std::string, NumChunkTimesCached> _chunks{};
    static inline int _cacheIndex = 0;
    static inline int _timesRecorded = 0;  // up to NumChunkTimesCached: the ring is full from then on
    static inline float _avg = -1;
    static inline std::chrono::steady_clock::time_point _stopWatch{};
    static inline double _worstMicroseconds = 0;
    static inline std::string _worstChunk;
};

}  // namespace brisal
