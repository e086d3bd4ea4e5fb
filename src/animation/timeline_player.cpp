/*
 * Checks a timeline's scene data, turns it into a run, and moves that run on one turn at a time.
 * Play builds the run from Prepare, fills its graph with playables and hands the player to the
 * timeline service. Each later Advance moves time_, lets the mixers work at that time, then calls
 * the signals reached. Mixers and signals can stop or restart the timeline, so Advance and its
 * helpers carry the run they began with and give up once it is no longer the current one.
 */
#include "animation/timeline_player.h"

#include <algorithm>

#include "animation/timeline_activation.h"
#include "animation/timeline_service.h"
#include "base/names.h"
#include "engine/binding_call.h"
#include "engine/engine.h"

namespace platform {

struct TimelinePlayer::Run {
    // clips, assets, inputs and the mixer's inputs share one index: clip i's weight goes to mixer
    // input i and its playback to inputs[i].
    struct TrackRun {
        std::string what;  // "timeline track NAME", for error lines
        ObjectRef object;
        std::vector<TimelineClip> clips;
        std::unique_ptr<Track> track;
        std::vector<std::unique_ptr<ClipAsset>> assets;
        std::vector<Playable> inputs;
        Playable mixer;
    };
    std::vector<TrackRun> tracks;
    std::vector<TimelineSignal> signals;  // in time order
    // Index of the first signal not yet called; it relies on signals staying sorted.
    std::size_t nextSignal = 0;
    double length = 0;
    bool hold = false;
    // False until the first turn, which shows 0 s without adding the frame's seconds.
    bool evaluated = false;
    // The timelines whose first turns led to this start within the same pass, first to last.
    std::vector<std::weak_ptr<TimelinePlayer>> startedFrom;
    // Declared last, so destroyed first: the playables go while the tracks and assets that made
    // them still exist.
    Graph graph;
};

namespace {

std::string Seconds(double s) {
    return FormatNumber(s) + " s";
}

std::string Indexed(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// Whether a clip's times can play; the error starts with the field at fault.
Status ClipTimesProblem(const TimelineClip& clip) {
    // Written as !(x >= 0) rather than x < 0 so that NaN, which fails every comparison, is refused
    // too.
    if (!(clip.start >= 0))
        return Status::Fail("start: a clip cannot start before 0 s (it starts at " + Seconds(clip.start) +
                            ")");
    if (!(clip.duration > 0))
        return Status::Fail("duration: a clip lasts more than 0 s (it lasts " + Seconds(clip.duration) + ")");
    if (!(clip.easeIn >= 0)) return Status::Fail("easeIn: cannot be negative");
    if (!(clip.easeOut >= 0)) return Status::Fail("easeOut: cannot be negative");
    // A 2 s clip with easeIn 1.5 and easeOut 1 needs 2.5 s and is refused; exactly 2 s of easing
    // passes.
    if (clip.easeIn + clip.easeOut > clip.duration)
        return Status::Fail("easeIn: easeIn and easeOut together (" + Seconds(clip.easeIn + clip.easeOut) +
                            ") are longer than the clip (" + Seconds(clip.duration) + ")");
    return {};
}

}  // namespace

// With no duration, clips or signals this is 0, so the first turn is already at the end.
double TimelinePlayer::length() const {
    if (duration > 0) return duration;
    double end = 0;
    for (const TimelineTrack& track : tracks)
        for (const TimelineClip& clip : track.clips) end = std::max(end, clip.end());
    for (const TimelineSignal& signal : signals) end = std::max(end, static_cast<double>(signal.time));
    return end;
}

// Changes nothing in the player, so the data check and Play can share it. Errors carry the path to
// the field, such as "tracks[0].clips[1].easeIn: cannot be negative".
Result<std::shared_ptr<TimelinePlayer::Run>> TimelinePlayer::Prepare() const {
    using Prepared = Result<std::shared_ptr<Run>>;
    if (atEnd != "none" && atEnd != "hold")
        return Prepared::Fail("atEnd: \"" + atEnd + "\" is not one of none, hold");
    if (!(duration >= 0)) return Prepared::Fail("duration: cannot be negative");
    auto run = std::make_shared<Run>();
    run->hold = atEnd == "hold";
    run->length = length();
    // With a duration given, nothing may lie beyond it: it would never play.
    // Clip times are single precision: 0.3 + 2.2 lands a little past 2.5.
    constexpr double kClipTimeSlack = 1e-5;
    // With duration 2.5, an end at 2.500005 passes and one at 2.6 fails. Duration 0 turns the
    // check off, as the length then follows the last clip or signal.
    auto beyond_end = [&](double t) { return duration > 0 && t > duration + kClipTimeSlack; };

    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TimelineTrack& data = tracks[i];
        const std::string where = Indexed("tracks", i);
        Run::TrackRun track;
        track.what = "timeline track " + data.type;
        track.object = data.object;
        track.clips = data.clips;
        track.track = TrackTypes().Create(data.type);
        if (!track.track)
            return Prepared::Fail(where + ".type: unknown track type \"" + data.type + "\"" +
                                  DidYouMean(data.type, TrackTypes().Names()));
        for (std::size_t j = 0; j < data.clips.size(); ++j) {
            const TimelineClip& clip = data.clips[j];
            const std::string at = where + "." + Indexed("clips", j);
            if (Status s = ClipTimesProblem(clip); !s) return Prepared::Fail(at + "." + s.error());
            if (beyond_end(clip.end()))
                return Prepared::Fail(at + ": ends at " + Seconds(clip.end()) +
                                      ", after the timeline's end at " + Seconds(duration));
            Result<std::unique_ptr<ClipAsset>> asset = track.track->CreateClip(clip.settings);
            if (!asset) return Prepared::Fail(at + ".settings: " + asset.error());
            if (!asset.value()) return Prepared::Fail(at + ": " + data.type + " made no clip");
            // Easing works through input weights, so a clip type without kBlending may not ask for
            // it.
            if (!(asset.value()->clipCaps() & ClipCapabilities::kBlending) &&
                (clip.easeIn > 0 || clip.easeOut > 0))
                return Prepared::Fail(at + ": " + data.type +
                                      " clips do not blend; easeIn and easeOut must be 0");
            track.assets.push_back(std::move(asset.value()));
        }
        run->tracks.push_back(std::move(track));
    }

    for (std::size_t k = 0; k < signals.size(); ++k) {
        const TimelineSignal& signal = signals[k];
        const std::string where = Indexed("signals", k);
        if (!(signal.time >= 0)) return Prepared::Fail(where + ".time: cannot be negative");
        if (beyond_end(signal.time))
            return Prepared::Fail(where + ".time: " + Seconds(signal.time) +
                                  " is after the timeline's end at " + Seconds(duration));
        if (Status s = BindingProblem(signal.call); !s) return Prepared::Fail(where + ".call." + s.error());
    }
    run->signals = signals;
    // CallSignals stops at the first signal still ahead, so it needs time order; the stable sort
    // keeps signals at equal times in scene data order. Sorting comes after the checks so that
    // error indexes match the scene data.
    std::stable_sort(run->signals.begin(), run->signals.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    return run;
}

// Builds a run and drops it; tracks and clip assets are made, but no playables.
Status TimelinePlayer::Problem() const {
    return Prepare().status();
}

void TimelinePlayer::Play() {
    if (!liveAndEnabled()) return;
    TimelineService* service = engine().service<TimelineService>();
    if (!service) throw GameError("this engine runs no timeline service");
    const std::vector<std::weak_ptr<TimelinePlayer>>& starting = service->starting();
    // If A's signal at 0 s plays B, B's first turn has starting() as A, B; a signal of B at 0 s
    // that plays A then finds A here and is refused.
    if (std::any_of(starting.begin(), starting.end(),
                    [this](const auto& p) { return p.lock().get() == this; }))
        throw GameError(LogName() + " is already being played: its start at 0 s came back to it");
    Result<std::shared_ptr<Run>> prepared = Prepare();
    if (!prepared) throw GameError(prepared.error());
    std::shared_ptr<Run> run = std::move(prepared.value());
    // Copied, because the service's list lasts only for the turn under way, while this run's own
    // first turn comes later.
    run->startedFrom = starting;
    SceneObject& owner = object();
    for (Run::TrackRun& track : run->tracks) {
        for (const auto& asset : track.assets)
            track.inputs.push_back(asset->CreatePlayable(run->graph, owner));
        const int clips = static_cast<int>(track.inputs.size());
        track.mixer = track.track->CreateTrackMixer(run->graph, owner, clips);
        // Too few inputs would make Connect raise an error that does not name the track; extra
        // inputs are allowed.
        if (track.mixer.inputCount() < clips)
            throw GameError(track.what + ": its mixer has " + std::to_string(track.mixer.inputCount()) +
                            " inputs for " + std::to_string(clips) + " clips");
        for (int i = 0; i < clips; ++i) track.mixer.Connect(i, track.inputs[static_cast<std::size_t>(i)]);
    }
    // The new run replaces the old only once it is complete, so an error above leaves an earlier
    // run playing.
    current_.run = std::move(run);
    time_ = 0;
    service->Add(*this);
}

// time_ keeps its value, and the service drops the player at the end of its next pass.
void TimelinePlayer::Stop() {
    current_.run.reset();
}

// Must be asked before Advance, which sets evaluated. A run started from A gives A, then this
// player; after the first turn the chain is empty, so a later signal may restart its own timeline.
std::vector<std::weak_ptr<TimelinePlayer>> TimelinePlayer::StartChain() {
    if (!current_.run || current_.run->evaluated) return {};
    std::vector<std::weak_ptr<TimelinePlayer>> chain = current_.run->startedFrom;
    chain.push_back(Self<TimelinePlayer>());
    return chain;
}

void TimelinePlayer::Advance(double seconds) {
    // Held here, so that a track or signal that stops or restarts the timeline frees nothing in use.
    const std::shared_ptr<Run> run = current_.run;
    if (!run) return;
    const double before = time_;
    if (run->evaluated) time_ += seconds;
    run->evaluated = true;
    const bool at_end = time_ + Engine::kTimeSlack >= run->length;
    // Landing exactly on the end keeps the moved time true: at 1.9 s of 2, a 0.25 s turn moves 0.1
    // s. A held timeline then moves 0 each turn.
    if (at_end) time_ = run->length;
    // After a restart time_ belongs to the new run, so leave at once; going on could stop that new
    // run.
    if (!EvaluateTracks(run, time_ - before, at_end && run->hold)) return;
    if (!CallSignals(run)) return;
    // Comes last so that the tracks are evaluated at the end and signals there are still called.
    if (at_end && !run->hold) Stop();
}

bool TimelinePlayer::EvaluateTracks(const std::shared_ptr<Run>& run, double moved, bool throughEnd) {
    Engine& e = engine();
    const FrameInfo info{time_, moved};
    for (Run::TrackRun& track : run->tracks) {
        // Set all of the track's inputs before its mixer runs, so the mixer sees one moment in
        // time.
        for (std::size_t i = 0; i < track.clips.size(); ++i) {
            const TimelineClip& clip = track.clips[i];
            track.mixer.SetInputWeight(static_cast<int>(i), clip.WeightAt(time_, throughEnd));
            track.inputs[i].SetPlayback(clip.Covers(time_, throughEnd) ? Playback::Playing
                                                                       : Playback::Paused);
        }
        if (Behaviour* mixer = track.mixer.behaviour())
            e.Guard(this, track.what.c_str(),
                    [&] { mixer->ProcessFrame(track.mixer, info, track.object.get()); });
        // Compares runs instead of asking playing(), which is also true after a restart.
        if (!StillRunning(run)) return false;
    }
    return true;
}

bool TimelinePlayer::CallSignals(const std::shared_ptr<Run>& run) {
    Engine& e = engine();
    // A long turn can pass several signals: moving from 0.4 s to 0.7 s calls those at 0.5 and 0.6,
    // in that order.
    while (run->nextSignal < run->signals.size() &&
           run->signals[run->nextSignal].time <= time_ + Engine::kTimeSlack) {
        // Step past the signal before calling it, so it cannot be called twice in this run. The
        // reference stays good because Advance holds the run.
        const TimelineSignal& signal = run->signals[run->nextSignal++];
        const std::string what = "timeline signal " + signal.call.component + "." + signal.call.operation;
        e.Guard(this, what.c_str(), [&] { CallBinding(e, signal.call); });
        if (!StillRunning(run)) return false;
    }
    return true;
}

void TimelinePlayer::OnEnabled() {
    Play();
}

void TimelinePlayer::OnDisabled() {
    Stop();
}

void TimelinePlayer::Describe(TypeBuilder<TimelinePlayer>& t) {
    t.Field("duration", &TimelinePlayer::duration)
        .Field("atEnd", &TimelinePlayer::atEnd)
        .Field("tracks", &TimelinePlayer::tracks)
        .Field("signals", &TimelinePlayer::signals)
        .Operation("Play", &TimelinePlayer::Play)
        .Operation("Stop", &TimelinePlayer::Stop)
        .Operation("playing", &TimelinePlayer::playing)
        .Operation("time", &TimelinePlayer::time)
        .Check([](const TimelinePlayer& p) { return p.Problem(); });
}

void RegisterTimelineTypes(TypeRegistry& registry) {
    registry.Add<TimelinePlayer>("TimelinePlayer");
    // Track types go into the program-wide registry, not the one passed in.
    TrackTypes().Add<ActivationTrack>("ActivationTrack");
}

}  // namespace platform
