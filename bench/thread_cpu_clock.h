#pragma once

#include <chrono>
#include <ctime>

namespace bench {

// The CPU time of the calling thread, as a std::chrono clock. The machine is shared: wall-clock times of one
// frame count the turns other programs took on the core; this counts only our own work.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(static_cast<rep>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
    }
};

}  // namespace bench
