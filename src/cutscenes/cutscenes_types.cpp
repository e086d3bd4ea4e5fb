/*
 * Ties the cutscene components to the names scene data looks them up by; the subtitle track goes
 * to the separate TrackTypes() registry, not to t.
 */
#include "cutscenes/cutscenes_types.h"

#include "animation/timeline_track.h"
#include "cutscenes/AutoType.h"
#include "cutscenes/ScriptCutscen.h"
#include "cutscenes/SubtitleTrack.h"
#include "cutscenes/UIAnimation.h"
#include "cutscenes/Walk.h"

void RegisterCutsceneTypes(platform::TypeRegistry& t) {
    t.Add<ScriptCutscen>("ScriptCutscen");
    t.Add<Walk>("Walk");
    t.Add<AutoType>("AutoType");
    t.Add<UIAnimation>("UIAnimation");
    platform::TrackTypes().Add<SubtitleTrack>("SubtitleTrack");
}
