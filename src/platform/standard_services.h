#pragma once
// The services every engine runs with, in their order in the frame.

namespace platform {

class Engine;

// Adds physics, tweens, the timeline system, the ad service and the minimap; the engine calls it
// once, when it is built.
void InstallStandardServices(Engine& engine);

}  // namespace platform
