/*
 * Sorts the bus's contacts by tag: a trigger volume leads to a coin or a level clear, a solid hit
 * to a level failure. Both level ends share one path, a guarded controller call followed by a
 * freeze of the body.
 */
#include "level_objects/CollectCoins.h"

#include "engine/engine.h"
#include "level_play/GameManager.h"
#include "physics/rigid_body.h"
#include "profile/RewardedManager.h"

namespace {

GameManager& Controller() {
    return GameManager::Instance.Require(CollectCoins::kNoController);
}

}  // namespace

void CollectCoins::Describe(platform::TypeBuilder<CollectCoins>& t) {
    t.Field("canvas", &CollectCoins::canvas);
}

void CollectCoins::OnTriggerEntry(platform::Collider& other) {
    platform::SceneObject& met = other.object();
    if (met.CompareTag("Coins")) Collect(met);
    // The controller is looked up inside the callback, so a scene without one fails under the
    // guard and the bus is still frozen.
    if (met.CompareTag("CompletePoint")) EndLevelAndHold("level clear", [] { Controller().OnLevelClear(); });
}

void CollectCoins::OnCollision(const platform::Collision& collision) {
    if (collision.other && collision.other->CompareTag("Hurdle"))
        EndLevelAndHold("level failure", [] { Controller().OnlevelFailed(); });
}

void CollectCoins::Collect(platform::SceneObject& coin) {
    // Required before the pop-up is copied, so without a keeper the coin stays in the scene
    // uncollected.
    RewardedManager& keeper = RewardedManager::Instance.Require(kNoCoinKeeper);
    engine().Copy(canvas);
    keeper.CoinsAdd(kCoinValue);
    coin.Destroy();
}

void CollectCoins::EndLevelAndHold(const char* what, void (*end)()) {
    engine().Guard(this, what, end);
    object().Require<platform::RigidBody>().FreezeAll();
}
