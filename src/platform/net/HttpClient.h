#pragma once
// Plain HTTP and HTTPS requests for the game's online services (a world clock, an analytics
// collector), made on one worker thread so that no frame ever waits on the network. Every answer
// is bounded: a body past maxResponseBytes, a redirect chain past maxRedirects, or a request that
// runs past its timeout (in all, not per read) ends as an error and its body is dropped. Finished
// requests are handed back on the main thread by Poll, in the order they were sent.
//
// An address is "http://host[:port]/path" or "https://...". HTTPS goes through OpenSSL and
// verifies the server's certificate against the system's authorities.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brisal {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;  // sent with POST
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 5.0;
    std::size_t maxResponseBytes = 64 * 1024;
    int maxRedirects = 3;
};

struct HttpResponse {
    int status = 0;  // 0 when no answer came
    std::string body;
    std::string contentType;
    std::string location;  // a redirect's target, as the server gave it
    std::string error;     // empty when an answer came in full
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

// The parts of an address, or nothing (after logging nothing: the caller says what it was for).
struct HttpAddress {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 0;
    std::string path;  // "/" at least
    // "https://host:port", what the connection is made to.
    std::string Origin() const;
};
bool ParseHttpAddress(const std::string& url, HttpAddress& out);

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;

    HttpClient();
    // Stops a request in flight and joins the worker; requests not yet answered never call Done.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a request; done runs later from Poll, on the thread that polls.
    void Send(HttpRequest request, Done done);
    // Runs Done for every request that finished since the last call.
    void Poll();
    // Requests sent whose Done has not run yet.
    std::size_t Pending() const;

    // Makes the request at once on the calling thread: the worker's own step, following redirects.
    static HttpResponse Perform(const HttpRequest& request);

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace brisal
