#pragma once
// The game's log: lines kept exactly as written (no level, no prefix). Tests and the scenario
// runner read the kept lines; a running game also echoes each line to stderr.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class Log {
public:
    // Write one line as given.
    void Write(std::string line);

    const std::vector<std::string>& Lines() const { return lines_; }
    // Forget the kept lines; the count of lines ever written keeps growing.
    void Clear();
    // Lines ever written, so a reader can follow what is new since it last looked.
    std::size_t Written() const { return written_; }
    const std::string& LineAt(std::size_t written_index) const;

    void SetEcho(bool echo_to_stderr) { echo_ = echo_to_stderr; }

private:
    std::vector<std::string> lines_;
    std::size_t cleared_ = 0;  // lines written before the first kept one
    std::size_t written_ = 0;
    bool echo_ = false;
};

}  // namespace platform
