#pragma once
// Track types of the timeline system. A track type makes the clips of its tracks from their
// settings in scene data, and makes the mixer playable that mixes them while the timeline plays.
// Track types register by name; scene data names them in each track's "type".
//
// A new track type is one file:
//
//     class FadeTrack : public platform::Track {
//     public:
//         platform::Result<std::unique_ptr<platform::ClipAsset>> CreateClip(
//             const platform::ClipSettings& settings) const override;   // reads settings.ReadInto(...)
//         platform::Playable CreateTrackMixer(platform::Graph& graph, platform::SceneObject& owner,
//                                             int inputCount) const override;  // a FadeMixer playable
//     };
//
// and one line where the game registers its types: platform::TrackTypes().Add<FadeTrack>("FadeTrack").

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "animation/timeline_graph.h"
#include "base/result.h"
#include "engine/field_types.h"

namespace platform {

// What a kind of clip can do, as flags that add up (2 + 16 = 18: extrapolates and blends). A clip
// without kBlending takes no ease-in or ease-out; the timeline refuses them at load.
struct ClipCapabilities {
    static constexpr unsigned kNone = 0;
    static constexpr unsigned kLooping = 1;
    static constexpr unsigned kExtrapolation = 2;
    static constexpr unsigned kClipIn = 4;
    static constexpr unsigned kSpeedChange = 8;
    static constexpr unsigned kBlending = 16;
};

// A clip's own settings as scene data wrote them: a record whose keys its track type reads.
class ClipSettings {
public:
    ClipSettings() = default;
    explicit ClipSettings(nlohmann::json data) : data_(std::move(data)) {}

    // The record, or null when the clip gives none.
    const nlohmann::json& json() const { return data_; }
    // Fill a record type (a struct with a static Describe) from the settings, keys by field name;
    // settings left out keep the record's defaults. Settings cannot name scene objects: a track's
    // object is its binding.
    template <typename R>
    Status ReadInto(R& record) const {
        if (data_.is_null()) return {};
        return FieldTypeOf<R>().Load(&record, data_, NoObjectsContext(), nullptr);
    }

private:
    static LoadContext& NoObjectsContext();
    nlohmann::json data_;
};

// How scene data fills a ClipSettings field: a record, or null for none.
const FieldType& ScalarFieldType(ClipSettings*);

// The content of one clip, made by its track type from the clip's settings.
class ClipAsset {
public:
    virtual ~ClipAsset() = default;
    // Called for each clip when the timeline starts: a new playable in graph for this clip (its
    // behaviour holds what the track's mixer reads). owner is the object carrying the timeline.
    virtual Playable CreatePlayable(Graph& graph, SceneObject& owner) const = 0;
    // What the clip can do: ClipCapabilities flags.
    virtual unsigned clipCaps() const { return ClipCapabilities::kNone; }
};

// One track of a timeline: its type's clip making and mixing. A new one is made per track.
class Track {
public:
    virtual ~Track() = default;
    // The clip that a clip's settings describe, or what is wrong with them. Called when the scene
    // loads (so bad settings stop the load) and each time the timeline starts.
    virtual Result<std::unique_ptr<ClipAsset>> CreateClip(const ClipSettings& settings) const = 0;
    // Called when the timeline starts: a new playable in graph whose behaviour mixes the track's
    // clips, with inputCount inputs (one per clip). owner is the object carrying the timeline.
    virtual Playable CreateTrackMixer(Graph& graph, SceneObject& owner, int inputCount) const = 0;
};

// Every track type of the program, by name.
class TrackTypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Track>()>;

    // Register a track type under a name; a name already taken keeps its first type.
    void Add(const std::string& name, Factory factory);
    template <typename T>
    void Add(const std::string& name) {
        Add(name, [] { return std::make_unique<T>(); });
    }
    // A new track of the named type, or nullptr when no type has that name.
    std::unique_ptr<Track> Create(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// The program's track types, filled at start-up with the game's types.
TrackTypeRegistry& TrackTypes();

}  // namespace platform
