#include "services/system_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// Waits for the child to end, so it does not linger as a zombie.
void Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
}

class SystemOpener : public Opener {
public:
    explicit SystemOpener(std::string program) : program_(std::move(program)) {}

    void Open(const std::string& address) override {
        std::string program = program_;
        std::string arg = address;
        char* argv[] = {program.data(), arg.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "Could not start %s to open %s\n", program_.c_str(), address.c_str());
            return;
        }
        // The reaper holds nothing but the child's id, so it may outlive this opener and its
        // engine; a child still running when the game exits passes to the system, which reaps it.
        try {
            std::thread(Reap, pid).detach();
        } catch (const std::system_error&) {
            Reap(pid);  // no thread to be had: waiting here is still better than a zombie
        }
    }

private:
    std::string program_;
};

}  // namespace

std::unique_ptr<Opener> MakeSystemOpener(std::string program) {
    return std::make_unique<SystemOpener>(std::move(program));
}

}  // namespace platform
