/*
 * Opens addresses through the desktop's xdg-open, tells which addresses are fit to be opened, and
 * gives out the package id and store address fixed at build time.
 */
#include "platform/opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>

extern char** environ;

namespace platform {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

class SystemOpener : public Opener {
public:
    void Open(const std::string& address) override {
        char program[] = "xdg-open";
        // The argument array needs writable characters, hence the copies. No shell reads the
        // address, so an & in it reaches xdg-open unchanged.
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

bool IsOpenableAddress(const std::string& address) {
    // Taken as unsigned char because iscntrl is undefined for negative values.
    for (unsigned char ch : address)
        if (std::iscntrl(ch) || ch == ' ') return false;
    const std::string store_scheme = std::string(CITYBUS_STORE_SCHEME) + "://";
    for (const std::string& scheme : {std::string("http://"), std::string("https://"), store_scheme})
        if (StartsWith(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

const char* AppPackageId() {
    return CITYBUS_PACKAGE_ID;
}
const char* StoreAddress() {
    return CITYBUS_STORE_ADDRESS;
}

}  // namespace platform
