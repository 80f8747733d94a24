/*
 * Start opens a few seconds of eager tries; TryNow says yes inside them, or once per calm
 * interval, and reopens them when the watched sources change.
 */
#include "platform/audio/retry_schedule.h"

void RetrySchedule::Start(uint64_t nowMillis, const std::optional<std::string>& sources) {
    sources_ = sources;
    eagerUntil_ = nowMillis + kEagerForMillis;
    lastTry_ = nowMillis;
}

bool RetrySchedule::TryNow(uint64_t nowMillis, const std::optional<std::string>& sources) {
    // With nothing to watch, every look tries.
    if (!sources) {
        return true;
    }
    if (sources != sources_) {
        sources_ = sources;
        eagerUntil_ = nowMillis + kEagerForMillis;
    }
    if (nowMillis < eagerUntil_ || nowMillis - lastTry_ >= kCalmEveryMillis) {
        lastTry_ = nowMillis;
        return true;
    }
    return false;
}
