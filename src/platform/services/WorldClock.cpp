/*
 * Gets one time per WorldClock object from a fixed value, the device clock or a web service, and
 * keeps the highest time seen in the preferences. Configure must come before Start, which copies
 * the process-wide settings. The first two sources finish inside Start; the network one sends a
 * request there and needs repeated Poll calls to deliver the answer and time the retries. A fetch
 * ends in Succeed or Fail, which set the finished state that callers read.
 */
#include "platform/services/WorldClock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PreferenceStore.h"

namespace brisal {
namespace {

WorldClockSettings& Chosen() {
    static WorldClockSettings settings;
    return settings;
}

// Retry waits use the steady clock, so changing the device's time neither shortens nor stretches
// them.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t DeviceUtcNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool Plausible(std::int64_t unixSeconds) {
    return unixSeconds >= WorldClock::kEarliestUnix && unixSeconds <= WorldClock::kLatestUnix;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March as month 0, which puts the leap day last; January and February
    // become months 10 and 11 of the year before.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 2027-01-01 gives era 5, year 26 of it and day 306, so 730485 + 9802 - 719468 = 20819 days,
    // which times 86400 is kSimulatedStartUnix.
    return std::int64_t(era) * 146097 + doe - 719468;
}

// "2027-01-04T10:00:00[.fraction](Z|+HH:MM|-HH:MM)" in UTC seconds; nothing for anything else.
std::optional<std::int64_t> ParseUtcText(const std::string& s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, used = 0;
    if (s.size() > 64 ||
        std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &se, &used) != 6)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60 || h < 0 || mi < 0 || se < 0)
        return std::nullopt;
    // used is 19 for full-width text; from here i walks over the fraction and the zone, and must
    // stop exactly at the end of the text.
    std::size_t i = static_cast<std::size_t>(used);
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));) ++i;
    std::int64_t offset = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        int oh = 0, om = 0;
        if (std::sscanf(s.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2 || oh > 14 || om > 59 || oh < 0 ||
            om < 0)
            return std::nullopt;
        // "10:00:00+01:00" gives an offset of 3600, which is subtracted below to reach 09:00:00
        // UTC.
        offset = (s[i] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
        i += 6;
    } else if (i < s.size() && s[i] == 'Z') {
        ++i;
    }
    if (i != s.size()) return std::nullopt;
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se - offset;
}

}  // namespace

void WorldClock::Configure(WorldClockSettings settings) {
    settings.attempts = std::clamp(settings.attempts, 1, 10);
    settings.timeoutSeconds = std::clamp(settings.timeoutSeconds, 0.05, 30.0);
    settings.retryWaitSeconds = std::clamp(settings.retryWaitSeconds, 0.0, 60.0);
    Chosen() = std::move(settings);
}

const WorldClockSettings& WorldClock::Settings() {
    return Chosen();
}

WorldClockSettings WorldClock::ChooseSettings(bool headless, const std::string& flagAddress,
                                              const std::string& storedAddress) {
    WorldClockSettings s;
    // The flag's address wins over the stored one, and a malformed flag address does not fall back
    // to the stored one.
    const std::string& address = flagAddress.empty() ? storedAddress : flagAddress;
    if (headless) {
        if (!address.empty())
            Log::Info("World clock: headless run, so the simulated clock is used, not {}",
                      address.substr(0, 200));
        s.source = WorldClockSource::Simulated;
        return s;
    }
    HttpAddress parsed;
    if (!address.empty() && !ParseHttpAddress(address, parsed)) {
        Log::Warning("World clock: \"{}\" is not an http or https address; the device clock is used",
                     address.substr(0, 200));
        s.source = WorldClockSource::DeviceClock;
        return s;
    }
    s.source = address.empty() ? WorldClockSource::DeviceClock : WorldClockSource::Network;
    // Only the origin is kept, because SendAttempt appends kServicePath to it.
    if (s.source == WorldClockSource::Network) s.address = parsed.Origin();
    return s;
}

WorldClock::WorldClock(PreferenceStore* prefs) : prefs_(prefs) {}
WorldClock::~WorldClock() = default;

void WorldClock::Start() {
    // started_ is never cleared, so an object fetches once and a later call does nothing even
    // after the fetch has finished.
    if (started_) return;
    started_ = true;
    settings_ = Chosen();
    switch (settings_.source) {
        case WorldClockSource::Simulated:
            Succeed(kSimulatedStartUnix, "the simulated clock");
            break;
        case WorldClockSource::DeviceClock:
            ReadDeviceClock();
            break;
        case WorldClockSource::Network:
            http_ = std::make_unique<HttpClient>();
            SendAttempt();
            break;
    }
}

void WorldClock::Poll() {
    if (!started_ || finished_ || !http_) return;
    http_->Poll();
    // Let go of the client only here, never from inside its own answer.
    if (finished_) {
        http_.reset();
        return;
    }
    if (!waiting_ && !finished_ && SteadySeconds() >= retryAt_) SendAttempt();
}

void WorldClock::SendAttempt() {
    ++attempt_;
    waiting_ = true;
    HttpRequest request;
    request.url = settings_.address + kServicePath;
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.maxResponseBytes = kMaxAnswerBytes;
    request.maxRedirects = 3;
    request.contentType.clear();
    http_->Send(std::move(request), [this](const HttpResponse& r) { OnAnswer(r); });
}

void WorldClock::OnAnswer(const HttpResponse& response) {
    waiting_ = false;
    std::string why;
    if (const auto unixSeconds = ReadAnswer(response, why)) {
        Succeed(*unixSeconds, "the world-time service");
        return;
    }
    Log::Warning("World clock: attempt {} of {} failed: {}", attempt_, settings_.attempts, why);
    // With 3 attempts, failures 1 and 2 only set retryAt_ and leave the resend to Poll; the third
    // fails the fetch with the last reason.
    if (attempt_ >= settings_.attempts) {
        Fail("no usable answer from " + settings_.address + " (" + why + ")");
        return;
    }
    retryAt_ = SteadySeconds() + settings_.retryWaitSeconds;
}

// Checks run from the outside in, and the first that fails fills why; each of those returns uses
// the comma operator to set it and then yield nothing.
std::optional<std::int64_t> WorldClock::ReadAnswer(const HttpResponse& r, std::string& why) {
    if (!r.error.empty()) return why = r.error, std::nullopt;
    if (r.status < 200 || r.status >= 300) return why = "status " + std::to_string(r.status), std::nullopt;
    if (r.contentType.find("json") == std::string::npos)
        return why = "not JSON (content type \"" + r.contentType.substr(0, 80) + "\")", std::nullopt;
    if (r.body.empty()) return why = "an empty answer", std::nullopt;
    if (r.body.size() > kMaxAnswerBytes) return why = "an answer too large", std::nullopt;
    // The false argument makes malformed text yield a discarded value instead of an exception.
    const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "an answer that is not a JSON object", std::nullopt;
    // The first key present with the right type decides: a utc_datetime string that cannot be
    // parsed is not followed by a try at datetime.
    std::optional<std::int64_t> unixSeconds;
    if (const auto it = j.find("unixtime"); it != j.end() && it->is_number_integer())
        unixSeconds = it->get<std::int64_t>();
    else if (const auto u = j.find("utc_datetime"); u != j.end() && u->is_string())
        unixSeconds = ParseUtcText(u->get<std::string>());
    else if (const auto d = j.find("datetime"); d != j.end() && d->is_string())
        unixSeconds = ParseUtcText(d->get<std::string>());
    if (!unixSeconds) return why = "no time in the answer", std::nullopt;
    if (!Plausible(*unixSeconds))
        return why = "an implausible time (" + std::to_string(*unixSeconds) + ")", std::nullopt;
    return unixSeconds;
}

// With a stored latest of 1800000000, a reading of 1799999400 still passes, as 600 seconds back is
// within the slack, and 1799999399 fails.
void WorldClock::ReadDeviceClock() {
    const std::int64_t now = DeviceUtcNow();
    if (!Plausible(now)) {
        Fail("the device clock reads an implausible time");
        return;
    }
    if (!prefs_) {
        Log::Warning("World clock: no preference store, so the device clock is used without its guard");
    } else if (const auto stored = prefs_->FindString(kLatestSeenKey)) {
        std::int64_t latest = 0;
        const auto [end, ec] = std::from_chars(stored->data(), stored->data() + stored->size(), latest);
        // The whole stored text must be a number in the plausible range; otherwise the reading
        // goes on without a comparison instead of failing.
        if (ec != std::errc() || end != stored->data() + stored->size() || !Plausible(latest)) {
            Log::Warning("World clock: the stored latest time \"{}\" is unreadable; it starts again from now",
                         stored->substr(0, 40));
        } else if (now + kGuardSlackSeconds < latest) {
            Fail("the device clock has run back before a time already seen");
            return;
        }
    }
    Succeed(now, "the device clock");
}

void WorldClock::Succeed(std::int64_t unixSeconds, const char* source) {
    finished_ = true;
    unixSeconds_ = unixSeconds;
    RememberLatest(unixSeconds);
    Log::Info("World clock: the time is {} (Unix seconds, from {})", unixSeconds, source);
}

void WorldClock::Fail(const std::string& why) {
    finished_ = true;
    unixSeconds_.reset();
    error_ = why;
    Log::Warning("World clock: failed: {}", why);
}

void WorldClock::RememberLatest(std::int64_t unixSeconds) {
    // A simulated time is never stored: were its fixed start later than the real date, device
    // readings would then fail the guard.
    if (!prefs_ || settings_.source == WorldClockSource::Simulated) return;
    std::int64_t latest = 0;
    if (const auto stored = prefs_->FindString(kLatestSeenKey))
        std::from_chars(stored->data(), stored->data() + stored->size(), latest);
    // A plausible stored time never goes down, so repeated small steps back within the slack
    // cannot add up. Text with no number in it leaves latest at 0 and is replaced.
    if (!Plausible(latest) || unixSeconds > latest)
        prefs_->SetString(kLatestSeenKey, std::to_string(unixSeconds));
}

}  // namespace brisal
