// When a missing sound device is tried again. Each try starts the sound
// system afresh, which costs a little processor time, so the tries come at
// every look (about once a second) only for a few seconds after sound was
// lost or never found, or after something that could bring it back changed:
// a sound server's socket, the sound device nodes. Otherwise one try every
// 30 s. Where nothing can be watched, every look tries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class RetrySchedule {
public:
    static constexpr uint64_t kEagerForMillis = 5000;
    static constexpr uint64_t kCalmEveryMillis = 30000;

    // A round of retries begins: sound was just lost, or never found.
    // `sources` describes what is watched as it is now; nullopt when
    // nothing can be watched.
    void Start(uint64_t nowMillis, const std::optional<std::string>& sources);
    // At each look: whether to try now. A yes counts as a try made.
    bool TryNow(uint64_t nowMillis, const std::optional<std::string>& sources);

private:
    std::optional<std::string> sources_;
    uint64_t eagerUntil_ = 0;
    uint64_t lastTry_ = 0;
};
