// A ratio that cannot mislead: the measured work and its yardstick run in alternating bursts in
// the same run, each burst timed in CPU time of the calling thread, and each side keeps its best
// burst, so a burst that the scheduler or a neighbour slowed down counts for neither.
#pragma once

#include <algorithm>
#include <limits>
#include <time.h>

namespace bench {

inline double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct BestOf {
    double work = 0;      // microseconds per call of the work, best burst
    double yardstick = 0; // microseconds per call of the yardstick, best burst
    double ratio() const { return yardstick > 0 ? work / yardstick : 0; }
};

template <class Work, class Yardstick>
BestOf interleaved(Work&& work, Yardstick&& yardstick, int bursts, int callsPerBurst) {
    BestOf best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int b = 0; b < bursts; ++b) {
        double start = threadCpuMicroseconds();
        for (int i = 0; i < callsPerBurst; ++i) {
            work();
        }
        best.work = std::min(best.work, (threadCpuMicroseconds() - start) / callsPerBurst);
        start = threadCpuMicroseconds();
        for (int i = 0; i < callsPerBurst; ++i) {
            yardstick();
        }
        best.yardstick =
            std::min(best.yardstick, (threadCpuMicroseconds() - start) / callsPerBurst);
    }
    return best;
}

} // namespace bench
