/*
 * Runs a scene change as a small state machine driven by three callbacks. A request records the
 * scene name in the store, sets the shared flag and alpha step, and schedules the load by name for
 * halfway through. From then on each physics step moves the overlay's alpha, while each frame
 * compares the stored name with the active scene and so decides whether the alpha rises or falls.
 * The step that brings the alpha down to zero calls the reset, which clears the state for the next
 * request.
 */
#include "menus/SimpleSceneFader.h"

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "engine/services.h"
#include "engine/value.h"

bool SimpleSceneFader::isSceneChanging = false;
float SimpleSceneFader::defaultTime = 1;
float SimpleSceneFader::alphaAdd = 0;

namespace {

// Sort orders of the fader's canvas: behind the screens' own canvases at rest, in front of them
// during a transition.
constexpr int kRestingSortOrder = -1;
constexpr int kFadingSortOrder = 100;
// The alpha step assumes this many physics steps a second.
constexpr float kStepsPerSecond = 50;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

void SimpleSceneFader::Describe(platform::TypeBuilder<SimpleSceneFader>& t) {
    t.Field("img", &SimpleSceneFader::img)
        .Field("sceneChanged", &SimpleSceneFader::sceneChanged)
        .Static("isSceneChanging", &SimpleSceneFader::isSceneChanging)
        .Static("defaultTime", &SimpleSceneFader::defaultTime)
        .Static("alphaAdd", &SimpleSceneFader::alphaAdd)
        .StaticOperation("ChangeSceneWithFade",
                         static_cast<void (*)(std::string)>(&SimpleSceneFader::ChangeSceneWithFade))
        .StaticOperation("ChangeSceneWithFade",
                         static_cast<void (*)(std::string, float)>(&SimpleSceneFader::ChangeSceneWithFade))
        .Operation("ResetData", &SimpleSceneFader::ResetData)
        .Operation("ChangeScene", &SimpleSceneFader::ChangeScene)
        .OnNewRun([] {
            // Static members outlive the component, so a new run puts them back by hand. Keep
            // these values equal to the definitions at the top of the file.
            isSceneChanging = false;
            defaultTime = 1;
            alphaAdd = 0;
        });
}

void SimpleSceneFader::ChangeSceneWithFade(std::string sceneName) {
    Request(sceneName, std::nullopt);
}

void SimpleSceneFader::ChangeSceneWithFade(std::string sceneName, float time) {
    Request(sceneName, time);
}

// Both public overloads end here; an absent time means that the current `defaultTime` stands.
void SimpleSceneFader::Request(const std::string& sceneName, std::optional<float> time) {
    platform::Engine& engine = platform::CurrentEngine();
    platform::SceneObject* fader = engine.FindWithTag(kFaderTag);
    if (!fader) {
        engine.log().Write("No object tagged \"SceneFader\": loading " + Quoted(sceneName) +
                           " without a fade");
        engine.LoadScene(sceneName);
        return;
    }
    // Both are fetched before anything changes, so a fader object without them changes nothing.
    SimpleSceneFader& self = fader->Require<SimpleSceneFader>();
    platform::Canvas& canvas = fader->Require<platform::Canvas>();
    if (time) {
        // Written so that a time that is not a number is refused too.
        if (*time > 0)
            defaultTime = *time;
        else
            engine.log().Write("A fade lasts more than 0 s, not " + platform::FormatNumber(*time) +
                               " s; fading over " + platform::FormatNumber(defaultTime) + " s");
    }
    isSceneChanging = true;
    // Needs the final `defaultTime`, so it follows the check of the time. With 1 s the step is 1 /
    // (1 * 0.5 * 50) = 0.04, which takes the alpha from 0 to 1 in 25 steps, the half second before
    // the load.
    alphaAdd = 1 / (defaultTime * 0.5f * kStepsPerSecond);
    platform::CurrentStore().SetString(kSceneKey, sceneName);
    // The names already match here, so the name alone cannot tell the old visit from the new one.
    // The load count is noted instead, and a later change in it shows that a load has landed.
    if (sceneName == engine.activeSceneName()) {
        self.reloadAwaited_ = true;
        self.loadsAtRequest_ = engine.sceneLoads();
    }
    self.CallLater("ChangeScene", defaultTime * 0.5);
    // A count rather than a flag, because a second request can arrive before the first one's
    // delayed load has run. The transition is not judged stuck while one is still due.
    ++self.loadsDue_;
    canvas.sortOrder = kFadingSortOrder;
}

void SimpleSceneFader::ResetData() {
    // The reference is pointed at the first child's image again but keeps the label it had.
    img = platform::ComponentRef<platform::Image>(
        object().Child(0).Require<platform::Image>().Self<platform::Image>(), img.label());
    isSceneChanging = false;
    sceneChanged = false;
    defaultTime = 1;
    alphaAdd = 0;
    object().Require<platform::Canvas>().sortOrder = kRestingSortOrder;
    platform::CurrentStore().DeleteKey(kSceneKey);
    reloadAwaited_ = false;
}

void SimpleSceneFader::ChangeScene() {
    // This method is also registered as an operation, so it may be called without a request behind
    // it; the test keeps the count from going below zero.
    if (loadsDue_ > 0) --loadsDue_;
    const std::string name = RequestedScene();
    // A name no scene carries is not asked for; the next frame's check fades back in and says why.
    if (!engine().library().HasScene(name)) return;
    // Inside a frame the load lands at the end of that frame, otherwise at the end of the next.
    // Asked for within frame 120 it gives 120, so `LoadOutstanding` still holds in frame 120 and
    // no longer in 121.
    if (engine().LoadScene(name)) loadLandsBy_ = engine().frameCount() + (engine().inFrame() ? 0 : 1);
}

void SimpleSceneFader::OnFirstFrame() {
    object().KeepAcrossLoads();
    ResetData();
}

void SimpleSceneFader::OnFrame() {
    // Cleared before the two checks below, since both go through `RequestedSceneActive`, which
    // stays false while a reload is awaited.
    if (reloadAwaited_ && engine().sceneLoads() != loadsAtRequest_) reloadAwaited_ = false;
    if (isSceneChanging && !LoadOutstanding() && !RequestedSceneActive()) FadeBackIn();
    // Comes after `FadeBackIn`, which rewrites the stored name, so that a transition given up in
    // this frame already counts as arrived and the next physics step lightens the overlay.
    sceneChanged = RequestedSceneActive();
}

void SimpleSceneFader::OnPhysicsStep() {
    if (!isSceneChanging) return;
    platform::Image& overlay = *img;
    float a = overlay.color.a;
    // `sceneChanged` alone picks the direction: the overlay goes on darkening for as long as the
    // requested scene is not active, however long the load takes.
    a = sceneChanged ? a - alphaAdd : a + alphaAdd;
    overlay.color = platform::Color{0, 0, 0, a};
    // With a positive step, zero is reached only on the way down, so this ends the fade-in and not
    // the darkening.
    if (a <= 0) ResetData();
}

std::string SimpleSceneFader::RequestedScene() {
    return platform::CurrentStore().GetString(kSceneKey, "");
}

bool SimpleSceneFader::RequestedSceneActive() const {
    return !reloadAwaited_ && engine().activeSceneName() == RequestedScene();
}

bool SimpleSceneFader::LoadOutstanding() const {
    return loadsDue_ > 0 || engine().frameCount() <= loadLandsBy_;
}

void SimpleSceneFader::FadeBackIn() {
    const std::string requested = RequestedScene();
    const std::string& active = engine().activeSceneName();
    const bool named = engine().library().HasScene(requested);
    engine().log().Write("The fade to " + Quoted(requested) + " ended on " + Quoted(active) +
                         (named ? "" : ": there is no scene of that name") + "; fading back in there");
    // Naming the active scene as the requested one makes `RequestedSceneActive` true, so the
    // ordinary fade-in and reset finish the transition. The awaited reload has to be dropped as
    // well, or that check would stay false.
    platform::CurrentStore().SetString(kSceneKey, active);
    reloadAwaited_ = false;
}
