#include "scenario/scenario_run.h"

#include <algorithm>
#include <ostream>

#include "engine/engine.h"
#include "engine/opener.h"
#include "scenario/command_table.h"

namespace scenario {

namespace {

// Addresses are checked per visit of a scene: the record starts afresh with every load, whether
// the script or the game asked for it, before the new scene's creation handlers can open any.
class ForgetOpenedOnLoad : public platform::EngineService {
public:
    explicit ForgetOpenedOnLoad(platform::RecordingOpener& opener) : opener_(opener) {}
    void OnSceneLoading() override { opener_.opened.clear(); }

private:
    platform::RecordingOpener& opener_;
};

// The word as it reads, before any check of the kind the command wants.
platform::Value WordValue(const Args& args, std::size_t i) {
    return platform::ParseValueWord(args.Text(i), args.Quoted(i));
}

// A script's numbers go through the one conversion; a word that does not read as asked stops the line.
template <typename N>
N ScriptNumber(const platform::Value& v, const char* expected) {
    platform::Result<N> n = platform::NumberAs<N>(v, expected);
    if (!n) throw ScriptError(n.error());
    return n.value();
}

}  // namespace

platform::Value Args::ValueAt(std::size_t i) const {
    platform::Value v = WordValue(*this, i);
    // No script means nan or inf (nor 1e400, which reads as inf), wherever the value goes.
    if (v.IsFloat()) ScriptNumber<double>(v, "a number");
    return v;
}

long long Args::Int(std::size_t i) const {
    return ScriptNumber<long long>(WordValue(*this, i), "a whole number");
}

double Args::Number(std::size_t i) const {
    return ScriptNumber<double>(WordValue(*this, i), "a number");
}

bool Args::Bool(std::size_t i) const {
    const platform::Value v = WordValue(*this, i);
    if (!v.IsBool()) throw ScriptError("expected true or false, got " + v.ToText());
    return v.AsBool();
}

platform::Value Args::ValuesFrom(std::size_t i) const {
    if (size() == i + 1) return ValueAt(i);
    platform::Value::Numbers numbers;
    for (std::size_t k = i; k < size(); ++k) numbers.push_back(Number(k));
    return platform::Value(std::move(numbers));
}

ScenarioRun::ScenarioRun(std::string file, const RunOptions& options, std::ostream& out, Tally& tally)
    : file_(std::move(file)), options_(options), out_(out), tally_(tally) {
    platform::EngineSettings settings;
    settings.store = options.store;
    settings.assets = options.assets;
    settings.seed = options.seed;
    engine_ = std::make_unique<platform::Engine>(settings);
    auto opener = std::make_unique<platform::RecordingOpener>();
    opener_ = opener.get();
    engine_->SetOpener(std::move(opener));
    engine_->AddService(std::make_unique<ForgetOpenedOnLoad>(*opener_));
    if (options.prepare) options.prepare(*engine_);
}

ScenarioRun::~ScenarioRun() = default;

void ScenarioRun::Run(const std::vector<ScriptLine>& lines) {
    EchoNewLogLines();
    for (const ScriptLine& line : lines) {
        line_ = line.number;
        RunLine(line);
        EchoNewLogLines();
    }
}

void ScenarioRun::RunLine(const ScriptLine& line) {
    if (line.words.empty() && line.error.empty()) return;
    if (verbose()) out_ << "> " << line.text << '\n';
    if (!line.error.empty()) {
        Error(line.error);
        return;
    }
    try {
        Commands().Run(*this, Args(line.words, 0));
    } catch (const ScriptError& e) {
        Error(e.what());
    } catch (const std::exception& e) {
        // Game code outside a guarded handler; the run goes on with the next line.
        Error(std::string("the command stopped: ") + e.what());
    }
}

void ScenarioRun::Expect(bool ok, const std::string& expected, const std::string& got) {
    if (ok) {
        ++tally_.passed;
        return;
    }
    ++tally_.failed;
    out_ << "FAIL " << Where() << ": expected " << expected << ", got " << got << '\n';
}

void ScenarioRun::Error(const std::string& message) {
    ++tally_.failed;
    out_ << "error: " << Where() << ": " << message << '\n';
}

void ScenarioRun::EchoNewLogLines() {
    const platform::Log& log = engine_->log();
    if (verbose()) {
        // Lines dropped by a log-clear before they were echoed are gone.
        const std::size_t first_kept = log.Written() - log.Lines().size();
        for (std::size_t i = std::max(logEchoed_, first_kept); i < log.Written(); ++i)
            out_ << "log: " << log.LineAt(i) << '\n';
    }
    logEchoed_ = log.Written();
}

std::string ScenarioRun::Where() const {
    return file_ + ":" + std::to_string(line_);
}

}  // namespace scenario
