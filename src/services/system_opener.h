#pragma once
// The desktop's opener program (xdg-open), started with the address as its one argument. Open
// returns as soon as the program has started: a slow or hung opener never holds up a frame. Each
// child is waited for on a thread of its own, so none is left behind as a zombie.

#include <memory>
#include <string>

#include "engine/opener.h"

namespace platform {

// Hands the address to program, looked up on the PATH like a shell would (tests name a script of
// their own). A program that cannot be started is one line on standard error.
std::unique_ptr<Opener> MakeSystemOpener(std::string program = "xdg-open");

}  // namespace platform
