// When the sound retries try: at every look for a few seconds after a loss
// or a change in what they watch, otherwise every 30 s, and always where
// nothing can be watched.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/retry_schedule.h"

namespace {

struct Look {
    uint64_t millis;
    std::optional<std::string> sources;
    bool tries;
};

struct Case {
    const char* name;
    std::optional<std::string> atStart;
    std::vector<Look> looks;
};

const std::vector<Case> kCases = {
    {"NothingToWatchTriesAtEveryLook",
     std::nullopt,
     {{1000, std::nullopt, true}, {40000, std::nullopt, true}, {41000, std::nullopt, true}}},
    {"EagerForFiveSecondsThenEveryThirty",
     "socket-1",
     {{1000, "socket-1", true},
      {4000, "socket-1", true},
      {5000, "socket-1", false},
      {6000, "socket-1", false},
      {33999, "socket-1", false},
      {34000, "socket-1", true},
      {35000, "socket-1", false},
      {64000, "socket-1", true}}},
    {"AChangeIsTriedAtOnceAndEagerlyAfter",
     "-",
     {{20000, "-", false},
      {21000, "socket-2", true},
      {25000, "socket-2", true},
      {26000, "socket-2", false},
      {27000, "socket-3", true}}},
    {"WatchingThatStopsTriesAtEveryLook",
     "socket-1",
     {{20000, "socket-1", false}, {21000, std::nullopt, true}, {22000, std::nullopt, true}}},
};

TEST(RetrySchedule, TriesWhenDue) {
    for (const Case& c : kCases) {
        RetrySchedule schedule;
        schedule.Start(0, c.atStart);
        for (const Look& look : c.looks) {
            EXPECT_EQ(schedule.TryNow(look.millis, look.sources), look.tries)
                << c.name << " at " << look.millis << " ms";
        }
    }
}

}  // namespace
