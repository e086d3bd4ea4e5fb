/*
 * Hooks the profile's forgetting into the run reset and registers the coin keeper by name.
 */
#include "profile/profile_types.h"

#include "profile/Preferences.h"
#include "profile/RewardedManager.h"

void RegisterProfileTypes(platform::TypeRegistry& t) {
    t.AddRunReset(Preferences::ForgetInstance);
    t.Add<RewardedManager>("RewardedManager");
}
