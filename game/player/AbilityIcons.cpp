// The ten ability icons: a coloured badge with a white glyph, and the texts of each ability.
#include "game/player/AbilityIcons.h"

#include <array>
#include <cmath>

#include "game/shared/DrawnSprite.h"

namespace quiverfall {

namespace {

using qf::Vector2;
using namespace shape;

// Describes each icon as distance functions around the badge's centre and hands them to
// RegisterDrawnSprite as three layers: rim, badge and glyph. GlyphOf and BadgeOf choose shape and
// colour by ability, and LookOf gives out the texts. This table is indexed by the enumeration's
// value, so its rows must keep the order of AllPlayerAbilities.
constexpr std::array<AbilityLook, kAbilityCount> kLooks = {{
    {"AbilityBouncyArrow", "Bouncy Arrow", "Arrows bounce on"},
    {"AbilityFireCircle", "Ring of Fire", "Flames circle you"},
    {"AbilitySingleArrow", "Single Arrow", "One strong arrow"},
    {"AbilityMultipleForwardArrow", "Triple Shot", "Three arrows ahead"},
    {"AbilityMultipleLeftRightArrow", "Side Shot", "Arrows to the sides"},
    {"AbilityAttackRange", "Long Range", "Range +2"},
    {"AbilityHeal", "Heal", "Heal, +20 max health"},
    {"AbilitySwordCircle", "Ring of Swords", "Blades circle you"},
    {"AbilityFreezingArrow", "Frost Arrow", "Arrows freeze foes"},
    {"AbilityAttackSpeed", "Quick Draw", "Attack speed +0.2"},
}};

// Half of it is 64, which leaves 2 beyond the rim's radius of 62.
constexpr int kSize = 128;
constexpr qf::Color kGlyph{1, 1, 1, 1};

// Turns the sample point back by the angle and asks the upright glyph, which makes the glyph
// appear turned forward. At 90 degrees the point (-54, 0) is looked up as (0, 54), the sword's
// tip.
float Rotated(Vector2 p, float degrees, float (*glyph)(Vector2)) {
    float r = glm::radians(degrees);
    return glyph({p.x * std::cos(r) + p.y * std::sin(r), -p.x * std::sin(r) + p.y * std::cos(r)});
}

// Boxes are given by centre and half size: the blade runs from y -26 to 42, where the tip begins,
// and the guard and grip overlap downward to -50 so no gap shows.
float Sword(Vector2 p) {
    float blade = Box(p, {0, 8}, {5, 34});
    float tip = Triangle(p, {-5, 42}, {5, 42}, {0, 54});
    float guard = Box(p, {0, -28}, {16, 4});
    float grip = Box(p, {0, -40}, {4, 10});
    return Union(Union(blade, tip), Union(guard, grip));
}

// Three lines through the centre make six arms, and `s` picks the end that gets two barbs. At 0
// degrees with s = 1 they start at (30, 0) and end at (40, 10) and (40, -10).
float Flake(Vector2 p) {
    // Farther than any shape here, so the first Union replaces it.
    float d = 1e9f;
    for (float a : {0.0f, 60.0f, 120.0f}) {
        float r = glm::radians(a);
        Vector2 dir{std::cos(r), std::sin(r)};
        d = Union(d, Segment(p, dir * -44.0f, dir * 44.0f, 4));
        for (float s : {-1.0f, 1.0f}) {
            Vector2 at = dir * (30.0f * s);
            Vector2 n{-dir.y, dir.x};
            d = Union(d, Segment(p, at, at + (dir * s + n) * 10.0f, 3));
            d = Union(d, Segment(p, at, at + (dir * s - n) * 10.0f, 3));
        }
    }
    return d;
}

ShapeDistance GlyphOf(AllPlayerAbilities ability) {
    switch (ability) {
        case AllPlayerAbilities::BouncyArrow:
            return [](Vector2 p) {
                // The arrow starts where the first stroke ends, at (-8, -30), so the two read as
                // one bounced path.
                return Union(Segment(p, {-42, 34}, {-8, -30}, 5), Arrow(p, {-8, -30}, {40, 30}, 5, 22));
            };
        case AllPlayerAbilities::FireCircle:
            return [](Vector2 p) {
                // The triangle's base is as wide as the circle, 17 to each side, which makes a
                // drop shape.
                float flame = Union(Circle(p, {0, -10}, 17), Triangle(p, {-17, -8}, {17, -8}, {0, 34}));
                return Union(Ring(p, {0, 0}, 44, 5), flame);
            };
        case AllPlayerAbilities::singleArrow:
            return [](Vector2 p) { return Arrow(p, {0, -44}, {0, 44}, 6, 28); };
        case AllPlayerAbilities::multipleForwardArrow:
            return [](Vector2 p) {
                return Union(Arrow(p, {-28, -36}, {-28, 36}, 4, 18),
                             Union(Arrow(p, {0, -44}, {0, 44}, 4, 18), Arrow(p, {28, -36}, {28, 36}, 4, 18)));
            };
        case AllPlayerAbilities::MultipleLeftRightArrow:
            return [](Vector2 p) {
                return Union(Arrow(p, {-6, -12}, {-46, -12}, 4, 18),
                             Union(Arrow(p, {6, -12}, {46, -12}, 4, 18), Arrow(p, {0, -30}, {0, 46}, 4, 18)));
            };
        case AllPlayerAbilities::AttackRange:
            return [](Vector2 p) {
                return Union(Ring(p, {0, 0}, 40, 5), Union(Ring(p, {0, 0}, 22, 5), Circle(p, {0, 0}, 7)));
            };
        case AllPlayerAbilities::Heal:
            return [](Vector2 p) { return Union(Box(p, {0, 0}, {11, 38}), Box(p, {0, 0}, {38, 11})); };
        case AllPlayerAbilities::SwordCircle:
            return [](Vector2 p) {
                return Union(Ring(p, {0, 0}, 48, 4), Union(Rotated(p, 40, Sword), Rotated(p, -40, Sword)));
            };
        case AllPlayerAbilities::FreezingArrow:
            return Flake;
        case AllPlayerAbilities::AttackSpeed:
            return [](Vector2 p) {
                // The second triangle is the first turned by half a turn, (10, 48) becoming (-10,
                // -48). They overlap between y -4 and 4 and so join into one bolt.
                return Union(Triangle(p, {10, 48}, {-26, -4}, {6, -4}), Triangle(p, {-6, 4}, {26, 4}, {-10, -48}));
            };
    }
    // A value outside the cases is far from every point, so it has no glyph.
    return [](Vector2) { return 1e9f; };
}

// The badge's colour tells the family: arrows blue, rings warm, stats green, frost pale blue.
qf::Color BadgeOf(AllPlayerAbilities ability) {
    switch (ability) {
        case AllPlayerAbilities::FireCircle:
            return {0.9f, 0.35f, 0.12f, 1};
        case AllPlayerAbilities::SwordCircle:
            return {0.55f, 0.5f, 0.62f, 1};
        case AllPlayerAbilities::Heal:
            return {0.22f, 0.68f, 0.34f, 1};
        case AllPlayerAbilities::AttackRange:
            return {0.16f, 0.55f, 0.5f, 1};
        case AllPlayerAbilities::AttackSpeed:
            return {0.9f, 0.65f, 0.12f, 1};
        case AllPlayerAbilities::FreezingArrow:
            return {0.35f, 0.7f, 0.95f, 1};
        case AllPlayerAbilities::BouncyArrow:
            return {0.62f, 0.3f, 0.8f, 1};
        // The single, forward and left-right arrows share this blue.
        default:
            return {0.2f, 0.4f, 0.85f, 1};
    }
}

}  // namespace

// The cast turns a negative value into a huge one, so a single comparison covers both ends.
AbilityLook LookOf(AllPlayerAbilities ability) {
    auto i = static_cast<size_t>(ability);
    return i < kLooks.size() ? kLooks[i] : AbilityLook{};
}

void RegisterAbilityIcons() {
    static bool done = false;
    if (done) return;
    done = true;
    for (int i = 0; i < kAbilityCount; ++i) {
        auto ability = static_cast<AllPlayerAbilities>(i);
        qf::Color badge = BadgeOf(ability);
        // The badge's colour at 60 percent: Heal's green of 0.68 becomes 0.408. Alpha stays 1.
        qf::Color rim{badge.r * 0.6f, badge.g * 0.6f, badge.b * 0.6f, 1};
        // The layers go from back to front. The badge's radius of 55 over the rim's 62 leaves a
        // band 7 wide.
        RegisterDrawnSprite(std::string(kLooks[static_cast<size_t>(i)].sprite), kSize,
                            {{[](Vector2 p) {
                                  return Circle(p, {0, 0}, 62);
                              },
                              rim},
                             {[](Vector2 p) {
                                  return Circle(p, {0, 0}, 55);
                              },
                              badge},
                             {GlyphOf(ability), kGlyph}});
    }
}

}  // namespace quiverfall
