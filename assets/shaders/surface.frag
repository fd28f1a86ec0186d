// Colours and baked light are in sRGB. Light is squared to be added up, and its root taken again to be shown.

uniform sampler2D picture;
uniform sampler2D lightMap;
uniform highp sampler2DShadow shadowMap;

uniform vec3 emission;
uniform vec4 overlay;
uniform float gloss;
uniform vec4 ripple;  // Height, time, and where the eye is on the map.
uniform float covers; // 0 for what only adds light.
uniform float flicker;
uniform vec3 sheens[SHEENS * 2]; // Each: position; light.
#if LIGHTS > 0
uniform vec4 lights[LIGHTS * 3]; // Each: position and 1 / range squared; cone; light.
#endif

in vec3 vPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec2 vLightMapUv;
in vec3 vLight;
in vec4 vShadow;

out vec4 result;

// Floors are seen at a slant, where the plain choice of mipmap is a blur.
const float kSharpen = -0.6;

// Like film: steepest in the middle tones, and rolling off to white at about 1.8.
vec3 Tone(vec3 color) {
    color = max(color, 0.0);
    color *= 1.0 + color * 2.6;
    return min(color / (0.92 + color * 0.91), 1.0);
}

// A hot centre in a wide spill. `inside` runs from 0 at the cone's edge to 1 on its axis.
float ConeProfile(float inside) {
    float spill = min(inside * 2.5, 1.0);
    float centre = inside * inside;
    centre *= centre;
    return spill * spill * (0.16 + 0.84 * centre * centre);
}

// Nearly pow(cosine, sharpness), for a division.
float Highlight(float cosine, float sharpness) {
    float fall = 1.0 / (1.0 + (1.0 - cosine) * sharpness);
    return fall * fall;
}

// Nearly a sine.
vec2 Wave(vec2 phase) {
    vec2 x = fract(phase) * 2.0 - 1.0;
    return x * (1.0 - abs(x));
}

vec3 Rippled(vec3 normal) {
    vec2 at = vPosition.xz + ripple.zw;
    vec2 slope = Wave(at * 0.8 + at.yx * vec2(0.5, -0.4) + ripple.y * vec2(0.25, -0.2));
    slope += Wave(at.yx * 1.7 + slope + ripple.y * vec2(-0.35, 0.3));
    return normalize(normal + vec3(slope.x, 0.0, slope.y) * (ripple.x * 0.3));
}

vec3 BakedLight() {
#if LIGHT_MAP
    vec4 texel = texture(lightMap, vLightMapUv);
    return texel.rgb * (BRIGHTEST * sqrt(1.0 - texel.a * (1.0 - flicker * flicker)));
#else
    return vLight;
#endif
}

// The light that shows the surface's colour, and the light that it mirrors.
void Light(float distance, out vec3 diffuse, out vec3 mirrored) {
    diffuse = BakedLight();
    mirrored = vec3(0.0);
    vec3 normal = vNormal;

#if GLOSS
#if RIPPLE
    normal = Rippled(normal);
#elif !LIGHT_MAP
    normal = normalize(normal);
#endif
    vec3 view = vPosition / distance;
    float grazing = 1.0 - abs(dot(view, normal));
    float fresnel = grazing * grazing;
    fresnel *= fresnel;
    vec3 reflected = reflect(view, normal);
    float sharpness = 6.0 + gloss * gloss * 200.0;
    vec3 highlights = vec3(0.0);
#if SHEEN
    for (int i = 0; i < SHEENS; ++i) {
        vec3 toLamp = sheens[i * 2] - vPosition;
        highlights += sheens[i * 2 + 1] * Highlight(dot(reflected, normalize(toLamp)), sharpness);
    }
    // Sheen has no shadows of its own, so it borrows the baked ones.
    highlights *= min(diffuse.g, 1.0) * (0.4 + fresnel);
#endif
    mirrored = diffuse * (fresnel * 0.3);
#endif

#if LIGHTS > 0
    diffuse *= diffuse;
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = lights[i * 3].xyz - vPosition;
        float squared = dot(toLight, toLight);
        toLight *= inversesqrt(squared);
        float share = min(squared * lights[i * 3].w, 1.0);
        float strength = (1.0 - share) * (1.0 - share) / (1.0 + 12.0 * share);
        strength *= ConeProfile(max(dot(vec4(toLight, 1.0), lights[i * 3 + 1]), 0.0));
#if SHADOW
        if (i == 0)
            strength *= textureProj(shadowMap, vShadow);
#endif
        vec3 light = lights[i * 3 + 2].rgb * strength;
        // Favours grazing light, or a flashlight would hardly show on the floor ahead.
        float facing = clamp(dot(normal, toLight), 0.0, 1.0);
        diffuse += light * (facing * (2.0 - facing));
#if GLOSS
        highlights += light * (0.35 * Highlight(dot(reflected, toLight), sharpness));
#endif
    }
    diffuse = sqrt(diffuse);
#endif

#if GLOSS
    mirrored = (mirrored + highlights) * gloss;
#endif
}

void main() {
    float distance = length(vPosition);
#if TEXTURED && SHARP
    vec4 texel = texture(picture, vUv, kSharpen);
#elif TEXTURED
    vec4 texel = texture(picture, vUv);
#else
    vec4 texel = vec4(1.0);
#endif
    float alpha = texel.a * vColor.a;
#if CUTOUT
    if (alpha < 0.5)
        discard;
    texel /= alpha;
    alpha = 1.0;
#endif

#if LIT
    vec3 diffuse, mirrored;
    Light(distance, diffuse, mirrored);
    vec3 color = Tone(texel.rgb * (vColor.rgb * diffuse + emission) + mirrored);
#else
    vec3 color = texel.rgb * (vColor.rgb + emission);
#endif
#if PROBE
    color = mix(color, overlay.rgb * alpha, overlay.a);
#endif
#if BEAM
    // Thickest through its middle, and gone before the camera walks into it.
    float facing = dot(normalize(vNormal), vPosition / distance);
    color *= facing * facing * smoothstep(0.3, 2.0, distance);
#endif

    alpha *= covers;
    result = vec4(mix(fogColor * alpha, color, ClearAt(distance)), alpha);
}
