#pragma once
// A tiny world for the engine's own tests: a probe component that writes every handler call into
// one shared journal ("A.frame", "B.destroyed"), and a fixture that builds a scene from JSON text or
// from code in a few lines, runs frames and reads back the journal and the error lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "setup/game_setup.h"

namespace enginetest {

// Every journaled call since the last take, in the order it happened.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// The handlers a probe journals, and its operation Ping.
enum class Handler {
    Created,
    Enabled,
    Disabled,
    FirstFrame,
    Frame,
    PhysicsStep,
    LateFrame,
    Destroyed,
    Ping,
    Count
};

inline const char* HandlerWord(Handler h) {
    static constexpr std::array<const char*, static_cast<std::size_t>(Handler::Count)> words = {
        "created", "enabled", "disabled", "first", "frame", "physics", "late", "destroyed", "ping"};
    return words[static_cast<std::size_t>(h)];
}

// A record inside a field, to show that copies re-point references nested in records.
struct Link {
    platform::ObjectRef to;

    static void Describe(platform::RecordBuilder<Link>& r) { r.Name("Link").Field("to", &Link::to); }
};

// Journals each handler call as "<label>.<handler>"; the label is the object's name unless set.
// A test gives one probe extra behaviour with When(); every probe created runs onEveryCreation.
class Probe : public platform::Component {
public:
    std::string label;
    platform::ObjectRef target;
    platform::ComponentRef<Probe> partner;
    std::vector<platform::ObjectRef> targets;
    Link link;
    platform::TemplateRef spawn;
    int pings = 0;

    // Journals "<label>.ping"; delayed calls reach it by name.
    void Ping() {
        ++pings;
        Run(Handler::Ping);
    }

    // Run fn after this probe journals handler h.
    void When(Handler h, std::function<void(Probe&)> fn) {
        hooks_[static_cast<std::size_t>(h)] = std::move(fn);
    }
    // Journal "<label>.<what>".
    void Note(const std::string& what) { Journal().push_back(Label() + "." + what); }
    std::string Label() const { return label.empty() && objectOrNull() ? objectOrNull()->name() : label; }

    // Runs in every probe's creation handler (reset by the fixture for each test).
    static std::function<void(Probe&)>& onEveryCreation() {
        static std::function<void(Probe&)> fn;
        return fn;
    }

    static void Describe(platform::TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner)
            .Field("targets", &Probe::targets)
            .Field("link", &Probe::link)
            .Field("spawn", &Probe::spawn)
            .Operation("Ping", &Probe::Ping);
    }

protected:
    void OnCreated() override {
        Run(Handler::Created);
        if (onEveryCreation()) onEveryCreation()(*this);
    }
    void OnEnabled() override { Run(Handler::Enabled); }
    void OnDisabled() override { Run(Handler::Disabled); }
    void OnFirstFrame() override { Run(Handler::FirstFrame); }
    void OnFrame() override { Run(Handler::Frame); }
    void OnPhysicsStep() override { Run(Handler::PhysicsStep); }
    void OnLateFrame() override { Run(Handler::LateFrame); }
    void OnDestroyed() override { Run(Handler::Destroyed); }

private:
    void Run(Handler h) {
        Note(HandlerWord(h));
        // A copy, so that a hook may replace itself while it runs.
        if (auto fn = hooks_[static_cast<std::size_t>(h)]) fn(*this);
    }

    std::array<std::function<void(Probe&)>, static_cast<std::size_t>(Handler::Count)> hooks_;
};

// Counts the live instances, so a test can see that a routine's frame was freed.
struct Tracked {
    Tracked() { ++alive(); }
    Tracked(const Tracked&) { ++alive(); }
    ~Tracked() { --alive(); }
    static int& alive() {
        static int count = 0;
        return count;
    }
};

inline platform::EngineSettings PrepareTypes(platform::EngineSettings settings = {}) {
    SetUpGame();
    platform::Types().Add<Probe>("TestProbe");
    return settings;
}

// Public throughout, so that the cases of a table can reach it.
class EngineTest : public ::testing::Test {
public:
    EngineTest() : engine(PrepareTypes()) {
        Journal().clear();
        Probe::onEveryCreation() = nullptr;
        Tracked::alive() = 0;
    }
    ~EngineTest() override { Probe::onEveryCreation() = nullptr; }

    // Add a scene from JSON text under name.
    void AddScene(const std::string& name, const std::string& json) {
        platform::Status s = engine.library().AddScene(name, json);
        if (!s) throw std::runtime_error(s.error());
    }
    // Add a scene and load it now, between frames.
    void LoadJson(const std::string& json, const std::string& name = "Test") {
        AddScene(name, json);
        platform::Status s = engine.LoadScene(name);
        if (!s) throw std::runtime_error(s.error());
    }
    platform::SceneObject& Obj(const std::string& path) const {
        platform::SceneObject* o = engine.Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    Probe& ProbeAt(const std::string& path) const { return Obj(path).Require<Probe>(); }
    // A new root object carrying a probe.
    Probe& NewProbe(const std::string& name, platform::SceneObject* parent = nullptr) {
        return engine.CreateObject(name, parent).Add<Probe>();
    }

    // The journal since the last take, which it empties.
    std::vector<std::string> Take() {
        std::vector<std::string> lines = std::move(Journal());
        Journal().clear();
        return lines;
    }
    // The journal lines ending in ".<word>", emptying the journal.
    std::vector<std::string> TakeOnly(const std::string& word) {
        std::vector<std::string> picked;
        for (const std::string& line : Take())
            if (EndsWithWord(line, word)) picked.push_back(line);
        return picked;
    }
    // The journal without the lines ending in ".<word>", emptying the journal.
    std::vector<std::string> TakeExcept(const std::string& word) {
        std::vector<std::string> kept;
        for (const std::string& line : Take())
            if (!EndsWithWord(line, word)) kept.push_back(line);
        return kept;
    }
    // The error lines the engine logged.
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const std::string& line : engine.log().Lines())
            if (line.rfind("error: ", 0) == 0) errors.push_back(line);
        return errors;
    }

    platform::Engine engine;

private:
    static bool EndsWithWord(const std::string& line, const std::string& word) {
        return line.size() > word.size() && line.compare(line.size() - word.size(), word.size(), word) == 0 &&
               line[line.size() - word.size() - 1] == '.';
    }
};

}  // namespace enginetest
