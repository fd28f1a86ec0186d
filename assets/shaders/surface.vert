layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBakedLight;
layout(location = 5) in vec4 aBoneIndices;
layout(location = 6) in vec4 aBoneWeights;

uniform mat4 toClip;
uniform mat4 toWorld;
uniform mat3 normalToWorld;
uniform mat4 toShadowMap;
uniform vec4 bones[MAX_BONES * 3]; // Three rows each.
uniform vec3 probe[9];
uniform vec4 color;
uniform vec4 uvTransform;
uniform float flicker;

out vec3 vPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec2 vLightMapUv;
out vec3 vLight;
out vec4 vShadow;

// A shadow is looked up this far off its surface, which would otherwise shade itself.
const float kShadowLift = 0.015;
const float kShadowLiftPerMetre = 0.004;

mat3x4 Bone(float index) {
    int row = int(index) * 3;
    return mat3x4(bones[row], bones[row + 1], bones[row + 2]);
}

// As SphericalHarmonics::Evaluate.
vec3 ProbeLight(vec3 n) {
    return max(probe[0] + probe[1] * n.x + probe[2] * n.y + probe[3] * n.z + probe[4] * (n.x * n.y) +
               probe[5] * (n.y * n.z) + probe[6] * (n.z * n.x) + probe[7] * (3.0 * n.z * n.z - 1.0) +
               probe[8] * (n.x * n.x - n.y * n.y), 0.0);
}

void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#if SKINNED
    mat3x4 skin = Bone(aBoneIndices.x) * aBoneWeights.x + Bone(aBoneIndices.y) * aBoneWeights.y +
                  Bone(aBoneIndices.z) * aBoneWeights.z + Bone(aBoneIndices.w) * aBoneWeights.w;
    position.xyz = position * skin;
    normal = vec4(normal, 0.0) * skin;
#endif
    position = toWorld * position;
    normal = normalize(normalToWorld * normal);
    gl_Position = toClip * position;

    vPosition = position.xyz;
    vNormal = normal;
    vUv = aUv * uvTransform.xy + uvTransform.zw;
    vColor = aColor * color;
    vColor.rgb *= vColor.a;
    vLightMapUv = aBakedLight.xy;
#if PROBE
    vLight = sqrt(ProbeLight(normal));
#else
    vLight = aBakedLight.rgb * (BRIGHTEST * sqrt(mix(1.0, flicker * flicker, aBakedLight.a)));
#endif
    float lift = kShadowLift + kShadowLiftPerMetre * length(position.xyz);
    vShadow = toShadowMap * vec4(position.xyz + normal * lift, 1.0);
}
