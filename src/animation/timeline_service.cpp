#include "animation/timeline_service.h"

#include <algorithm>

#include "animation/timeline_player.h"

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
        if (player && player->playing())
            player->engine().Guard(player.get(), "timeline", [&] { player->Advance(seconds); });
    }
    std::erase_if(players_, [](const std::weak_ptr<TimelinePlayer>& entry) {
        const std::shared_ptr<TimelinePlayer> player = entry.lock();
        return !player || !player->playing();
    });
}

}  // namespace platform
