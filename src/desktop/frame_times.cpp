/*
 * Answers each query from the stored frame times, sorting a copy so that the list stays in the
 * order frames were added.
 */
#include "desktop/frame_times.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

namespace desktop {

double FrameTimes::Percentile(double share) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    const double clamped = std::clamp(share, 0.0, 1.0);
    // Ranks count from 1: with four frames the median is ceil(0.5 * 4) = 2, index 1, the lower
    // middle time. Share 0 gives rank 0, taken as the first.
    const auto rank = static_cast<std::size_t>(std::ceil(clamped * static_cast<double>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}

double FrameTimes::worst() const {
    return times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end());
}

void FrameTimes::Report(std::ostream& out) const {
    out << std::fixed << std::setprecision(2) << "frames: " << times_.size() << ", median " << Percentile(0.5)
        << " ms, 95th " << Percentile(0.95) << " ms, 99th " << Percentile(0.99) << " ms, worst " << worst()
        << " ms\n"
        << std::defaultfloat;
}

}  // namespace desktop
