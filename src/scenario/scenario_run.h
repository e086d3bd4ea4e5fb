#pragma once
// One scenario being run: its fresh engine, the line being run, where the output goes and the
// tally of expectations. Commands read their arguments through Args and report through the run.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/value.h"
#include "scenario/runner.h"
#include "scenario/script.h"

namespace platform {
class RecordingOpener;
}

namespace scenario {

// A mistake in the script (an unknown command, object or field, a bad argument): printed as
// "error: FILE:LINE: message" and counted as a failure.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Tally {
    int passed = 0;
    int failed = 0;
};

// The words of a command after its name, read as the command needs them. A word that does not
// read as asked raises a ScriptError naming it.
class Args {
public:
    Args(const std::vector<Word>& words, std::size_t first) : words_(&words), first_(first) {}

    std::size_t size() const { return words_->size() - first_; }
    const std::string& Text(std::size_t i) const { return word(i).text; }
    bool Quoted(std::size_t i) const { return word(i).quoted; }
    // The word as a script value: true/false, a number, a "string" or none.
    platform::Value ValueAt(std::size_t i) const;
    long long Int(std::size_t i) const;
    double Number(std::size_t i) const;
    bool Bool(std::size_t i) const;
    // The words from i on as one value: a single word as it reads, several numbers as a vector.
    platform::Value ValuesFrom(std::size_t i) const;
    // The words from i on.
    Args From(std::size_t i) const { return Args(*words_, first_ + i); }

private:
    const Word& word(std::size_t i) const { return (*words_)[first_ + i]; }
    const std::vector<Word>* words_;
    std::size_t first_;
};

class ScenarioRun {
public:
    // A fresh engine for the scenario file named file (as its lines are reported).
    ScenarioRun(std::string file, const RunOptions& options, std::ostream& out, Tally& tally);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    // Run every line in order; errors and failures are counted and the run goes on.
    void Run(const std::vector<ScriptLine>& lines);

    platform::Engine& engine() { return *engine_; }
    // The addresses the game opened since the last scene load.
    platform::RecordingOpener& opener() { return *opener_; }
    std::ostream& out() { return out_; }
    bool verbose() const { return options_.verbose; }
    const RunOptions& options() const { return options_; }

    // Count an expectation; one that fails prints "FAIL FILE:LINE: expected X, got Y".
    void Expect(bool ok, const std::string& expected, const std::string& got);
    // Print "error: FILE:LINE: message" and count a failure.
    void Error(const std::string& message);

private:
    void RunLine(const ScriptLine& line);
    void EchoNewLogLines();
    std::string Where() const;

    std::string file_;
    const RunOptions& options_;
    std::ostream& out_;
    Tally& tally_;
    std::unique_ptr<platform::Engine> engine_;
    platform::RecordingOpener* opener_ = nullptr;
    int line_ = 0;
    std::size_t logEchoed_ = 0;  // log lines ever written that verbose mode has echoed
};

}  // namespace scenario
