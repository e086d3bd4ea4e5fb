// Loading scenes by name as the only scene.

#include "base/names.h"
#include "engine/engine.h"
#include "engine/scene_library.h"

namespace platform {

Status Engine::LoadScene(const std::string& name) {
    if (!library_->HasScene(name)) {
        Status s = Status::Fail("Scene \"" + name + "\" could not be loaded: there is no scene of that name" +
                                DidYouMean(name, library_->SceneNames()));
        log_.Write(s.error());
        return s;
    }
    // Game code never has its scene pulled from under it: a load it asks for, even between frames
    // (a scripted call or press), waits for the end of the frame.
    if (inFrame_ || gameCodeDepth_ > 0) {
        pendingLoad_ = name;
        loadRequested_ = true;
        return {};
    }
    Status s = LoadSceneNow(name);
    if (!s) log_.Write(s.error());
    return s;
}

Status Engine::LoadSceneNow(const std::string& name) {
    // Read the new scene first: a scene that does not load leaves the current one in place.
    auto built = library_->Build(name);
    if (!built) return Status::Fail("Scene \"" + name + "\" could not be loaded: " + built.error());

    RemoveRoots(sceneRoots_);
    ForgetLeftComponents();

    sceneName_ = name;
    ++sceneLoads_;
    for (EngineService* s : serviceOrder_) s->OnSceneLoading();
    AdoptIntoScene(built.value());
    // A load ends its frame: what the old scene's destruction handlers or the new scene's creation
    // handlers destroyed (a second manager removing itself) leaves now, before any first-frame
    // handler runs.
    RemoveDestroyed();
    for (EngineService* s : serviceOrder_) s->OnSceneLoaded();
    return {};
}

}  // namespace platform
