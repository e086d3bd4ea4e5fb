#pragma once
// The services of the running engine, reached by game code that is not a component (the profile,
// the hand-over statics, static operations). The engine installs its own when it is created;
// tests may install a few of their own with ScopedServices.

namespace platform {

class Engine;
class KeyValueStore;
class Log;

struct Services {
    Engine* engine = nullptr;
    KeyValueStore* store = nullptr;
    Log* log = nullptr;
};

// The services in force; raises GameError when the one asked for is not installed.
Engine& CurrentEngine();
KeyValueStore& CurrentStore();
Log& CurrentLog();
bool HasCurrentEngine();

// Installs a set of services for its lifetime and restores the previous set afterwards.
class ScopedServices {
public:
    explicit ScopedServices(Services services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services previous_;
};

}  // namespace platform
