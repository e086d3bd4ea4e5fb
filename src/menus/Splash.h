#pragma once
// A progress screen: its image fills up, the screen waits a moment and fades on to the next one.
// The splash proper (`IsSaplash` true) waits 0.4 s; the other kind shows the medium-rectangle
// banner for its whole visit, waits 5 s once full and hides the banner before it fades.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class Splash : public platform::Component {
public:
    // The scene faded to.
    std::string NextSceneName;
    // The splash proper: no advertisement and a short pause.
    bool IsSaplash = true;
    // The progress image, filled from its fill amount up to 1.
    platform::ComponentRef<platform::Image> image;
    // Fill per second of game time.
    float fillSpeed = 0.5f;

    static void Describe(platform::TypeBuilder<Splash>& t);

protected:
    // The banner kind logs "ABanner" and shows the medium rectangle.
    void OnFirstFrame() override;
    // Fills the image by the frame's time; once it is full, starts moving on, once.
    void OnFrame() override;

private:
    platform::Routine LoadNextScene();

    bool sceneLoaded = false;  // the moving-on routine has been started
};
