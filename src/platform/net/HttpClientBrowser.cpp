// The browser build's client: a page may not open sockets, so every request ends, on the next
// Poll, as an error saying so (the services that ask fall back as they do offline).
#ifdef __EMSCRIPTEN__
#include <deque>

#include "platform/net/HttpClient.h"

namespace brisal {
namespace {

HttpResponse Refused() {
    HttpResponse r;
    r.error = "the browser build makes no network requests";
    return r;
}

}  // namespace

class HttpClient::Worker {
public:
    std::deque<Done> waiting;
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}
HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest, Done done) {
    worker_->waiting.push_back(std::move(done));
}

void HttpClient::Poll() {
    std::deque<Done> due;
    due.swap(worker_->waiting);
    for (Done& done : due)
        if (done) done(Refused());
}

std::size_t HttpClient::Pending() const {
    return worker_->waiting.size();
}

HttpResponse HttpClient::Perform(const HttpRequest&) {
    return Refused();
}

}  // namespace brisal

#endif  // __EMSCRIPTEN__
