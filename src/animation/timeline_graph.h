#pragma once
// The playable graph of a playing timeline: each track gets a mixer playable whose inputs are the
// playables of its clips. Every frame the timeline sets each input's weight (from the clip's ease-in
// and ease-out) and the clip playable's playback (playing while the playhead is inside the clip),
// then calls the mixer's behaviour with the object bound to the track.
//
// A Playable is a handle: it reads as not valid when it was never made, or when its graph is gone
// (the timeline stopped), so a behaviour that kept one by mistake reads nothing instead of freed memory.

#include <memory>
#include <vector>

namespace platform {

class Graph;
class Playable;
class SceneObject;

// Whether a playable is playing this frame; a clip's playable plays while the playhead is inside it.
enum class Playback { Paused, Playing };

// What the timeline tells a mixer about the frame.
struct FrameInfo {
    double time = 0;       // the timeline's time, seconds from its start
    double deltaTime = 0;  // how far the timeline moved since the last frame (0 on its first)
};

// The code behind a playable: the data a clip carries, or the mixing of a track's clips.
class Behaviour {
public:
    virtual ~Behaviour() = default;
    // Every frame in which the timeline plays, for the mixer of each track: playable is the mixer
    // with one input per clip, boundObject the object bound to the track (nullptr when none).
    virtual void ProcessFrame(Playable& playable, const FrameInfo& info, SceneObject* boundObject) {
        (void)playable, (void)info, (void)boundObject;
    }
};

class Playable {
public:
    Playable() = default;

    // Made in a graph that still exists.
    bool valid() const;
    int inputCount() const;
    // The playable connected to input i; not valid when i is out of range or nothing is connected.
    Playable input(int i) const;
    // The weight of input i, 0 to 1; 0 for an input out of range.
    float inputWeight(int i) const;
    // Set input i's weight, kept within 0..1. Setters raise a GameError on a handle that is not
    // valid or an input out of range.
    void SetInputWeight(int i, float weight);
    // Connect source to input i (the timeline connects each clip's playable to its track's mixer).
    void Connect(int i, const Playable& source);
    Playback playback() const;
    void SetPlayback(Playback playback);
    // The playable's behaviour, or nullptr (none was given, or the handle is not valid).
    Behaviour* behaviour() const;
    template <typename B>
    B* behaviourAs() const {
        return dynamic_cast<B*>(behaviour());
    }

private:
    friend class Graph;
    struct Node;
    using Nodes = std::vector<std::unique_ptr<Node>>;
    Playable(std::weak_ptr<Nodes> nodes, int index) : nodes_(std::move(nodes)), index_(index) {}
    // The node, or nullptr when the handle is not valid.
    Node* node() const;
    // The node; a GameError naming what could not be done when the handle is not valid (or i is
    // not one of its inputs).
    Node& RequireNode(const char* what) const;
    Node& NodeWithInput(int i, const char* what) const;

    std::weak_ptr<Nodes> nodes_;
    int index_ = -1;
};

// The playables of one playing timeline; they go when the graph goes.
class Graph {
public:
    Graph();
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // A new playable with that behaviour (may be null) and inputCount inputs, nothing connected.
    Playable Create(std::unique_ptr<Behaviour> behaviour, int inputCount);
    int size() const;

private:
    std::shared_ptr<Playable::Nodes> nodes_;
};

}  // namespace platform
