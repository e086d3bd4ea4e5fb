/*
 * Keeps lines in order and finds them by a running index that Clear does not restart.
 */
#include "base/log.h"

#include <cstdio>

namespace platform {

void Log::Write(std::string line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    lines_.push_back(std::move(line));
    ++written_;
}

void Log::Clear() {
    cleared_ += lines_.size();
    lines_.clear();
}

const std::string& Log::LineAt(std::size_t written_index) const {
    // After five lines and a Clear, index 5 is lines_[0]; a forgotten index wraps around and at()
    // throws.
    return lines_.at(written_index - cleared_);
}

}  // namespace platform
