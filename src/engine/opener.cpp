/*
 * Tests addresses by scheme prefix and character content, and hands out the package identifier and
 * store address set at build time.
 */
#include "engine/opener.h"

#include <cctype>
#include <cstdio>

namespace platform {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

bool IsOpenableAddress(const std::string& address) {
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
