// Goes before every shader. Positions in the world are measured from the eye.

// Without a GPU, lower precision is slower.
precision highp float;
precision highp int;

uniform vec3 fogColor;
uniform vec2 fogRamp;

// How much of a surface shows through the fog.
float ClearAt(float distance) {
    float clear = clamp(distance * fogRamp.x + fogRamp.y, 0.0, 1.0);
    return clear * clear;
}
