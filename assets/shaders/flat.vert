layout(location = 0) in vec4 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 toClip;
uniform mat4 toWorld;

out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;

void main() {
    vec4 position = aPosition;
    vec3 color = aColor.rgb;
#ifdef IN_WORLD
    position = toWorld * position;
    color = mix(fogColor, color, ClearAt(length(position.xyz)));
#endif
    gl_Position = toClip * position;
    vPixel = aPosition.xy;
    vUv = aUv;
    vColor = vec4(color * aColor.a, aColor.a);
}
