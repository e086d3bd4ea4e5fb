#pragma once
// Timelines under test: a track type of the tests' own, "WeightProbe", whose mixer writes what it is
// given each frame (the owner, the bound object, the time, and every input's clip label, weight and
// playback) into a list of samples; and a fixture that loads a scene around one timeline.

#include <string>
#include <vector>

#include "animation/timeline_player.h"
#include "animation/timeline_track.h"
#include "engine_fixture.h"

namespace timelinetest {

struct InputSample {
    std::string label;  // the clip's "label" setting; "?" when the input holds no probe clip
    float weight = 0;
    bool playing = false;
};

struct Sample {
    std::string owner;  // path of the object carrying the timeline
    std::string bound;  // path of the bound object, or "none"
    double time = 0;
    double deltaTime = 0;
    std::vector<InputSample> inputs;
};

inline std::vector<Sample>& Samples() {
    static std::vector<Sample> samples;
    return samples;
}

// A probe clip's settings, and the behaviour of its playable.
struct ProbeClip : platform::Behaviour {
    std::string label;

    static void Describe(platform::RecordBuilder<ProbeClip>& r) {
        r.Name("ProbeClip").Field("label", &ProbeClip::label);
    }
};

class ProbeClipAsset : public platform::ClipAsset {
public:
    ProbeClip clip;

    platform::Playable CreatePlayable(platform::Graph& graph, platform::SceneObject&) const override {
        return graph.Create(std::make_unique<ProbeClip>(clip), 0);
    }
    unsigned clipCaps() const override {
        return platform::ClipCapabilities::kBlending | platform::ClipCapabilities::kExtrapolation;
    }
};

class ProbeMixer : public platform::Behaviour {
public:
    explicit ProbeMixer(platform::SceneObject& owner) : owner_(owner) {}

    void ProcessFrame(platform::Playable& playable, const platform::FrameInfo& info,
                      platform::SceneObject* boundObject) override {
        Sample s{owner_ ? owner_->path() : "gone",
                 boundObject ? boundObject->path() : "none",
                 info.time,
                 info.deltaTime,
                 {}};
        for (int i = 0; i < playable.inputCount(); ++i) {
            const platform::Playable input = playable.input(i);
            const ProbeClip* clip = input.behaviourAs<ProbeClip>();
            s.inputs.push_back({clip ? clip->label : "?", playable.inputWeight(i),
                                input.playback() == platform::Playback::Playing});
        }
        Samples().push_back(std::move(s));
        enginetest::Journal().push_back("timeline.mix");
    }

private:
    platform::ObjectRef owner_;
};

class WeightProbeTrack : public platform::Track {
public:
    platform::Result<std::unique_ptr<platform::ClipAsset>> CreateClip(
        const platform::ClipSettings& settings) const override {
        auto asset = std::make_unique<ProbeClipAsset>();
        if (platform::Status s = settings.ReadInto(asset->clip); !s)
            return platform::Result<std::unique_ptr<platform::ClipAsset>>::Fail(s.error());
        return std::unique_ptr<platform::ClipAsset>(std::move(asset));
    }
    platform::Playable CreateTrackMixer(platform::Graph& graph, platform::SceneObject& owner,
                                        int inputCount) const override {
        return graph.Create(std::make_unique<ProbeMixer>(owner), inputCount);
    }
};

// A clip of a WeightProbe track: {"start": .., "duration": .., "easeIn": .., "easeOut": .., "settings":
// {"label": ..}}.
inline std::string ProbeClipJson(const std::string& label, double start, double duration, double ease_in = 0,
                                 double ease_out = 0) {
    return "{\"start\": " + std::to_string(start) + ", \"duration\": " + std::to_string(duration) +
           ", \"easeIn\": " + std::to_string(ease_in) + ", \"easeOut\": " + std::to_string(ease_out) +
           ", \"settings\": {\"label\": \"" + label + "\"}}";
}

// The objects around the timeline: /Cutscene carries it (its fields given as JSON text), /Target
// carries a probe labelled T, an animator and a sound source, /Other a probe labelled O.
inline std::string TimelineScene(const std::string& player_fields, bool active = true) {
    return R"({"objects": [
        {"name": "Cutscene", "active": )" +
           std::string(active ? "true" : "false") + R"(,
         "components": [{"type": "TimelinePlayer", )" +
           player_fields + R"(}],
         "children": [{"name": "Camera", "active": false}]},
        {"name": "Target", "components": [
            {"type": "TestProbe", "label": "T"}, {"type": "Animator", "state": "Idle"}, {"type": "SoundSource"}]},
        {"name": "Other", "components": [{"type": "TestProbe", "label": "O"}]}
    ]})";
}

// A signal calling TYPE.OPERATION on the object at path, at time t.
inline std::string SignalJson(double t, const std::string& path, const std::string& type,
                              const std::string& operation, const std::string& args = "[]") {
    return "{\"time\": " + std::to_string(t) + ", \"call\": {\"object\": \"" + path +
           "\", \"component\": \"" + type + "\", \"operation\": \"" + operation + "\", \"args\": " + args +
           "}}";
}

class TimelineTest : public enginetest::EngineTest {
public:
    TimelineTest() {
        platform::TrackTypes().Add<WeightProbeTrack>("WeightProbe");
        Samples().clear();
        // Quarter seconds add up exactly, so times and weights can be compared as written.
        engine.SetFrameDuration(0.25);
    }

    // Load TimelineScene(player_fields, active) now, between frames.
    void LoadTimeline(const std::string& player_fields, bool active = true) {
        LoadJson(TimelineScene(player_fields, active));
    }
    platform::TimelinePlayer& Player(const std::string& path = "/Cutscene") const {
        return Obj(path).Require<platform::TimelinePlayer>();
    }
    // The times of the samples so far, emptying the list.
    std::vector<double> TakeTimes() {
        std::vector<double> times;
        for (const Sample& s : Samples()) times.push_back(s.time);
        Samples().clear();
        return times;
    }
    // The last sample; a test failure when there is none.
    const Sample& Last() const {
        if (Samples().empty()) throw std::runtime_error("the timeline has not been evaluated");
        return Samples().back();
    }
};

}  // namespace timelinetest
