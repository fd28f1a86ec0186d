/*
 * Works out an effect as a function of age and seed, with no state between frames. `At` goes
 * through the particle numbers that could be alive and gives each its own random generator, from
 * which `AddIfAlive` draws the particle's traits, dropping the unborn and the spent. The same
 * number and seed give the same particle in every frame, but only while the draws keep their
 * order. `From` reads the settings from data.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/render/Noise.h"

namespace drennholt {

namespace {

/// With less drag than this the formula for the path loses its precision, and nobody could tell anyway.
constexpr float kLeastDrag = 0.02f;

Bitmap DrawPuff() {
    constexpr int kSize = 64;
    const std::vector<float> cloud = TilingNoise({kSize, kSize}, {4, 4}, 3, 1);
    Bitmap puff(kSize, kSize, 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps pixels 0 to 63 onto -1 to 1. The value peaks at the centre and is 0 from the
            // inscribed circle outwards, so the corners stay clear.
            const float inside = Clamp01(1 - LengthSquared(Vec2(x, y) * (2.0f / (kSize - 1)) - 1.0f));
            puff.Set(x, y, kWhite.WithAlpha(inside * inside * 2 * cloud[y * kSize + x]));
        }
    return puff;
}

float Between(Random& random, Vec2 range) {
    return random.Range(range.x, range.y);
}

// Solves the motion under gravity and drag directly. Velocity tends to `terminal`: with gravity 10
// and drag 2, that is 5 downwards. `expm1` keeps its precision when `drag * age` is small, and is
// negative here, hence the minus sign.
Vec3 Path(const ParticleEffect& effect, Random& random, float age) {
    const Vec3 start = effect.area * (Vec3{random.Value(), random.Value(), random.Value()} - 0.5f);
    // An even draw of the height between cos(spread) and 1 scatters directions evenly over the cap
    // of a sphere. An even draw of the angle would crowd them around the axis.
    const float height = Lerp(1.0f, std::cos(glm::radians(effect.spread)), random.Value());
    const float around = random.Range(0.0f, 2 * kPi);
    const float radius = std::sqrt(1 - height * height);
    const Vec3 velocity =
        Vec3(radius * std::cos(around), height, radius * std::sin(around)) * Between(random, effect.speed);

    const float drag = std::max(effect.drag, kLeastDrag);
    const Vec3 terminal = -kUp * effect.gravity / drag;
    return start + terminal * age - (velocity - terminal) * std::expm1(-drag * age) / drag;
}

void AddIfAlive(std::vector<Particle>& particles, const ParticleEffect& effect, Random random, float age) {
    const float spent = age / Between(random, effect.life);
    if (spent < 0 || spent >= 1)
        return;
    Particle& particle = particles.emplace_back(Particle{Path(effect, random, age)});
    // Growth is fastest at first: with `growth` 3, a particle halfway through its life is already
    // Lerp(1, 3, 0.75) = 2.5 times as wide as at birth.
    const float width = Between(random, effect.size) * Lerp(1.0f, effect.growth, spent * (2 - spent));
    const float turned = glm::radians(effect.tumble * random.Range(0.5f, 1.0f)) * age;
    particle.size = Vec2(1, effect.aspect * std::cos(turned)) * width;
    particle.angle = random.Range(0.0f, 360.0f);
    particle.angle += random.Range(-effect.spin, effect.spin) * age;
    particle.color = random.Pick(effect.colors) * Lerp(kWhite, effect.endTint, spent);
    // `spent` is at least 0 and below 1 here, so a fade of 0 never gets to its division.
    if (spent < effect.fadeIn)
        particle.color.a *= spent / effect.fadeIn;
    if (1 - spent < effect.fadeOut)
        particle.color.a *= (1 - spent) / effect.fadeOut;
}

std::shared_ptr<const Material> ReadMaterial(const DataNode& node) {
    Material material = *Material::From(node["material"]);
    // Tumbling can make a particle's height negative, which reverses the winding of its corners,
    // so the back has to show too.
    material.twoSided = true;
    if (node.Get("puff", false))
        material.texture = std::make_shared<const Texture>(DrawPuff, TextureOptions{});
    else if (const DataNode* icon = node.Find("icon"))
        material.texture = Texture::Load("icons/" + icon->As<std::string>());
    return std::make_shared<const Material>(std::move(material));
}

} // namespace

std::array<Vec2, 4> Particle::Corners() const {
    const Vec2 axis(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));
    const Vec2 right = axis * size.x / 2.0f;
    const Vec2 up = Vec2(-axis.y, axis.x) * size.y / 2.0f;
    return {up - right, up + right, right - up, -right - up};
}

std::shared_ptr<const ParticleEffect> ParticleEffect::Load(std::string_view name) {
    return CachedAsset<ParticleEffect>(name,
                                       [name] { return From(DataNode::Load("data/particles.yaml")[name]); });
}

ParticleEffect ParticleEffect::From(const DataNode& node) {
    node.AllowOnly({"material", "puff",   "icon",   "burst",   "rate",    "duration", "life",
                    "area",     "spread", "speed",  "gravity", "drag",    "size",     "growth",
                    "aspect",   "spin",   "tumble", "colors",  "endTint", "fadeIn",   "fadeOut"});
    ParticleEffect effect{ReadMaterial(node)};
    node.Read("burst", effect.burst);
    node.Read("rate", effect.rate);
    node.Read("duration", effect.duration);
    node.Read("life", effect.life);
    node.Read("area", effect.area);
    node.Read("spread", effect.spread);
    node.Read("speed", effect.speed);
    node.Read("gravity", effect.gravity);
    node.Read("drag", effect.drag);
    node.Read("size", effect.size);
    node.Read("growth", effect.growth);
    node.Read("aspect", effect.aspect);
    node.Read("spin", effect.spin);
    node.Read("tumble", effect.tumble);
    node.Read("colors", effect.colors);
    node.Read("endTint", effect.endTint);
    node.Read("fadeIn", effect.fadeIn);
    node.Read("fadeOut", effect.fadeOut);
    if (effect.colors.empty())
        node["colors"].Fail("there must be at least one colour");
    if (effect.life.x <= 0 || effect.life.y < effect.life.x)
        node["life"].Fail("must be [shortest, longest], and above 0");
    return effect;
}

std::vector<Particle> ParticleEffect::At(double age, std::uint32_t seed, double stoppedAt) const {
    std::vector<Particle> particles;
    // The number takes the high half of the seed, so no two particles of an effect start from the
    // same one.
    const auto add = [&](std::uint64_t number, double bornAt) {
        AddIfAlive(particles, *this, Random(number << 32 | seed), static_cast<float>(age - bornAt));
    };
    for (int number = 0; number < burst; ++number)
        add(number, 0);

    const double lastBirth = std::min({age, stoppedAt, double{duration}});
    // Starts at the oldest that may still live, so the work does not grow with age. At age 5, with
    // rate 10 and a longest life of 2, it tries numbers 30 to 49. Adding `burst` keeps these apart
    // from the numbers of the first particles.
    if (rate > 0)
        for (auto number = static_cast<std::int64_t>(std::max(age - life.y, 0.0) * rate);
             static_cast<double>(number) < lastBirth * rate; ++number)
            add(burst + number, static_cast<double>(number) / rate);
    return particles;
}

} // namespace drennholt
