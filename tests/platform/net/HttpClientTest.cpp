// The HTTP client against local servers on the loopback address: a good answer, answers it must
// refuse (too large, too late, redirected in a loop, refused), addresses it must not use, and a
// client torn down with a request in flight. Nothing here leaves the machine.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/LocalServer.h"

namespace brisal::testing {
namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // The server is already listening at this point, so the routes are all added here, before a
    // test sends its first request.
    void SetUp() override {
        auto& s = local_.server();
        s.Get("/time", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"datetime":"2027-01-04T10:00:00"})", "application/json");
        });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        });
        s.Get("/late", [this](const httplib::Request&, httplib::Response& res) {
            // Stall ends early once the server is being stopped, so a client that has given up
            // does not cost the test the full 1.5 s at teardown.
            local_.Stall(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/time"); });
        s.Post("/events", [](const httplib::Request& req, httplib::Response& res) {
            // Answers with the length of the body it received, which lets a test check that a POST
            // arrived whole.
            res.set_content(std::to_string(req.body.size()), "text/plain");
        });
    }
    HttpRequest Get(const std::string& path, double timeout = 2.0) {
        HttpRequest r;
        r.url = local_.Url(path);
        r.timeoutSeconds = timeout;
        // A low cap on purpose: /huge sends 1 << 20 = 1048576 bytes and must run into it, while
        // the small answers fit easily.
        r.maxResponseBytes = 4096;
        return r;
    }
    LocalServer local_;
};

TEST_F(HttpClientTest, AnswersAndRefusals) {
    struct Case {
        const char* path;
        double timeout;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        {"/time", 2.0, true, ""},
        {"/moved", 2.0, true, ""},  // one redirect is followed
        {"/huge", 2.0, false, "larger than 4096"},
        {"/late", 0.3, false, "timed out"},
        {"/loop", 2.0, false, "redirects"},
        {"/missing", 2.0, false, ""},  // a 404 is an answer, not an error, and not Ok
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = HttpClient::Perform(Get(c.path, c.timeout));
        EXPECT_EQ(r.Ok(), c.ok) << r.error << " " << r.status;
        // Searching for an empty string finds it at position 0, so cases without an expected text
        // pass this check whatever the error says.
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        if (c.ok) {
            EXPECT_NE(r.body.find("2027-01-04"), std::string::npos);
        }
        if (!r.error.empty()) {
            EXPECT_TRUE(r.body.empty()) << "a refused answer keeps no body";
        }
    }
    HttpRequest post = Get("/events");
    post.method = "POST";
    post.body = R"([{"event":"start"}])";
    const HttpResponse posted = HttpClient::Perform(post);
    EXPECT_TRUE(posted.Ok()) << posted.error;
    // The body is 19 bytes long, so the server answers "19".
    EXPECT_EQ(posted.body, std::to_string(post.body.size()));
}

TEST_F(HttpClientTest, AddressesThatCannotBeUsed) {
    // Among these are a foreign scheme, a missing host, a port above 65535, an empty port, user
    // information, a space and no scheme at all. Each must be turned down by the parser and, when
    // given to Perform, come back as an error rather than an exception or a crash.
    for (const char* url :
         {"", "ftp://127.0.0.1/", "http://", "http:///path", "http://127.0.0.1:99999/", "http://127.0.0.1:/",
          "http://user@127.0.0.1/", "http://127.0.0.1/a b", "127.0.0.1/time", "http://host name/"}) {
        SCOPED_TRACE(url);
        HttpAddress address;
        EXPECT_FALSE(ParseHttpAddress(url, address));
        HttpRequest r;
        r.url = url;
        EXPECT_FALSE(HttpClient::Perform(r).error.empty());
    }
    HttpAddress a;
    ASSERT_TRUE(ParseHttpAddress("HTTPS://example.org/api/timezone/Europe/London", a));
    // The scheme is compared without regard to case and written back in lower case, and the origin
    // spells out the default port 443 even though the address named none.
    EXPECT_EQ(a.Origin(), "https://example.org:443");
    EXPECT_EQ(a.path, "/api/timezone/Europe/London");
}

TEST_F(HttpClientTest, ARefusedConnectionIsAnError) {
    HttpRequest r;
    {
        LocalServer gone;  // a port that was free a moment ago and is closed again
        r.url = gone.Url("/time");
    }
    r.timeoutSeconds = 1.0;
    EXPECT_FALSE(HttpClient::Perform(r).error.empty());
}

TEST_F(HttpClientTest, TheWorkerAnswersThroughPollInOrder) {
    HttpClient client;
    std::vector<std::string> seen;
    // The callbacks write to seen without a lock, which works only because Poll runs them on the
    // thread that calls it. An unexpected failure puts its error text in the list, so the
    // comparison below shows the reason.
    client.Send(Get("/time"), [&](const HttpResponse& r) { seen.push_back(r.Ok() ? "time" : r.error); });
    client.Send(Get("/huge"), [&](const HttpResponse& r) { seen.push_back(r.Ok() ? "huge" : "refused"); });
    EXPECT_EQ(client.Pending(), 2u) << "Send returns before any answer";
    EXPECT_TRUE(seen.empty()) << "answers come only from Poll";
    // Bounded at 400 rounds of 5 ms, about 2 s, so a lost answer fails the test instead of hanging
    // it.
    for (int i = 0; i < 400 && client.Pending() > 0; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"time", "refused"}));
}

TEST_F(HttpClientTest, AClientGoingAwayStopsItsRequestInFlight) {
    // Lives outside the block, so the reference in the callback stays valid for as long as the
    // client does.
    bool called = false;
    {
        HttpClient client;
        client.Send(Get("/late", 30.0), [&](const HttpResponse&) { called = true; });
        // Gives the worker time to get the request under way, so that the client is destroyed
        // during it and not before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }  // must not wait for the late answer's 1.5 s, let alone the 30 s timeout
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace brisal::testing
