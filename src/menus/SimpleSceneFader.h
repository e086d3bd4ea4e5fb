#pragma once
// The fading scene change. The fader object (the template "SceneFader": a canvas tagged
// "SceneFader" carrying this component, the full-screen overlay image on its first child) is made
// once by an SSF_Add and kept across every scene load. A request darkens the overlay over half the
// transition time, loads the requested scene, and lightens it again once that scene is active.
// The name travels from the request to the load, and across the load, in the key-value store
// under "SceneToLoad".
//
// Where the fade could not end on its own it ends soundly instead:
// - A request while no object tagged "SceneFader" exists loads the scene directly and says so.
// - A requested name that no loadable scene carries (a path, "../Other", a file that does not
//   load) is not loaded: the overlay fades back in over the scene that is active.
// - A request for the scene already active reloads it, with the whole fade: the overlay darkens,
//   the scene is loaded afresh (as a direct load of it would), and the fade-in starts once the new
//   visit is active. Taking the request as already done would leave the pending load to find its
//   key deleted by the next step's reset.
// - A scene load that the fader did not ask for (replay, next level, an unlock's reload) and that
//   leaves another scene active with no load of the fader still to come ends the transition: the
//   overlay fades back in over the scene that is active, then the fader rests.
// - A time of 0 or less, which would divide the alpha by nothing, is refused: that request keeps
//   the current `defaultTime`.

#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class SimpleSceneFader : public platform::Component {
public:
    // The overlay: the image of the fader object's first child, fetched again at every reset.
    platform::ComponentRef<platform::Image> img;
    // True while the active scene's name equals the name stored under "SceneToLoad" (after a
    // request for the scene that was active, once its reload has landed).
    bool sceneChanged = false;
    // True from a request until the reset that ends the fade-in.
    static bool isSceneChanging;
    // Seconds of a whole transition; a timed request replaces it until the next reset.
    static float defaultTime;
    // Change of the overlay's alpha per physics step, computed at every request.
    static float alphaAdd;

    // The store key that carries the requested scene's name across the load.
    static constexpr const char* kSceneKey = "SceneToLoad";
    // The tag of the fader object.
    static constexpr const char* kFaderTag = "SceneFader";

    // Fades to the scene named sceneName over the current `defaultTime`.
    static void ChangeSceneWithFade(std::string sceneName);
    // The same after setting `defaultTime` to time seconds.
    static void ChangeSceneWithFade(std::string sceneName, float time);
    // Returns the fader to rest: overlay fetched, flags cleared, time 1 s, behind the screens, no key.
    void ResetData();

    static void Describe(platform::TypeBuilder<SimpleSceneFader>& t);

protected:
    // Keeps the fader object across scene loads, then resets.
    void OnFirstFrame() override;
    // Ends a transition that can no longer end on its own, then sets `sceneChanged`.
    void OnFrame() override;
    // Darkens or lightens the overlay by `alphaAdd`; the reset follows once it is clear.
    void OnPhysicsStep() override;

private:
    // The delayed load, called by name half a transition after a request: loads the stored scene.
    void ChangeScene();
    static void Request(const std::string& sceneName, std::optional<float> time);
    static std::string RequestedScene();
    // Whether the stored scene is the one active, counting a reload only once it has landed.
    bool RequestedSceneActive() const;
    // Whether a load of the fader's own may still change the active scene.
    bool LoadOutstanding() const;
    // Makes the active scene the one faded back in to, and says why.
    void FadeBackIn();

    int loadsDue_ = 0;              // delayed loads scheduled and not yet run
    long long loadLandsBy_ = -1;    // the frame at whose end the last load asked for takes effect
    bool reloadAwaited_ = false;    // the request named the scene that was active...
    long long loadsAtRequest_ = 0;  // ...and no scene load has landed since this count
};
