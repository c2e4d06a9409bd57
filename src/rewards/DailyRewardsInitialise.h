#pragma once
// The daily reward's world-time fetch. For now it only records that the fetch was asked for, once
// per launch; the rewards module makes the request.

namespace brisal {

class DailyRewardsInitialise {
public:
    static void FetchWorldTime();
    static bool FetchStarted() { return fetchStarted_; }

private:
    static inline bool fetchStarted_ = false;
};

}  // namespace brisal
