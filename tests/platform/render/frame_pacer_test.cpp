// The window loop's pacing: which frame rate holds when, and the deadlines keeping the average rate at the
// cap with a sleep that only wakes on whole milliseconds and late, as real timers do.
#include "platform/render/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform {
namespace {

TEST(FramePacer, PeriodIsTheCapOrTheFallbackWhereNothingElsePaces) {
    struct Case {
        int cap;
        bool vsyncAsked, vsyncOn, minimised;
        double period;
    };
    const double fallback = 1.0 / FramePacer::kFallbackRate;
    const Case cases[] = {
        {0, true, true, false, 0},              // vsync paces the loop
        {0, false, false, false, 0},            // the player wants it free
        {30, true, true, false, 1.0 / 30},      // a cap under the display's rate
        {144, false, false, false, 1.0 / 144},  // a cap without vsync
        {0, true, false, false, fallback},      // vsync refused by the driver
        {144, true, false, false, 1.0 / 144},   // ... but a cap of the player's own still holds
        {30, true, false, false, 1.0 / 30},
        {0, false, false, true, fallback},  // minimised: nothing is shown
        {240, true, true, true, fallback},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FramePacer::Period(c.cap, c.vsyncAsked, c.vsyncOn, c.minimised), c.period)
            << "cap " << c.cap << " vsync " << c.vsyncAsked << "/" << c.vsyncOn << " minimised "
            << c.minimised;
    }
}

// A loop on a pretend clock: each frame costs its share of `costs`, and a sleep of `wait` seconds wakes on
// the whole millisecond below it plus `lateBy`. Returns the frames' start times.
std::vector<double> RunLoop(FramePacer& pacer, double period, const std::vector<double>& costs, int frames,
                            double lateBy = 0.0003) {
    std::vector<double> starts;
    double now = 10;
    for (int i = 0; i < frames; ++i) {
        const double start = now;
        starts.push_back(start);
        now += costs[static_cast<size_t>(i) % costs.size()];
        const double wait = pacer.WaitBeforeNextFrame(start, now, period);
        EXPECT_GE(wait, 0);
        if (wait > 0) now += std::floor(wait * 1000) / 1000 + lateBy;
    }
    return starts;
}

TEST(FramePacer, CoarseSleepsEvenOutToTheCapOnAverage) {
    for (int cap : {30, 60, 144}) {
        FramePacer pacer;
        const double period = 1.0 / cap;
        const std::vector<double> starts = RunLoop(pacer, period, {0.002, 0.0041, 0.0007}, 601);
        const double rate = (starts.size() - 1) / (starts.back() - starts.front());
        // Sleeping period minus the frame's cost, rounded down to milliseconds, runs 60 a second at 62.5.
        EXPECT_NEAR(rate, cap, cap * 0.002) << "cap " << cap;
        for (size_t i = 1; i < starts.size(); ++i) {
            EXPECT_NEAR(starts[i] - starts[i - 1], period, 0.0011) << "cap " << cap << " frame " << i;
        }
    }
}

TEST(FramePacer, ALateFrameIsNotMadeUpByARushOfShortOnes) {
    FramePacer pacer;
    const double period = 1.0 / 60;
    // A 50 ms frame in the middle of 2 ms ones.
    std::vector<double> costs(20, 0.002);
    costs[10] = 0.05;
    const std::vector<double> starts = RunLoop(pacer, period, costs, 20, 0);
    EXPECT_NEAR(starts[11] - starts[10], 0.05, 1e-9);  // no wait after the late frame
    for (size_t i = 12; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], period, 0.0011) << i;
}

TEST(FramePacer, ANewCapCountsFromTheFrameItComesInAndNoCapWaitsNothing) {
    FramePacer pacer;
    RunLoop(pacer, 1.0 / 30, {0.001}, 10, 0);
    // From 30 to 120 a second: the frame that started at 100 s ends 2 ms later and waits out the new
    // period from its start, not what the old one still owed.
    EXPECT_NEAR(pacer.WaitBeforeNextFrame(100.0, 100.002, 1.0 / 120), 1.0 / 120 - 0.002, 1e-9);
    EXPECT_EQ(pacer.WaitBeforeNextFrame(100.01, 100.012, 0), 0);
    // Back to a cap after none: again a fresh count.
    EXPECT_NEAR(pacer.WaitBeforeNextFrame(200.0, 200.001, 1.0 / 60), 1.0 / 60 - 0.001, 1e-9);
}

}  // namespace
}  // namespace platform
