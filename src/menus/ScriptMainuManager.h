#pragma once
// The main menu. When it is created it decides, from the profile, which banner shows and which
// purchase buttons and offer stay on screen; its buttons play on, open the more-games, store and
// privacy pages, ask for a rewarded video and remove the advertisements. A later change of the
// profile shows only when the menu is created again.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

class ScriptMainuManager : public platform::Component {
public:
    // The scene that Play fades to.
    std::string NextSceneName;
    platform::ObjectRef removeAdsButton;
    platform::ObjectRef unlockAllButton;

    // The menu's buttons.
    void Play();
    void MoreGames();
    void RateUs();
    // Opens the privacy-policy page, an address set when the game is built.
    void Privacy();
    // A rewarded video with reward id 0, worth 100 coins.
    void GiveReward();
    void SpecialOfferActive();
    // Stores that advertisements are removed; this visit's banner and button stay as they are.
    void RemoveAds();

    static void Describe(platform::TypeBuilder<ScriptMainuManager>& t);

protected:
    // Banners first (only while advertisements are shown), then the buttons, then the offer.
    void OnCreated() override;
};
