#pragma once
// What every menu screen reaches on its way: the ads manager (made by the first screen and kept
// across loads), the screen's own coin keeper, and the special offer that a screen shows while
// not everything has been unlocked. A screen without them is scene data gone wrong: the call
// fails with one line that names what is missing.

class MaxSdkManager;
class RewardedManager;

namespace screen_links {

// The registered ads manager; a GameError when no scene has one.
MaxSdkManager& Ads();
// The screen's coin keeper; a GameError when the screen has none.
RewardedManager& CoinKeeper();
// Shows the coin keeper's special offer unless the profile's `UnlockAll` is 1.
void OfferUnlessAllUnlocked();

}  // namespace screen_links
