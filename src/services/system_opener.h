#pragma once
// The desktop's opener program (xdg-open), started with the address as its one argument.

#include <memory>

#include "engine/opener.h"

namespace platform {

// Hands the address to the desktop's opener program.
std::unique_ptr<Opener> MakeSystemOpener();

}  // namespace platform
