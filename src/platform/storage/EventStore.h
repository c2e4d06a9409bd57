#pragma once
// A local log of analytics events in an SQLite file (<data dir>/analytics.sqlite), written on a
// worker thread so that no frame waits on the disk. The table is bounded in rows and in bytes:
// past either bound the oldest events go first (one log line a session says so). Events keep a
// "sent" flag for an uploader, so what has not been sent yet survives a restart.
//
// The table, for a developer with the sqlite3 tool:
//   events(id INTEGER PRIMARY KEY, time TEXT, frame INTEGER, name TEXT, params TEXT, sent INTEGER)
// params is a JSON object of the event's named values.
//
// Append, RequestUnsent, MarkSent and Poll are for one thread (the main thread); answers come back
// through Poll on it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brisal {

struct StoredEvent {
    std::int64_t id = 0;
    std::string time;  // UTC, ISO 8601
    std::int64_t frame = 0;
    std::string name;
    std::string params;  // a JSON object
};

struct EventStoreLimits {
    std::size_t maxRows = 20000;
    std::size_t maxBytes = 4 * 1024 * 1024;  // names, times and parameters together
    std::size_t maxQueued = 2000;            // events waiting for the worker; more are refused
};

class EventStore {
public:
    using Batch = std::function<void(std::vector<StoredEvent>)>;

    // Opens (or makes) the file on the worker; a damaged file is set aside as .bad-<time> and a
    // fresh one started. A path of ":memory:" keeps the events in memory (tests).
    EventStore(std::string path, EventStoreLimits limits = {});
    // Writes what is queued, then stops the worker.
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Queues one event; false (nothing queued) when the queue is full or the store unusable.
    bool Append(std::string name, std::string params, std::string time, std::int64_t frame);
    // Asks for up to max unsent events, oldest first; done runs from Poll.
    void RequestUnsent(std::size_t max, Batch done);
    // Marks every event up to and including id as sent.
    void MarkSent(std::int64_t upToId);
    // Runs the answers that are ready.
    void Poll();
    // Waits until the worker has done everything queued so far (tests, shutdown).
    void Drain();

    // False once the file could not be opened at all.
    bool Usable() const;
    // Events refused at Append, and events dropped from the table for its bounds, this session.
    std::size_t Refused() const;
    std::size_t Dropped() const;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace brisal
