uniform sampler2D picture;
uniform vec4 clip; // Its two corners.

in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;

out vec4 result;

void main() {
    result = vColor;
#ifdef TEXTURED
    result *= texture(picture, vUv);
#endif
#ifdef IN_WORLD
    vec2 inside = step(clip.xy, vPixel) * step(vPixel, clip.zw);
    result *= inside.x * inside.y;
#endif
}
