#include "services/system_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace platform {

namespace {

class SystemOpener : public Opener {
public:
    void Open(const std::string& address) override {
        char program[] = "xdg-open";
        std::string arg = address;
        char* argv[] = {program, arg.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "Could not start xdg-open to open %s\n", address.c_str());
            return;
        }
        // xdg-open hands over to the browser and exits; reap it so no zombie is left.
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

}  // namespace

std::unique_ptr<Opener> MakeSystemOpener() {
    return std::make_unique<SystemOpener>();
}

}  // namespace platform
