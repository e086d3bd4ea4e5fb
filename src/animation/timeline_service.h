#pragma once
// The timeline system's turn in the frame: step 5, after the tweens (docs/frame.md). It moves every
// playing timeline on by the frame's scaled game time, in the order the timelines last started.

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace platform {

class TimelinePlayer;

class TimelineService : public EngineService {
public:
    // Take player's turns from now on, after the timelines that started before it; the player
    // calls it when it starts.
    void Add(TimelinePlayer& player);
    // Step 5: every playing timeline moves on by seconds; one that starts during the pass (called
    // by another's signal) has its first turn, at time 0, in the same pass.
    void Advance(double seconds) override;

    // The timelines whose start is under way: the one taking its first turn now and, before it,
    // those whose first turns in this pass started it. Playing one of them again would come back
    // to its own start and repeat it without end inside the frame. Empty outside a first turn.
    const std::vector<std::weak_ptr<TimelinePlayer>>& starting() const { return starting_; }

private:
    std::vector<std::weak_ptr<TimelinePlayer>> players_;
    std::vector<std::weak_ptr<TimelinePlayer>> starting_;
};

}  // namespace platform
