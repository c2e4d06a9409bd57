/*
 * Replaces the global operator new and delete to count C++ allocations and, during a traced frame,
 * to record the call stack of each one that fits. A caller takes HeapAllocations before and after
 * a stretch of work and subtracts, since the counters only grow. For stacks, BeginTracedFrame and
 * EndTracedFrame bracket one frame: Record fills g_frame, then Merge folds it into one of two
 * tables of distinct stacks. WriteStacks comes last, turning the tables' addresses into function
 * names and writing them out by count. The recording buffers are fixed arrays, so storing a stack
 * needs no heap of its own.
 */
#include "CountingAllocator.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

std::atomic<std::uint64_t> g_news{0};
std::atomic<std::uint64_t> g_bytes{0};

// ---- stack recording (only while a traced frame runs) ----

constexpr int kDepth = 28;
constexpr int kSkip = 2;  // the recorder and operator new itself
constexpr size_t kFrameRoom = 1024;
constexpr size_t kTableRoom = 4096;

// Only the first depth entries of pcs are meaningful. Slots of g_frame are reused, so later
// entries can hold addresses from an earlier frame, and hashing or comparing must stop at depth.
struct Stack {
    std::array<void*, kDepth> pcs{};
    int depth = 0;
    std::uint64_t bytes = 0;
    std::uint64_t count = 0;
};

std::atomic<bool> g_tracing{false};
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
// Per thread, so an allocation made while this thread is inside Record is counted but not
// recorded. Without it, such an allocation would recurse, or wait forever on g_lock if the lock
// were already held.
thread_local bool t_inRecorder = false;

std::array<Stack, kFrameRoom> g_frame;
size_t g_frameUsed = 0;
// Totals build up over all traced frames. A slot whose count is 0 is empty.
std::array<Stack, kTableRoom> g_tables[2];  // [0] frames without a chunk build, [1] with one
std::uint64_t g_dropped = 0;

struct SpinGuard {
    SpinGuard() {
        while (g_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~SpinGuard() { g_lock.clear(std::memory_order_release); }
};

void Record(std::size_t n) {
    if (t_inRecorder) return;
    t_inRecorder = true;
    // Room for the skipped entries as well, so a deep stack still keeps kDepth callers: 30
    // captured less 2 leaves 28.
    void* pcs[kDepth + kSkip];
    const int depth = backtrace(pcs, kDepth + kSkip);
    {
        SpinGuard guard;
        if (g_frameUsed < kFrameRoom) {
            Stack& s = g_frame[g_frameUsed++];
            s.depth = std::max(0, depth - kSkip);
            std::copy(pcs + kSkip, pcs + kSkip + s.depth, s.pcs.begin());
            s.bytes = n;
            s.count = 1;
        } else {
            ++g_dropped;
        }
    }
    t_inRecorder = false;
}

size_t HashOf(const Stack& s) {
    size_t h = 1469598103934665603ull;
    for (int i = 0; i < s.depth; ++i)
        h = (h ^ reinterpret_cast<size_t>(s.pcs[static_cast<size_t>(i)])) * 1099511628211ull;
    return h;
}

// Open addressing with linear probing: from slot 4095 the search wraps to 0. Entries are never
// removed, so reaching an empty slot proves the stack is new. After kTableRoom tries the table is
// full and the stack is only counted as dropped.
void Merge(const Stack& s, std::array<Stack, kTableRoom>& table) {
    for (size_t i = HashOf(s) % kTableRoom, tries = 0; tries < kTableRoom;
         i = (i + 1) % kTableRoom, ++tries) {
        Stack& slot = table[i];
        if (slot.count == 0) {
            slot = s;
            return;
        }
        if (slot.depth == s.depth && std::equal(s.pcs.begin(), s.pcs.begin() + s.depth, slot.pcs.begin())) {
            slot.count += s.count;
            slot.bytes += s.bytes;
            return;
        }
    }
    ++g_dropped;
}

}  // namespace

void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(n, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) Record(n);
    // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
    // one byte. g_bytes still adds the 0 asked for.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // Forwards to the single-object form, so an array allocation is counted once.
    return ::operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace brisal::bench {

HeapCount HeapAllocations() {
    return {g_news.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)};
}

bool StackTracingRequested() {
    const char* path = std::getenv("BRISAL_ALLOC_STACKS");
    if (!path || !*path) return false;
    void* warm[4];
    backtrace(warm, 4);  // the first call loads the unwinder; keep that out of the traced frames
    return true;
}

void BeginTracedFrame() {
    SpinGuard guard;
    g_frameUsed = 0;
    g_tracing.store(true, std::memory_order_relaxed);
}

void EndTracedFrame(bool chunkBuilt) {
    // Recording stops before the merge, and Merge itself allocates nothing while the lock is held.
    g_tracing.store(false, std::memory_order_relaxed);
    SpinGuard guard;
    for (size_t i = 0; i < g_frameUsed; ++i) Merge(g_frame[i], g_tables[chunkBuilt ? 1 : 0]);
    g_frameUsed = 0;
}

namespace {

// "function at file:line" for each return address, through addr2line, one call per module.
std::map<void*, std::string> Symbolise(const std::vector<void*>& pcs) {
    std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byModule;
    for (void* pc : pcs) {
        // A return address points after its call, so 1 is taken off to land inside the call and
        // get its line. With a module base of 0x1000, address 0x5010 becomes offset 0x400f.
        // Addresses that dladdr cannot place get no name.
        Dl_info info{};
        if (dladdr(pc, &info) && info.dli_fname)
            byModule[info.dli_fname].push_back({pc, reinterpret_cast<std::uintptr_t>(pc) -
                                                        reinterpret_cast<std::uintptr_t>(info.dli_fbase) -
                                                        1});
    }
    std::map<void*, std::string> names;
    for (const auto& [module, entries] : byModule) {
        // Batches keep the command line bounded: 450 addresses run as 0-199, 200-399 and 400-449.
        for (size_t start = 0; start < entries.size(); start += 200) {
            std::string command = "addr2line -a -f -C -i -p -e '" + module + "'";
            const size_t end = std::min(entries.size(), start + 200);
            char hex[32];
            for (size_t i = start; i < end; ++i) {
                std::snprintf(hex, sizeof hex, " 0x%zx", static_cast<size_t>(entries[i].second));
                command += hex;
            }
            FILE* out = popen(command.c_str(), "r");
            if (!out) continue;
            char line[4096];
            // One before the batch, because the first address line advances it. For start 0 it
            // wraps to the largest size_t and the increment brings it back to 0; until then the
            // range check below ignores stray lines.
            size_t index = start - 1;
            while (std::fgets(line, sizeof line, out)) {
                std::string text(line);
                if (!text.empty() && text.back() == '\n') text.pop_back();
                // With -a each address opens a line starting with 0x, while -i adds further lines
                // for inlined callers. Those are appended to the same address's text.
                if (text.starts_with("0x")) {
                    ++index;
                    if (index >= end) break;
                    const size_t colon = text.find(": ");
                    names[entries[index].first] = colon == std::string::npos ? text : text.substr(colon + 2);
                } else if (index >= start && index < end) {
                    names[entries[index].first] += "\n        " + text;
                }
            }
            pclose(out);
        }
    }
    return names;
}

}  // namespace

void WriteStacks(const std::string& path, std::uint64_t framesWithoutChunk, std::uint64_t framesWithChunk) {
    // These point into g_tables, which is read without the lock, so tracing must have ended before
    // this call.
    std::vector<const Stack*> stacks[2];
    std::vector<void*> pcs;
    for (int t = 0; t < 2; ++t) {
        for (const Stack& s : g_tables[t])
            if (s.count) {
                stacks[t].push_back(&s);
                pcs.insert(pcs.end(), s.pcs.begin(), s.pcs.begin() + s.depth);
            }
        std::sort(stacks[t].begin(), stacks[t].end(),
                  [](const Stack* a, const Stack* b) { return a->count > b->count; });
    }
    // Stacks share many callers; sorting and removing duplicates means each address is looked up
    // once.
    std::sort(pcs.begin(), pcs.end());
    pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
    const auto names = Symbolise(pcs);
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    const char* titles[2] = {"frames without a chunk build", "frames that build a chunk"};
    const std::uint64_t frames[2] = {framesWithoutChunk, framesWithChunk};
    for (int t = 0; t < 2; ++t) {
        std::uint64_t total = 0;
        for (const Stack* s : stacks[t]) total += s->count;
        std::fprintf(f, "==== %s: %llu frames, %llu allocations (%.3f a frame), %zu stacks\n\n", titles[t],
                     static_cast<unsigned long long>(frames[t]), static_cast<unsigned long long>(total),
                     frames[t] ? static_cast<double>(total) / static_cast<double>(frames[t]) : 0.0,
                     stacks[t].size());
        for (const Stack* s : stacks[t]) {
            std::fprintf(f, "-- %llu allocations (%.4f a frame), %llu bytes\n",
                         static_cast<unsigned long long>(s->count),
                         frames[t] ? static_cast<double>(s->count) / static_cast<double>(frames[t]) : 0.0,
                         static_cast<unsigned long long>(s->bytes));
            for (int i = 0; i < s->depth; ++i) {
                const auto it = names.find(s->pcs[static_cast<size_t>(i)]);
                std::fprintf(f, "    %s\n", it == names.end() ? "?" : it->second.c_str());
            }
            std::fputc('\n', f);
        }
    }
    std::fprintf(f, "dropped (beyond the tables' room): %llu\n", static_cast<unsigned long long>(g_dropped));
    std::fclose(f);
}

}  // namespace brisal::bench
