// The desktop client; the browser build has its own (HttpClientBrowser.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/net/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace brisal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";
constexpr std::size_t kMaxUrlLength = 2048;

// Holds a duration between 1 ms and one hour, then splits it into whole seconds and leftover
// microseconds, as the socket timeouts take it: 2.5 gives {2, 500000}.
std::pair<time_t, time_t> SplitSeconds(double seconds) {
    const auto us = static_cast<long long>(std::clamp(seconds, 0.001, 3600.0) * 1e6);
    return {static_cast<time_t>(us / 1000000), static_cast<time_t>(us % 1000000)};
}

// A redirect's target against the address it came from: absolute, or a path on the same origin.
std::string ResolveLocation(const HttpAddress& from, const std::string& location) {
    if (location.rfind("http://", 0) == 0 || location.rfind("https://", 0) == 0) return location;
    if (!location.empty() && location.front() == '/') return from.Origin() + location;
    // Any other form, such as "next.html", becomes an empty string, which PerformFollowing's next
    // parse turns into an address error.
    return {};
}

// One request without redirects. stopper, when set, receives the client so another thread can stop it.
HttpResponse PerformOnce(const HttpRequest& request, const HttpAddress& address, Clock::time_point deadline,
                         const std::function<void(httplib::Client*)>& stopper) {
    HttpResponse out;
    httplib::Client client(address.Origin());
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) {
        out.error = "timed out";
        return out;
    }
    // The sockets give up a little after the deadline, so a stalled answer reads as timed out.
    const auto [sec, usec] = SplitSeconds(left + 0.1);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    // PerformFollowing handles redirects itself, so that each hop is counted, its target parsed
    // again and the shared deadline kept.
    client.set_follow_location(false);
    if (address.scheme == "https") {
        client.enable_server_certificate_verification(true);
        if (std::error_code ec; std::filesystem::exists(kSystemAuthorities, ec))
            client.set_ca_cert_path(kSystemAuthorities);
    }
    if (stopper) stopper(&client);

    httplib::Request req;
    req.method = request.method;
    req.path = address.path;
    for (const auto& [key, value] : request.headers) req.headers.emplace(key, value);
    if (request.method == "POST") {
        req.body = request.body;
        req.headers.emplace("Content-Type", request.contentType);
    }
    bool tooBig = false, late = false;
    // The body arrives in pieces, and each is checked before it is appended, so out.body never
    // grows past the limit: with 65536 allowed and 65000 held, a piece of 1000 ends the transfer.
    // Returning false makes send fail, so the two flags keep the real reason.
    req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        if (Clock::now() > deadline) {
            late = true;
            return false;
        }
        if (out.body.size() + length > request.maxResponseBytes) {
            tooBig = true;
            return false;
        }
        out.body.append(data, length);
        return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool answered = client.send(req, res, error);
    // The client lives on this stack frame, so its pointer is withdrawn before the function
    // returns; otherwise the worker's destructor could stop a client that is gone.
    if (stopper) stopper(nullptr);
    // The size and time checks come before the test of answered, because a refused piece also
    // makes send fail and would be reported as a general transfer error.
    if (tooBig) {
        out.body.clear();
        out.error = "the answer is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
        return out;
    }
    if (late || Clock::now() > deadline) {
        out.body.clear();
        out.error = "timed out";
        return out;
    }
    if (!answered) {
        out.body.clear();
        out.error = httplib::to_string(error);
        return out;
    }
    // An answer such as 404 still counts as complete: error stays empty and the status alone makes
    // Ok() false.
    out.status = res.status;
    out.contentType = res.get_header_value("Content-Type");
    out.location = res.get_header_value("Location");
    return out;
}

HttpResponse PerformFollowing(const HttpRequest& request,
                              const std::function<void(httplib::Client*)>& stopper) {
    // One deadline is fixed for the whole chain. With a 5 second timeout, a first hop that takes 2
    // seconds leaves 3 for all that follow.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::microseconds(
                           static_cast<long long>(std::clamp(request.timeoutSeconds, 0.001, 3600.0) * 1e6));
    std::string url = request.url;
    for (int hop = 0;; ++hop) {
        HttpAddress address;
        if (url.size() > kMaxUrlLength || !ParseHttpAddress(url, address)) {
            HttpResponse bad;
            bad.error = "not an http or https address";
            return bad;
        }
        HttpResponse answer = PerformOnce(request, address, deadline, stopper);
        const bool redirect =
            answer.error.empty() && answer.status >= 300 && answer.status < 400 && !answer.location.empty();
        if (!redirect) return answer;
        // With maxRedirects at 3, hops 0 to 2 may redirect and a redirect at hop 3 is an error, so
        // at most four requests go out. The status stays that of the last redirect.
        if (hop >= request.maxRedirects) {
            answer.error = "more than " + std::to_string(request.maxRedirects) + " redirects";
            answer.body.clear();
            return answer;
        }
        url = ResolveLocation(address, answer.location);
    }
}

}  // namespace

// Blocks the caller until an answer, an error or the deadline; with no stopper, another thread
// cannot cut it short.
HttpResponse HttpClient::Perform(const HttpRequest& request) {
    return PerformFollowing(request, nullptr);
}

// Runs requests one at a time on its own thread. Send puts a job in queue_, Run performs it and
// moves the result to finished_, and Poll delivers it on the calling thread. One mutex guards all
// the shared fields but is not held during the network transfer, so Send and Poll need not wait
// for it.
class HttpClient::Worker {
public:
    Worker() : thread_([this] { Run(); }) {}
    // The flag is set under the lock so that Run cannot miss it between testing its wait condition
    // and going to sleep. Stopping the client in flight keeps join from waiting out a slow answer.
    // Queued and undelivered requests are dropped without calling Done.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            if (inFlight_) inFlight_->stop();
        }
        wake_.notify_all();
        thread_.join();
    }

    void Send(HttpRequest request, Done done) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({std::move(request), std::move(done)});
            ++pending_;
        }
        wake_.notify_one();
    }

    void Poll() {
        std::vector<std::pair<Done, HttpResponse>> finished;
        {
            // The results are swapped out under the lock and the callbacks run after it is
            // released, so a Done may call Send or Pending without deadlocking on the
            // non-recursive mutex. A request it sends is delivered by a later Poll.
            std::lock_guard lock(mutex_);
            finished.swap(finished_);
            pending_ -= finished.size();
        }
        for (auto& [done, response] : finished)
            if (done) done(response);
    }

    std::size_t Pending() const {
        std::lock_guard lock(mutex_);
        return pending_;
    }

private:
    struct Job {
        HttpRequest request;
        Done done;
    };

    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Tested before the queue is touched, so shutdown leaves waiting jobs unstarted.
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            HttpResponse response = PerformFollowing(job.request, [this](httplib::Client* client) {
                std::lock_guard lock(mutex_);
                inFlight_ = client;
                if (client && stopping_) client->stop();
            });
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            finished_.emplace_back(std::move(job.done), std::move(response));
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::pair<Done, HttpResponse>> finished_;
    // Counts queued, running and finished requests alike; it falls only when Poll collects them.
    std::size_t pending_ = 0;
    // Set only while PerformOnce has its client registered, and null between hops and between
    // jobs.
    httplib::Client* inFlight_ = nullptr;
    bool stopping_ = false;
    // Declared last because the thread starts in the constructor and Run uses the mutex, the queue
    // and the flag at once; members are built in declaration order.
    std::thread thread_;
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}
// Defined here, where Worker is complete; the header only declares it, and unique_ptr could not
// delete it there.
HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest request, Done done) {
    worker_->Send(std::move(request), std::move(done));
}

void HttpClient::Poll() {
    worker_->Poll();
}

std::size_t HttpClient::Pending() const {
    return worker_->Pending();
}

}  // namespace brisal

#endif  // __EMSCRIPTEN__
