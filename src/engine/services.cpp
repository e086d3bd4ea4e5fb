/*
 * Holds one set of service pointers for the whole program, without owning them; the accessors
 * check for null before giving out a reference.
 */
#include "engine/services.h"

#include "base/error.h"

namespace platform {

namespace {
Services current;
}

Engine& CurrentEngine() {
    if (!current.engine) throw GameError("no engine is running");
    return *current.engine;
}

KeyValueStore& CurrentStore() {
    if (!current.store) throw GameError("no key-value store is open");
    return *current.store;
}

Log& CurrentLog() {
    if (!current.log) throw GameError("no log is open");
    return *current.log;
}

bool HasCurrentEngine() {
    return current.engine != nullptr;
}

// The old set is saved before it is replaced, so nested scopes must end in reverse order.
ScopedServices::ScopedServices(Services services) : previous_(current) {
    current = services;
}
ScopedServices::~ScopedServices() {
    current = previous_;
}

}  // namespace platform
