// One triangle over the whole picture. Whatever is linear across it is worked out here, and not in each pixel.

uniform float strength;
uniform vec2 sceneSize;
uniform vec2 grainShift;
uniform vec3 hazeDisc; // Centre, and 1 / radius.

out vec2 vFromCentre;
out vec2 vUv;
out vec2 vParting;
out vec2 vGrain;
out vec2 vHaze;

// Red and blue part towards the edges of the picture.
const vec2 kFringe = vec2(0.0005, 0.0007);

void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);

    vFromCentre = corner;
    vUv = corner * 0.5 + 0.5;
    vParting = corner * kFringe * strength;
    vGrain = vUv * sceneSize * vec2(0.6, 0.8) + floor(grainShift * 512.0);
    vHaze = (corner * vec2(sceneSize.x / sceneSize.y, 1.0) - hazeDisc.xy) * hazeDisc.z;
}
