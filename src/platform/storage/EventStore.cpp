/*
 * Keeps analytics events in an SQLite table, with a background thread doing the database work
 * while callers only queue jobs. The thread takes the whole queue at once and runs it in order
 * inside one transaction. Query results and log lines travel back through two lists guarded by the
 * same mutex as the queue, and Poll empties them on the calling thread. The database handle, the
 * prepared statements and the row and byte counts are used without the lock, so they must stay
 * with the thread that processes jobs. An Emscripten build has no such thread and runs the queue
 * from Poll, Drain and the destructor.
 */
#include "platform/storage/EventStore.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/storage/DurableFile.h"

namespace brisal {
namespace {

// SQLite assigns the id on insert, normally one above the largest in the table, so ordering by id
// is ordering by age. IF NOT EXISTS leaves a table from an earlier session as it is.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time TEXT NOT NULL, frame INTEGER NOT NULL, "
    "name TEXT NOT NULL, params TEXT NOT NULL, sent INTEGER NOT NULL DEFAULT 0)";

struct AppendJob {
    StoredEvent event;
};
struct UnsentJob {
    std::size_t max = 0;
    EventStore::Batch done;
};
struct SentJob {
    std::int64_t upTo = 0;
};
using Job = std::variant<AppendJob, UnsentJob, SentJob>;

// Has to count the same bytes as the SUM in Measure, because bytes_ is set there and advanced by
// this. A name of 5 bytes, params of 20 and a time of 24 count as 49.
std::size_t EventBytes(const StoredEvent& e) {
    return e.name.size() + e.params.size() + e.time.size();
}

}  // namespace

class EventStore::Worker {
public:
    // A page has no threads: there the store opens at once and does its work on the frame (Poll).
    Worker(std::string path, EventStoreLimits limits) : path_(std::move(path)), limits_(limits) {
#ifndef __EMSCRIPTEN__
        thread_ = std::thread([this] { Run(); });
#else
        usable_ = Open();
        busy_ = false;
#endif
    }
    ~Worker() {
#ifndef __EMSCRIPTEN__
        {
            // Setting the flag under the mutex keeps the worker from missing it between testing
            // its wait condition and going to sleep, which would leave the join below waiting
            // forever.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
#else
        RunPending();
        Close();
#endif
        // Comes after the join, so notes made during the last jobs are written too.
        EmitNotes();
    }

    bool Append(StoredEvent e) {
        std::lock_guard lock(mutex_);
        // Jobs of every kind count toward the limit, but not those the worker has already taken.
        // With maxQueued at 2000, an append that finds 2000 jobs waiting is refused.
        if (!usable_ || jobs_.size() >= limits_.maxQueued) {
            ++refused_;
            return false;
        }
        jobs_.push_back(AppendJob{std::move(e)});
        wake_.notify_one();
        return true;
    }
    // Applies neither the queue limit nor the usable check, so a request made to an unusable store
    // still reaches Process, which answers it with an empty batch.
    void Queue(Job job) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        wake_.notify_one();
    }
    void Poll() {
#ifdef __EMSCRIPTEN__
        RunPending();
#endif
        EmitNotes();
        std::vector<std::pair<Batch, std::vector<StoredEvent>>> ready;
        {
            std::lock_guard lock(mutex_);
            // The answers are taken out under the lock and run after it is released, so a callback
            // may call Append, RequestUnsent or MarkSent without deadlocking on the mutex.
            ready.swap(answers_);
        }
        for (auto& [done, events] : ready)
            if (done) done(std::move(events));
    }
    void Drain() {
#ifdef __EMSCRIPTEN__
        RunPending();
        return;
#endif
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, since the worker empties it before processing; busy_
        // covers the jobs in hand. Answers produced meanwhile still wait for the next Poll.
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    bool Usable() const {
        std::lock_guard lock(mutex_);
        return usable_;
    }
    std::size_t Refused() const {
        std::lock_guard lock(mutex_);
        return refused_;
    }
    std::size_t Dropped() const {
        return dropped_.load();
    }

private:
    // The log is the main thread's: the worker leaves its lines here for Poll to write.
    template <typename... Args>
    void Note(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        // The mutex is not recursive, so Note must not be called while it is held.
        std::string line = fmt::format(f, std::forward<Args>(args)...);
        std::lock_guard lock(mutex_);
        // Lines beyond sixteen between two calls of EmitNotes are discarded, which bounds the list
        // if nobody polls.
        if (notes_.size() < 16) notes_.push_back({level, std::move(line)});
    }
    void EmitNotes() {
        std::vector<LogLine> notes;
        {
            std::lock_guard lock(mutex_);
            notes.swap(notes_);
        }
        for (const LogLine& n : notes) Log::Write(n.level, n.text);
    }

    void RunPending() {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
        }
        if (!jobs.empty()) Process(jobs);
    }

    void Run() {
        const bool opened = Open();
        {
            std::lock_guard lock(mutex_);
            usable_ = opened;
        }
        for (;;) {
            std::deque<Job> jobs;
            {
                std::unique_lock lock(mutex_);
                // The first pass reports that opening has finished, later ones that a batch is
                // done. Clearing the flag and testing the queue under one lock lets Drain see a
                // consistent state.
                busy_ = false;
                idle_.notify_all();
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Woken with an empty queue means stopping. If jobs remain when stopping_ is set,
                // they are processed first and the next pass ends the loop.
                if (jobs_.empty()) break;
                jobs.swap(jobs_);
                busy_ = true;
            }
            Process(jobs);
        }
        Close();
    }

    bool OpenAt() {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            return false;
        sqlite3_busy_timeout(db_, 1000);
        // The journal in WAL keeps a reader (the sqlite3 tool) from blocking the writer.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema})
            if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        return Prepare();
    }

    bool Open() {
        if (OpenAt()) return Measure();
        // The message belongs to the connection, so it is copied before Close.
        Note(LogLevel::Warning, "Analytics store: {} cannot be used ({}); setting it aside", path_,
             std::string(db_ ? sqlite3_errmsg(db_) : "no database"));
        Close();
        if (path_ != ":memory:") {
            const std::string why = durable::MoveAside(path_, durable::SideFileFor(path_));
            // A write-ahead log left beside the path belongs to the old database and must not be
            // found by the fresh one.
            for (const char* suffix : {"-wal", "-shm"}) durable::RemoveFile(path_ + suffix);
            if (why.empty() && OpenAt()) return Measure();
            Close();
        }
        Note(LogLevel::Error, "Analytics store: no store at {}; events are not kept this session", path_);
        return false;
    }

    void Close() {
        // Statements are finalized first, because sqlite3_close refuses a connection that still
        // has any. Nulling the pointers lets Close run again after a second failed attempt.
        for (sqlite3_stmt** s : {&insert_, &unsent_, &markSent_, &dropOldest_})
            if (*s) sqlite3_finalize(*s), *s = nullptr;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    bool Prepare() {
        auto prep = [this](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v2(db_, sql, -1, out, nullptr) == SQLITE_OK;
        };
        return prep("INSERT INTO events(time, frame, name, params) VALUES(?,?,?,?)", &insert_) &&
               prep("SELECT id, time, frame, name, params FROM events WHERE sent = 0 ORDER BY id LIMIT ?",
                    &unsent_) &&
               prep("UPDATE events SET sent = 1 WHERE id <= ? AND sent = 0", &markSent_) &&
               prep("DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?)",
                    &dropOldest_);
    }

    // The rows and bytes already in the file, so the bounds hold across restarts.
    bool Measure() {
        // The casts to BLOB make length count bytes instead of characters: "é" in UTF-8 is one
        // character but two bytes. COALESCE turns the NULL sum of an empty table into 0.
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_,
                               "SELECT COUNT(*), COALESCE(SUM(length(CAST(name AS BLOB)) + "
                               "length(CAST(params AS BLOB)) + length(CAST(time AS BLOB))), 0) FROM events",
                               -1, &s, nullptr) != SQLITE_OK)
            return false;
        if (sqlite3_step(s) == SQLITE_ROW) {
            rows_ = static_cast<std::size_t>(sqlite3_column_int64(s, 0));
            bytes_ = static_cast<std::size_t>(sqlite3_column_int64(s, 1));
        }
        sqlite3_finalize(s);
        return true;
    }

    void Process(std::deque<Job>& jobs) {
        if (!db_) {
            // Nothing can be answered from a store that never opened: the batches come back empty.
            for (Job& job : jobs)
                if (auto* u = std::get_if<UnsentJob>(&job)) Answer(std::move(u->done), {});
            return;
        }
        // One transaction for the whole batch costs one commit instead of one per event.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        for (Job& job : jobs) {
            if (auto* a = std::get_if<AppendJob>(&job)) Insert(a->event);
            if (auto* m = std::get_if<SentJob>(&job)) MarkSent(m->upTo);
            if (auto* u = std::get_if<UnsentJob>(&job)) {
                // What is asked for sees every append queued before it.
                Bound();
                Answer(std::move(u->done), Unsent(u->max));
            }
        }
        Bound();
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The message is read before ROLLBACK replaces it. The counts already include the rows
            // being undone, so they are measured again afterwards.
            Note(LogLevel::Warning, "Analytics store: a write failed ({}); those events are lost",
                 std::string(sqlite3_errmsg(db_)));
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            Measure();
        }
    }

    // The event's id is not bound, as SQLite chooses it, and sent takes its default of 0. The
    // reset is needed before a statement that has run can be bound again.
    void Insert(const StoredEvent& e) {
        sqlite3_reset(insert_);
        sqlite3_bind_text(insert_, 1, e.time.data(), static_cast<int>(e.time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert_, 2, e.frame);
        sqlite3_bind_text(insert_, 3, e.name.data(), static_cast<int>(e.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 4, e.params.data(), static_cast<int>(e.params.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert_) != SQLITE_DONE) return;
        ++rows_;
        bytes_ += EventBytes(e);
    }

    // Marked rows stay in the table and keep counting toward the bounds until Bound drops them.
    void MarkSent(std::int64_t upTo) {
        sqlite3_reset(markSent_);
        sqlite3_bind_int64(markSent_, 1, upTo);
        sqlite3_step(markSent_);
    }

    // Drops the oldest events until both bounds hold again, a twentieth of the table more than
    // needed at a time, so that a full table is not trimmed on every write.
    void Bound() {
        // Age alone decides what goes, sent or not. With maxRows at 20000 and 20001 rows, the
        // excess is 1 and the twentieth 1000, so 1001 rows go and 19000 remain.
        while (rows_ > limits_.maxRows || bytes_ > limits_.maxBytes) {
            std::size_t step = rows_ > limits_.maxRows ? rows_ - limits_.maxRows : 0;
            if (bytes_ > limits_.maxBytes && rows_ > 0) {
                // Estimates how many rows the excess bytes take up. At 400 bytes a row and 1000
                // bytes over, that is 1000 / 400 + 1 = 3 rows.
                const std::size_t average = std::max<std::size_t>(bytes_ / rows_, 1);
                step = std::max(step, (bytes_ - limits_.maxBytes) / average + 1);
            }
            step = std::max<std::size_t>(step + rows_ / 20, 1);
            sqlite3_reset(dropOldest_);
            sqlite3_bind_int64(dropOldest_, 1, static_cast<sqlite3_int64>(step));
            if (sqlite3_step(dropOldest_) != SQLITE_DONE) return;
            const auto gone = static_cast<std::size_t>(sqlite3_changes(db_));
            if (!droppedLogged_) {
                Note(LogLevel::Warning,
                     "Analytics store: full ({} events, {} bytes at most); dropping the oldest",
                     limits_.maxRows, limits_.maxBytes);
                droppedLogged_ = true;
            }
            dropped_ += gone;
            // The dropped rows may be smaller than average, so the true totals are read back and
            // the loop tests them again. Stopping when nothing was deleted prevents an endless
            // loop.
            if (gone == 0 || !Measure()) return;
        }
    }

    std::vector<StoredEvent> Unsent(std::size_t max) {
        std::vector<StoredEvent> out;
        sqlite3_reset(unsent_);
        sqlite3_bind_int64(unsent_, 1, static_cast<sqlite3_int64>(max));
        auto text = [this](int col) {
            // The text is fetched before its byte count, the order SQLite advises, and the
            // explicit length keeps embedded zero bytes.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(unsent_, col));
            return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(unsent_, col)))
                     : std::string();
        };
        while (sqlite3_step(unsent_) == SQLITE_ROW)
            out.push_back({sqlite3_column_int64(unsent_, 0), text(1), sqlite3_column_int64(unsent_, 2),
                           text(3), text(4)});
        return out;
    }

    void Answer(Batch done, std::vector<StoredEvent> events) {
        std::lock_guard lock(mutex_);
        answers_.emplace_back(std::move(done), std::move(events));
    }

    const std::string path_;
    const EventStoreLimits limits_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* unsent_ = nullptr;
    sqlite3_stmt* markSent_ = nullptr;
    sqlite3_stmt* dropOldest_ = nullptr;
    std::size_t rows_ = 0;   // worker only
    std::size_t bytes_ = 0;  // worker only
    bool droppedLogged_ = false;
    // Atomic because Dropped reads it without taking the mutex.
    std::atomic<std::size_t> dropped_{0};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::pair<Batch, std::vector<StoredEvent>>> answers_;
    std::vector<LogLine> notes_;
    // Starts true so that events appended while the file is still being opened are queued, not
    // refused.
    bool usable_ = true;  // until the worker says otherwise
    bool busy_ = true;    // the worker is opening or processing
    bool stopping_ = false;
    std::size_t refused_ = 0;
    std::thread thread_;
};

EventStore::EventStore(std::string path, EventStoreLimits limits)
    : worker_(std::make_unique<Worker>(std::move(path), limits)) {}
// Defined here because destroying the unique_ptr needs the complete Worker type, which the header
// only declares.
EventStore::~EventStore() = default;

// The 0 is a placeholder id, and the arguments are reordered to match the fields of StoredEvent.
bool EventStore::Append(std::string name, std::string params, std::string time, std::int64_t frame) {
    return worker_->Append({0, std::move(time), frame, std::move(name), std::move(params)});
}
void EventStore::RequestUnsent(std::size_t max, Batch done) {
    worker_->Queue(UnsentJob{max, std::move(done)});
}
void EventStore::MarkSent(std::int64_t upToId) {
    worker_->Queue(SentJob{upToId});
}
void EventStore::Poll() {
    worker_->Poll();
}
void EventStore::Drain() {
    worker_->Drain();
}
bool EventStore::Usable() const {
    return worker_->Usable();
}
std::size_t EventStore::Refused() const {
    return worker_->Refused();
}
std::size_t EventStore::Dropped() const {
    return worker_->Dropped();
}

}  // namespace brisal
