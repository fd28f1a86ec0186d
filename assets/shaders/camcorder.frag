uniform sampler2D picture;
uniform float strength;
uniform vec2 sceneSize;
uniform vec3 hazeColor;

in vec2 vFromCentre;
in vec2 vUv;
in vec2 vParting;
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

#ifdef SMOOTH_EDGES
// Finds which way an edge runs and blurs along it, which costs less than half of what multisampling does.
vec3 Scene() {
    const float kFaintestEdge = 0.03;
    const float kLongestBlur = 1.4;
    vec2 pixel = 1.0 / sceneSize;
    vec3 rising = texture(picture, vUv + 0.5 * pixel).rgb - texture(picture, vUv - 0.5 * pixel).rgb;
    vec2 flipped = pixel * vec2(0.5, -0.5);
    vec3 falling = texture(picture, vUv + flipped).rgb - texture(picture, vUv - flipped).rgb;
    vec3 acrossX = 0.5 * (rising + falling);
    vec3 acrossY = 0.5 * (rising - falling);

    vec2 along = vec2(-acrossY.g, acrossX.g);
    along *= 0.3 / (min(abs(along.x), abs(along.y)) + kFaintestEdge);
    along = clamp(along, -kLongestBlur, kLongestBlur) * pixel;
    vec3 color = 0.5 * (texture(picture, vUv + along).rgb + texture(picture, vUv - along).rgb);

    // The slopes are known by now, so the fringe needs no more lookups.
    vec2 parting = vParting * sceneSize;
    return color + (acrossX * parting.x + acrossY * parting.y) * vec3(-1.0, 0.0, 1.0);
}
#else
// The colours also part by a fraction of a pixel everywhere, which softens the steps of an edge.
vec3 Scene() {
    vec2 parting = vParting + vec2(0.3, 0.25) * strength / sceneSize;
    vec3 red = texture(picture, vUv - parting).rgb;
    vec3 blue = texture(picture, vUv + parting).rgb;
    return vec3(red.r, 0.5 * (red.g + blue.g), blue.b);
}
#endif

void main() {
    vec3 color = Scene();

    float haze = max(1.0 - dot(vHaze, vHaze), 0.0);
    color += hazeColor * (haze * haze * (1.0 - color.g));

    float edge = dot(vFromCentre, vFromCentre);
    vec3 taped = kBlack + color * (1.0 - kVignette * edge * (0.5 + 0.4 * edge));
    // Strongest in the dark, where a cheap sensor turns its gain up.
    taped += Grain() * (kGrain * (1.0 - 0.6 * color.g));
    result = vec4(mix(color, taped, strength), 1.0);
}
