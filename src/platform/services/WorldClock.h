#pragma once
// The clock the daily reward trusts, so that moving the device's time gives no extra reward. It
// has three sources, chosen once for the process by the app:
//   - a world-time web service (an address is set): asked at "/api/timezone/Europe/London" through
//     the HTTP client's worker, with a timeout and a few retries; the answer is outside input,
//     bounded in size and read defensively;
//   - the device's UTC with a guard (no address): the latest time ever seen is stored, and a clock
//     that has run back before it counts as a failed fetch;
//   - a simulated clock (headless runs and tests): a fixed start, so a run repeats frame for frame
//     and never reaches outside the machine.
// A fetch answers once, from Poll on the main thread: a time (Unix seconds, UTC) or an error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brisal {

class HttpClient;
class PreferenceStore;
struct HttpResponse;

enum class WorldClockSource { Simulated, DeviceClock, Network };

struct WorldClockSettings {
    WorldClockSource source = WorldClockSource::Simulated;
    std::string address;  // "https://host[:port]" for Network
    int attempts = 3;
    double timeoutSeconds = 4.0;  // per attempt
    double retryWaitSeconds = 1.5;
};

class WorldClock {
public:
    static constexpr const char* kServicePath = "/api/timezone/Europe/London";
    // Preference keys: the latest trusted time seen (Unix seconds as text) and the service address.
    static constexpr const char* kLatestSeenKey = "WorldClockLatestSeen";
    static constexpr const char* kAddressKey = "WorldTimeServer";
    // 2027-01-01T00:00:00Z: where the simulated clock starts.
    static constexpr std::int64_t kSimulatedStartUnix = 1798761600;
    // Answers outside these years are refused as implausible.
    static constexpr std::int64_t kEarliestUnix = 1577836800;  // 2020-01-01
    static constexpr std::int64_t kLatestUnix = 7258118400;    // 2200-01-01
    // A device clock may drift back a little (a network correction) without counting as moved.
    static constexpr std::int64_t kGuardSlackSeconds = 600;
    static constexpr std::size_t kMaxAnswerBytes = 16 * 1024;

    // The process-wide choice; the default is the simulated clock.
    static void Configure(WorldClockSettings settings);
    static const WorldClockSettings& Settings();
    // The source the app picks: simulated when headless, otherwise the network when an address is
    // given (the flag's, else the stored preference's), else the device clock.
    static WorldClockSettings ChooseSettings(bool headless, const std::string& flagAddress,
                                             const std::string& storedAddress);

    // prefs keeps the guard; without one the device clock has no guard (and says so).
    explicit WorldClock(PreferenceStore* prefs);
    ~WorldClock();
    WorldClock(const WorldClock&) = delete;
    WorldClock& operator=(const WorldClock&) = delete;

    // Begins a fetch with the configured settings; a second call while one runs does nothing.
    void Start();
    // Moves the fetch on; never blocks.
    void Poll();
    bool Finished() const { return finished_; }
    bool Failed() const { return finished_ && !unixSeconds_; }
    std::int64_t UnixSeconds() const { return unixSeconds_.value_or(0); }
    const std::string& Error() const { return error_; }

    // The time in a world-time answer, or nothing with why set.
    static std::optional<std::int64_t> ReadAnswer(const HttpResponse& response, std::string& why);

private:
    void SendAttempt();
    void OnAnswer(const HttpResponse& response);
    void ReadDeviceClock();
    void Succeed(std::int64_t unixSeconds, const char* source);
    void Fail(const std::string& why);
    void RememberLatest(std::int64_t unixSeconds);

    PreferenceStore* prefs_ = nullptr;
    WorldClockSettings settings_;
    std::unique_ptr<HttpClient> http_;
    bool started_ = false;
    bool finished_ = false;
    bool waiting_ = false;  // a request is out
    int attempt_ = 0;
    double retryAt_ = 0;  // steady seconds
    std::optional<std::int64_t> unixSeconds_;
    std::string error_;
};

}  // namespace brisal
