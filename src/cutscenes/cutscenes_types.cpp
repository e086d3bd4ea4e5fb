#include "cutscenes/cutscenes_types.h"

#include "cutscenes/ScriptCutscen.h"
#include "cutscenes/Walk.h"

void RegisterCutsceneTypes(platform::TypeRegistry& t) {
    t.Add<ScriptCutscen>("ScriptCutscen");
    t.Add<Walk>("Walk");
}
