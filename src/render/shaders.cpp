#include "render/shaders.h"

namespace render::shaders {

// Attributes 0-2: the mesh's vertex; 3-6: the instance's world matrix; 7: its colour; 8: its glow
// and picture offset. The normal goes through the inverse transpose of the matrix, worked out from
// its columns (the matrices are rotations times scales). The light is worked out per vertex (the
// faces are flat or nearly so) and only the fog per pixel: the software renderer shades pixels
// by the million.
//
// Light: a soft sun that wraps a little past the terminator, a sky light from above with a bounce
// from the ground, and a glow of the instance's own (a lamp shines whatever the sun does).
const char* const kInstanceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec3 aExtra;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
out vec3 vWorld;
out vec3 vColor;
out vec3 vLight;
out vec2 vUv;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    vec3 c0 = aWorld0.xyz, c1 = aWorld1.xyz, c2 = aWorld2.xyz;
    vec3 n = normalize(c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8)) +
                       c2 * (aNormal.z / max(dot(c2, c2), 1e-8)));
    float sun = clamp((dot(n, uSunDirection) + 0.2) / 1.2, 0.0, 1.0);
    vec3 sky = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vLight = mix(sky + uSunColor * sun, vec3(1.15), aExtra.x);
    vWorld = p.xyz;
    vColor = aColor.rgb;
    vUv = aUv + aExtra.yz;
    gl_Position = uViewProjection * p;
}
)";

// The lit colour, then fog toward the horizon's colour with the distance from the eye.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vColor;
in vec3 vLight;
in vec2 vUv;
uniform sampler2D uPicture;
uniform bool uHasPicture;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 albedo = uHasPicture ? vColor * texture(uPicture, vUv).rgb : vColor;
    float d = length(vWorld - uEye) * uFogDensity;
    fragColor = vec4(mix(albedo * vLight, uFogColor, 1.0 - exp(-d * d)), 1.0);
}
)";

// Darkest in the middle of the patch, fading to nothing at its edge.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
void main() {
    float r = length((vUv - 0.5) * 2.0);
    fragColor = vec4(0.0, 0.0, 0.02, 0.55 * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

// A dome round the eye (a sphere mesh, drawn at the far plane after everything else, so only the
// pixels nothing covers are shaded), its colour worked out per vertex from the direction: the
// horizon's haze up to the zenith's blue, brighter toward the sun.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewRotationProjection;
uniform vec3 uSunDirection;
uniform vec3 uFogColor;
uniform vec3 uZenithColor;
out vec3 vSky;
void main() {
    vec3 dir = normalize(aPosition);
    float up = clamp(dir.y, 0.0, 1.0);
    float sun = max(dot(dir, uSunDirection), 0.0);
    vSky = mix(uFogColor, uZenithColor, pow(up, 0.6)) + vec3(1.0, 0.9, 0.7) * pow(sun, 8.0) * 0.25;
    gl_Position = (uViewRotationProjection * vec4(dir, 1.0)).xyww;
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vSky;
out vec4 fragColor;
void main() {
    fragColor = vec4(vSky, 1.0);
}
)";

}  // namespace render::shaders
