uniform sampler2D picture;
uniform float strength;
uniform vec3 hazeColor;

in vec2 vFromCentre;
in vec2 vRedUv;
in vec2 vBlueUv;
in vec2 vGrain;
in vec2 vHaze;

out vec4 result;

const float kVignette = 0.2;
const float kGrain = 0.05;
// Tape is never quite black.
const vec3 kBlack = vec3(0.008, 0.012, 0.016);

// From -0.5 to 0.5.
float Grain() {
    ivec2 cell = ivec2(vGrain);
    int hash = cell.x * 0x27d4eb2d + cell.y * 0x165667b1;
    hash = (hash ^ (hash >> 15)) * 0x2c1b3c6d;
    return float(hash) / 4294967296.0;
}

void main() {
    vec3 red = texture(picture, vRedUv).rgb;
    vec3 blue = texture(picture, vBlueUv).rgb;
    vec3 color = vec3(red.r, 0.5 * (red.g + blue.g), blue.b);

    float haze = max(1.0 - dot(vHaze, vHaze), 0.0);
    color += hazeColor * (haze * haze * (1.0 - color.g));

    float edge = dot(vFromCentre, vFromCentre);
    vec3 taped = kBlack + color * (1.0 - kVignette * edge * (0.5 + 0.4 * edge));
    // Strongest in the dark, where a cheap sensor turns its gain up.
    taped += Grain() * (kGrain * (1.0 - 0.6 * color.g));
    result = vec4(mix(color, taped, strength), 1.0);
}
