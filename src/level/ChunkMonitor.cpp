#include "level/ChunkMonitor.h"

#include "platform/engine/Log.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {
// A template is named after the last part of its resource path ("Levels/Woods/Chunk_Gate").
std::string TemplateName(const TemplateRef& templ) {
    const std::string& path = templ.path();
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void Segment::ChunkMonitor::StartTiming(const TemplateRef&) {
    RegisterReset();
    _stopWatch = std::chrono::steady_clock::now();
}

void Segment::ChunkMonitor::EndTiming(const TemplateRef& templ) {
    const auto elapsed = std::chrono::steady_clock::now() - _stopWatch;
    // Whole milliseconds, as the warning reports them.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    std::string name = TemplateName(templ);
    const double micros = std::chrono::duration<double, std::micro>(elapsed).count();
    if (micros > _worstMicroseconds) {
        _worstMicroseconds = micros;
        _worstChunk = name;
    }
    Record(name, static_cast<float>(ms));
}

void Segment::ChunkMonitor::Record(const std::string& templateName, float milliseconds) {
    RegisterReset();
    _chunkTimes[_cacheIndex] = milliseconds;
    _chunks[_cacheIndex] = templateName;
    _cacheIndex = (_cacheIndex + 1) % NumChunkTimesCached;
    // Counted rather than read off the last slot: a chunk made in under a millisecond leaves a 0
    // there, which would hold the average back (or freeze an old one) however slow later chunks are.
    if (_timesRecorded < NumChunkTimesCached) ++_timesRecorded;
    if (_timesRecorded == NumChunkTimesCached) {
        float sum = 0;
        for (float t : _chunkTimes) sum += t;
        _avg = sum * 0.0625f;
    }
    if (_avg > 0 && milliseconds > _avg)
        Log::Warning("Chunk: {} took {}ms to instantiate. Avg is {}ms", templateName, milliseconds, _avg);
}

void Segment::ChunkMonitor::Reset() {
    _chunkTimes.fill(0);
    for (auto& name : _chunks) name.clear();
    _cacheIndex = 0;
    _timesRecorded = 0;
    _avg = -1;
    _worstMicroseconds = 0;
    _worstChunk.clear();
}

void Segment::ChunkMonitor::RegisterReset() {
    static const char key = 0;
    EngineStatics::ResetAtTeardown(&key, [] { Reset(); });
}

}  // namespace brisal
