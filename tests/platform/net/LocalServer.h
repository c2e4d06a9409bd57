#pragma once
// A web server for the network tests: cpp-httplib on 127.0.0.1 and a free port, serving until the
// test ends. Nothing a test serves from it leaves the machine.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace brisal::testing {

// A server on 127.0.0.1 and a free port, serving until the test ends.
class LocalServer {
public:
    LocalServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    httplib::Server& server() { return server_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Sleeps in small steps so that the server can still stop.
    void Stall(std::chrono::milliseconds total) const {
        for (auto t = std::chrono::milliseconds(0); t < total && !stopping_;
             t += std::chrono::milliseconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace brisal::testing
