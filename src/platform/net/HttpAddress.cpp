/*
 * Splits an http or https URL into scheme, host, port and path, and joins the first three back
 * into an origin. Parsing fills a local address and moves it into the caller's as its last step,
 * so a rejected URL leaves the caller's value untouched.
 */
#include <algorithm>
#include <cctype>

#include "platform/net/HttpClient.h"

namespace brisal {
namespace {

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for a negative char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string HttpAddress::Origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

bool ParseHttpAddress(const std::string& url, HttpAddress& out) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    HttpAddress a;
    a.scheme = Lower(url.substr(0, schemeEnd));
    if (a.scheme != "http" && a.scheme != "https") return false;
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    std::string hostPort =
        url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    a.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (hostPort.empty() || hostPort.find('@') != std::string::npos) return false;
    a.port = a.scheme == "https" ? 443 : 80;
    if (const std::size_t colon = hostPort.rfind(':');
        colon != std::string::npos && hostPort.find(']') == std::string::npos) {
        const std::string digits = hostPort.substr(colon + 1);
        // At most five digits keeps std::stoi from overflowing; "99999" passes here and fails the
        // range check below.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        a.port = std::stoi(digits);
        hostPort.resize(colon);
    }
    if (hostPort.empty() || a.port <= 0 || a.port > 65535) return false;
    for (char c : hostPort)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '[' || c == ']' ||
              c == ':'))
            return false;
    // A space or line break in the path would break the HTTP request line built from it.
    for (char c : a.path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    a.host = hostPort;
    out = std::move(a);
    return true;
}

}  // namespace brisal
