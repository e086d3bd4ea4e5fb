/*
 * Stores playables as nodes in a list held by the graph and hands out light handles, each a weak
 * reference to that list plus an index. Every access through a handle looks its node up again, so
 * a handle that outlives the list turns invalid instead of dangling. On an invalid handle, reads
 * give neutral answers while changes throw GameError.
 */
#include "animation/timeline_graph.h"

#include <string>

#include "base/error.h"

namespace platform {

struct Playable::Node {
    struct Input {
        int source = -1;  // index of the connected node, or -1
        float weight = 0;
    };
    // May be null: activation clips are created without one, so callers of behaviour() must check.
    std::unique_ptr<Behaviour> behaviour;
    std::vector<Input> inputs;
    Playback playback = Playback::Playing;
};

// The lock ends on return, so the pointer is good only while the graph keeps the list. Adding
// nodes does not move existing ones, as the list holds pointers to them.
Playable::Node* Playable::node() const {
    const std::shared_ptr<Nodes> nodes = nodes_.lock();
    if (!nodes || index_ < 0 || index_ >= static_cast<int>(nodes->size())) return nullptr;
    return (*nodes)[static_cast<std::size_t>(index_)].get();
}

Playable::Node& Playable::RequireNode(const char* what) const {
    Node* n = node();
    if (!n) throw GameError(std::string("cannot ") + what + ": the playable is not valid");
    return *n;
}

Playable::Node& Playable::NodeWithInput(int i, const char* what) const {
    Node& n = RequireNode(what);
    if (i < 0 || i >= static_cast<int>(n.inputs.size()))
        throw GameError(std::string("cannot ") + what + ": input " + std::to_string(i) +
                        " of a playable with " + std::to_string(n.inputs.size()) + " inputs");
    return n;
}

bool Playable::valid() const {
    return node() != nullptr;
}

int Playable::inputCount() const {
    const Node* n = node();
    return n ? static_cast<int>(n->inputs.size()) : 0;
}

// An unconnected input and an index out of range both give an invalid playable, whose playback
// reads as Paused. A mixer can therefore loop over its inputs without checking each one.
Playable Playable::input(int i) const {
    const Node* n = node();
    if (!n || i < 0 || i >= static_cast<int>(n->inputs.size())) return {};
    const int source = n->inputs[static_cast<std::size_t>(i)].source;
    return source < 0 ? Playable() : Playable(nodes_, source);
}

float Playable::inputWeight(int i) const {
    const Node* n = node();
    if (!n || i < 0 || i >= static_cast<int>(n->inputs.size())) return 0;
    return n->inputs[static_cast<std::size_t>(i)].weight;
}

void Playable::SetInputWeight(int i, float weight) {
    Node& n = NodeWithInput(i, "set a weight");
    // Weights are clamped to 0 to 1, so 1.5 is stored as 1.
    n.inputs[static_cast<std::size_t>(i)].weight = weight < 0 ? 0 : (weight > 1 ? 1 : weight);
}

void Playable::Connect(int i, const Playable& source) {
    Node& n = NodeWithInput(i, "connect");
    // Only an index is stored below, and it means something only within the same list, so a source
    // from another graph must be refused.
    if (!source.valid() || source.nodes_.lock() != nodes_.lock())
        throw GameError("cannot connect a playable that is not valid, or of another graph");
    // Replaces any earlier source and leaves the input's weight as it was, 0 until set.
    n.inputs[static_cast<std::size_t>(i)].source = source.index_;
}

Playback Playable::playback() const {
    const Node* n = node();
    return n ? n->playback : Playback::Paused;
}

void Playable::SetPlayback(Playback playback) {
    RequireNode("set the playback").playback = playback;
}

Behaviour* Playable::behaviour() const {
    const Node* n = node();
    return n ? n->behaviour.get() : nullptr;
}

Graph::Graph() : nodes_(std::make_shared<Playable::Nodes>()) {}

Graph::~Graph() = default;

Playable Graph::Create(std::unique_ptr<Behaviour> behaviour, int inputCount) {
    if (inputCount < 0) throw GameError("a playable cannot have " + std::to_string(inputCount) + " inputs");
    auto node = std::make_unique<Playable::Node>();
    node->behaviour = std::move(behaviour);
    node->inputs.resize(static_cast<std::size_t>(inputCount));
    nodes_->push_back(std::move(node));
    // Nodes are only appended, so the new node's index is the last one: the third playable gets 2,
    // and earlier handles keep theirs.
    return Playable(nodes_, static_cast<int>(nodes_->size()) - 1);
}

int Graph::size() const {
    return static_cast<int>(nodes_->size());
}

}  // namespace platform
