#pragma once
// Frame-time statistics of a windowed run, for --frames-report: each frame's time in
// milliseconds, summed up at the end as the median, the 95th and 99th percentiles and the worst.

#include <iosfwd>
#include <vector>

namespace desktop {

class FrameTimes {
public:
    void Add(double milliseconds) { times_.push_back(milliseconds); }
    std::size_t count() const { return times_.size(); }
    // The time that share (0..1) of the frames took at most: the nearest rank, 0 with no frames.
    double Percentile(double share) const;
    double worst() const;
    // "frames: N, median X ms, 95th X ms, 99th X ms, worst X ms" and a newline.
    void Report(std::ostream& out) const;

private:
    std::vector<double> times_;
};

}  // namespace desktop
