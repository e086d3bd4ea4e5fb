#pragma once
// The GLSL 3.30 sources of the 3D view: lit instanced primitives, the blob shadows (same vertex
// stage) and the sky behind everything.

namespace render::shaders {

extern const char* const kInstanceVertex;
extern const char* const kLitFragment;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace render::shaders
