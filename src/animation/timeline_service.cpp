#include "animation/timeline_service.h"

#include <algorithm>

#include "animation/timeline_player.h"
#include "base/scoped_value.h"

namespace platform {

void TimelineService::Add(TimelinePlayer& player) {
    // A restart moves the player to the back; the old place is left empty, as a pass may be under way.
    for (auto& entry : players_)
        if (entry.lock().get() == &player) entry.reset();
    players_.push_back(player.Self<TimelinePlayer>());
}

void TimelineService::Advance(double seconds) {
    // By index: a signal may start another timeline, which is added at the back during the pass.
    for (std::size_t i = 0; i < players_.size(); ++i) {
        const std::shared_ptr<TimelinePlayer> player = players_[i].lock();
        if (!player || !player->playing()) continue;
        // A first turn is part of its start: what it plays may not come back to it (see Play).
        const ScopedValue<std::vector<std::weak_ptr<TimelinePlayer>>> start(starting_, player->StartChain());
        player->engine().Guard(player.get(), "timeline", [&] { player->Advance(seconds); });
    }
    std::erase_if(players_, [](const std::weak_ptr<TimelinePlayer>& entry) {
        const std::shared_ptr<TimelinePlayer> player = entry.lock();
        return !player || !player->playing();
    });
}

}  // namespace platform
