#include "render/shaders.h"

namespace render::shaders {

// Attributes 0-2: the mesh's vertex; 3-6: the instance's world matrix; 7: its colour; 8: its glow
// and picture offset. The normal goes through the inverse transpose of the matrix, worked out from
// its columns (the matrices are rotations times scales).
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
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
out float vGlow;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    vec3 c0 = aWorld0.xyz, c1 = aWorld1.xyz, c2 = aWorld2.xyz;
    vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8)) +
              c2 * (aNormal.z / max(dot(c2, c2), 1e-8));
    vWorld = p.xyz;
    vColor = aColor;
    vUv = aUv + aExtra.yz;
    vGlow = aExtra.x;
    gl_Position = uViewProjection * p;
}
)";

// Soft sun light that wraps a little past the terminator, a sky light from above and a bounce
// from the ground, then fog toward the horizon's colour.
const char* const kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
in float vGlow;
uniform sampler2D uPicture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 albedo = vColor.rgb * texture(uPicture, vUv).rgb;
    float sun = clamp((dot(n, uSunDirection) + 0.2) / 1.2, 0.0, 1.0);
    vec3 sky = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 lit = albedo * (sky + uSunColor * sun);
    lit = mix(lit, albedo * 1.15, vGlow);
    float d = length(vWorld - uEye) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    fragColor = vec4(mix(lit, uFogColor, fog), 1.0);
}
)";

// Darkest in the middle of the patch, fading to nothing at its edge.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
void main() {
    float r = length((vUv - 0.5) * 2.0);
    fragColor = vec4(0.0, 0.0, 0.02, 0.5 * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// One triangle over the whole screen; each pixel's direction into the world from the inverse of
// the view's rotation and projection.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uFogColor;
uniform vec3 uZenithColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uFogColor, uZenithColor, pow(up, 0.6));
    float sun = max(dot(dir, uSunDirection), 0.0);
    sky += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 1.2 + pow(sun, 12.0) * 0.15);
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace render::shaders
