// Shader bodies of the renderer. They use only what OpenGL 3.3 core and OpenGL ES 3.0 share;
// Gl.cpp prepends the version line for the context at hand.
#pragma once

namespace qf::shaders {

// Per-instance attributes shared by the lit and shadow programs (see InstanceData).
#define QF_INSTANCE_INPUTS                         \
    "layout(location = 3) in vec4 iModel0;\n"      \
    "layout(location = 4) in vec4 iModel1;\n"      \
    "layout(location = 5) in vec4 iModel2;\n"      \
    "layout(location = 6) in vec4 iModel3;\n"      \
    "layout(location = 7) in vec4 iColor;\n"       \
    "layout(location = 8) in vec4 iEmission;\n"    \
    "layout(location = 9) in vec4 iUvTransform;\n" \
    "layout(location = 10) in vec4 iFlags;\n"

// Builds the world position once and derives the clip position, the fog distance input and the
// shadow lookup from it. The division undoes stretching in the normal: with an axis scaled by 2,
// dot(m[0], m[0]) is 4, so a normal along it becomes 1 / 4 * 2 = 0.5. Its length is therefore not
// 1, and the fragment shader normalizes it. The 1e-12 floor keeps an axis scaled to zero from
// dividing by zero.
inline const char* kLitVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n" QF_INSTANCE_INPUTS
    R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vLightSpace;
out vec2 vFlags;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Rotation times scale needs no full inverse: dividing by each axis's squared scale gives
    // the inverse transpose (exact without shear, which composites of parts hardly make).
    mat3 m = mat3(model);
    vec3 inverseScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vWorld = world.xyz;
    vNormal = m * (aNormal * inverseScale2);
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    vColor = iColor;
    vEmission = iEmission;
    vLightSpace = uLightViewProjection * world;
    vFlags = iFlags.xy;
    gl_Position = uViewProjection * world;
}
)";

// The cutoff travels in vEmission.a; a cutoff of 0 discards nothing. Shadow() averages nine depth
// comparisons round the point and counts points outside the map as lit. Only the direct light is
// shadowed: with strength 0.6 and three of nine samples lit, it is scaled by 1 - 0.6 + 0.6 / 3 =
// 0.6. Ambient runs from 1.0 for a normal pointing up to 0.6 for one pointing down. Unlit surfaces
// skip all of this but still take fog, where start 10 and end 50 give a factor of (30 - 10) *
// 0.025 = 0.5 at distance 30.
inline const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vLightSpace;
in vec2 vFlags;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;   // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;         // alpha 1: fog on
uniform vec2 uFogRange;         // start, 1 / (end - start)
layout(location = 0) out vec4 outColor;

float Shadow() {
    if (uShadowsOn < 0.5 || vFlags.y < 0.5) return 1.0;
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - 0.0008));
    return sum / 9.0;
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    if (albedo.a < vEmission.a) discard;
    vec3 color;
    if (vFlags.x > 0.5) {
        color = albedo.rgb + vEmission.rgb;
    } else {
        vec3 n = normalize(vNormal);
        float direct = max(dot(n, uLightDirection), 0.0) * mix(1.0, Shadow(), uShadowStrength);
        // Sky light from above, a little less from below: low-poly faces stay readable.
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        color = albedo.rgb * (ambient + uLightColor * direct) + vEmission.rgb;
    }
    if (uFogColor.a > 0.5) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
        color = mix(color, uFogColor.rgb, f);
    }
    outColor = vec4(min(color, vec3(1.0)), albedo.a);
}
)";

// Declares the same instance inputs as the lit program, so both can read one buffer layout, though
// only the four model columns are used here. The world position must be computed as in kLitVertex,
// or the stored depths would no longer match the surfaces that look them up.
inline const char* kShadowVertex = "layout(location = 0) in vec3 aPosition;\n" QF_INSTANCE_INPUTS R"(
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Empty because depth is written without a colour output. No texture or cutoff is read, so a
// triangle leaves depth over its whole area.
inline const char* kShadowFragment = R"(
void main() {}
)";

// Positions are already in world space: there is no model matrix, so whoever fills the vertices
// must transform them first.
inline const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Passes the colour through without light or fog, so lines keep their given colour at any
// distance.
inline const char* kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor; }
)";

// Screen-space quads of the UI; mode 0 is an image (texel times colour), mode 1 a text glyph
// whose alpha channel holds a signed distance field (0.5 on the letter's edge), mode 2 + e the
// rim round a glyph, out to the distance value e (below 0.5).
inline const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels, bottom-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For glyphs only the texel's alpha counts; the colour comes from the vertex. fwidth measures how
// fast the distance changes per screen pixel, so the soft edge stays about as wide at any text
// size. The 0.0001 floor keeps the two smoothstep limits apart where the distance is flat. A mode
// of 2.3 puts the edge at 0.3, outside the letter's own 0.5.
inline const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    if (vMode < 0.5) {
        outColor = t * vColor;
    } else {
        float w = max(fwidth(t.a), 0.0001) * 0.75;
        float edge = vMode < 1.5 ? 0.5 : vMode - 2.0;
        outColor = vec4(vColor.rgb, vColor.a * smoothstep(edge - w, edge + w, t.a));
    }
}
)";

#undef QF_INSTANCE_INPUTS

}  // namespace qf::shaders
