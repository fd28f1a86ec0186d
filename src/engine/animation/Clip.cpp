/*
 * Reads a clip into curves per bone and samples them into a pose. The constructor starts from the
 * tracks of a base clip, if one is named, and lays the clip's own over them, with mirrored copies
 * for the other side of the body. Sampling takes a phase, a fraction of the clip, and sets bones
 * first, then limbs that reach for a point, then blend shapes.
 */
#include "engine/animation/Clip.h"

#include "engine/animation/Names.h"

namespace drennholt {

namespace {

bool HasLimbAbove(const Skeleton& skeleton, int bone) {
    // The parent must be tested first, since kNoParent is no index into the bones.
    const int parent = skeleton.Bones()[bone].parent;
    return parent != Skeleton::kNoParent && skeleton.Bones()[parent].parent != Skeleton::kNoParent;
}

} // namespace

Clip::Clip(const DataNode& data, const Skeleton& skeleton, std::span<const Clip> earlier) : name(data.Key()) {
    data.AllowOnly({"length", "loop", "base", "mirror", "bones", "reach", "blendShapes", "events"});
    data.Read("length", length);
    // Has to be read before any track, because each curve is built with it.
    data.Read("loop", loops);
    if (length <= 0)
        data["length"].Fail("must be above 0");

    // Takes over the base's curves, but not its length, loop or events.
    if (const DataNode* baseName = data.Find("base")) {
        const Clip& base =
            earlier[RequireName(earlier, baseName->As<std::string>(), "earlier clip", *baseName)];
        bones = base.bones;
        reaches = base.reaches;
        blendShapes = base.blendShapes;
    }

    // A track replaces the base's track for that bone as a whole. If the base turns a neck by
    // pitch and yaw and this clip gives pitch alone, the base's yaw is gone.
    ReadTracks(data, "bones", skeleton, bones);
    ReadTracks(data, "reach", skeleton, reaches);
    for (const DataNode& track : data.Fields("reach"))
        if (!HasLimbAbove(skeleton, skeleton.IndexOf(track.Key())))
            track.Fail("a bone needs two above it to reach with");

    for (const DataNode& track : data.Fields("blendShapes")) {
        const auto shape = skeleton.FindBlendShape(track.Key());
        if (!shape)
            track.Fail("the skeleton has no such blend shape");
        blendShapes[*shape] = Curve(track, loops);
    }
    for (const DataNode& event : data.Fields("events"))
        events.push_back({PhaseOf(event), event.As<std::string>()});
}

Clip::Track Clip::ReadTrack(const DataNode& data) const {
    data.AllowOnly({"pitch", "yaw", "roll", "twist", "x", "y", "z", "scale", "delay", "cycles"});
    Track track;
    const std::pair<std::string_view, Curve&> channels[] = {
        {"pitch", track.pitch}, {"yaw", track.yaw}, {"roll", track.roll}, {"twist", track.twist},
        {"x", track.x},         {"y", track.y},     {"z", track.z},       {"scale", track.scale}};
    // `curve` refers into `track`, so the assignment fills the track itself. A channel that is not
    // given keeps its default.
    for (const auto& [field, curve] : channels)
        if (const DataNode* keys = data.Find(field))
            curve = Curve(*keys, loops);
    data.Read("delay", track.delay);
    data.Read("cycles", track.cycles);
    return track;
}

void Clip::ReadTracks(const DataNode& data, std::string_view field, const Skeleton& skeleton,
                      Tracks& into) const {
    const DataNode* mirror = data.Find("mirror");
    for (const DataNode& entry : data.Fields(field)) {
        const int bone = skeleton.IndexOf(entry.Key(), entry);
        into[bone] = ReadTrack(entry);

        const int twin = skeleton.Twin(bone);
        // A twin with an entry of its own in this field is not overwritten, whichever of the two
        // comes first. One that comes from the base is.
        if (mirror && !data[field].Find(skeleton.Bones()[twin].name)) {
            Track& copy = into[twin] = into[bone];
            // `mirror` is a shift in phase: with 0.5, a left leg at delay 0.1 gives a right leg at
            // 0.6, half a clip later.
            copy.delay += mirror->As<float>();
            copy.mirrored = true;
        }
    }
}

BonePose Clip::Sample(const Track& track, float phase) const {
    // In a loop, phase 0.1 with delay 0.5 and one cycle gives -0.4, which wraps to 0.6. Without a
    // loop it is held at 0, so the track waits at its start until the delay is over.
    const float played = (phase - track.delay) * track.cycles;
    const float t = loops ? glm::fract(played) : Clamp01(played);
    // Mirroring swaps left and right: x, yaw, roll and twist change sign, while y, z and pitch
    // stay. The twist stands rightmost in the product, so it turns the bone about its own up axis
    // before the other angles apply.
    const float side = track.mirrored ? -1 : 1;
    return {{side * track.x(t), track.y(t), track.z(t)},
            Euler(track.pitch(t), side * track.yaw(t), side * track.roll(t)) *
                AngleAxis(side * track.twist(t), kUp),
            track.scale(t)};
}

void Clip::Sample(float phase, Pose& pose) const {
    const Skeleton& skeleton = pose.GetSkeleton();
    // Positions are relative to the bone's offset in the skeleton. Bones without a track keep what
    // the pose already holds.
    for (const auto& [bone, track] : bones) {
        pose.local[bone] = Sample(track, phase);
        pose.local[bone].position += skeleton.Offset(bone);
    }
    // Comes after the bones, whose tracks would otherwise overwrite the bent limb. The goal is
    // relative to the bone's joint in the skeleton, and its rotation is set last because bending
    // the limb turns the bone too.
    for (const auto& [bone, track] : reaches) {
        const BonePose goal = Sample(track, phase);
        pose.Reach(bone, skeleton.Bones()[bone].joint + goal.position);
        pose.SetRotationInModel(bone, goal.rotation);
    }
    // Weights follow the plain phase, with no delay or cycles.
    for (const auto& [shape, weight] : blendShapes)
        pose.blendShapes[shape] = weight(phase);
}

} // namespace drennholt
