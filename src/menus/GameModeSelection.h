#pragma once
// The mode-selection screen: it shows how far the player has come in each mode, shows the
// instruction picture until a mode has been chosen once, and hands the chosen mode to gameplay
// in the static `mode`, which keeps it for the rest of the run. Free and open-world modes go
// straight to "LoadingScene"; the others to the level selection named in `NextSceneName`.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

// The game modes, by the number GameModeSelection::mode holds (scene data and scripts set it as a
// number).
namespace GameMode {
enum : int {
    Free = 0,
    Career = 1,
    Parking = 2,
    Hurdle = 3,
    OpenWorld = 4,
};
}  // namespace GameMode

class GameModeSelection : public platform::Component {
public:
    std::string NextSceneName;
    std::string PreviousSceneName;
    // The chosen game mode, one of GameMode; Free when the program starts, kept for the rest of the
    // run.
    static int mode;
    // The progress figures: unlocked parking, career and hurdle levels; open world shows career's.
    platform::ComponentRef<platform::Text> parkingLevelText;
    platform::ComponentRef<platform::Text> CareerLevelText;
    platform::ComponentRef<platform::Text> HurdleLevelText;
    platform::ComponentRef<platform::Text> OpenWorldText;
    // The one-time instruction picture.
    platform::ObjectRef instructionimage;
    // The mode buttons, held back while the instruction picture is up.
    std::vector<platform::ComponentRef<platform::Button>> Modesbutton;

    // A mode button: stores the mode, fades on and marks the instruction as seen.
    void SelectedMode(int _mode);
    // Shows the instruction picture, and holds the mode buttons back, until a mode has been chosen.
    void showInstruction();
    // The instruction picture's close control: hides it and lets the mode buttons respond.
    void CloseInstruction();
    void PreviousScene();

    static void Describe(platform::TypeBuilder<GameModeSelection>& t);

protected:
    // The interstitial while advertisements are shown, then the special offer.
    void OnCreated() override;
    // The instruction, then the progress figures.
    void OnFirstFrame() override;

private:
    void SetModeButtons(bool interactable);
};
