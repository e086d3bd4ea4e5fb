/*
 * Registers the shared bus number and sets it back to 0 for each new run.
 */
#include "level_play/Manager.h"

int Manager::BusNo = 0;

void Manager::Describe(platform::TypeBuilder<Manager>& t) {
    t.Static("BusNo", &Manager::BusNo).OnNewRun([] { BusNo = 0; });
}
