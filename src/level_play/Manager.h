#pragma once
// Holder of the bus number that the profile's ownership flag stands for.

#include "engine/component.h"
#include "engine/type_registry.h"

class Manager : public platform::Component {
public:
    // The bus whose ownership flag the profile reads and writes; 0 at start, never stored. The garage
    // and the unlock operations set it; gameplay does not use it.
    static int BusNo;

    static void Describe(platform::TypeBuilder<Manager>& t);
};
