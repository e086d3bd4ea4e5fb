#pragma once
// Opening an address in the system browser or the store app. Only http, https and the store's own
// scheme are opened; anything else is refused with a log line. The system opener is spawned with
// the address as its one argument, never through a shell (services/system_opener.h). A new engine
// records addresses until the game's set-up gives it the system opener; tests keep a recording one.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Opener {
public:
    virtual ~Opener() = default;
    virtual void Open(const std::string& address) = 0;
};

// Remembers every address instead of opening it.
class RecordingOpener : public Opener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// Whether an address may be opened: http://, https:// or the store scheme, and no spaces or
// control characters.
bool IsOpenableAddress(const std::string& address);

// The app's package identifier, a build setting.
const char* AppPackageId();
// The store's base address, a build setting; its details page is StoreAddress() + "/store/apps/details".
const char* StoreAddress();

}  // namespace platform
