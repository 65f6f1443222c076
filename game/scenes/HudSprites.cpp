// The HUD's icons, white on transparent so the images tint them.
#include "game/scenes/HudSprites.h"

#include "game/shared/DrawnSprite.h"

namespace quiverfall {

namespace {

using qf::Vector2;
using namespace shape;

// Shapes are written in units around the icon's middle with y pointing up: the home icon's roof
// peaks at y 38 and its door sits at the bottom.
constexpr qf::Color kWhite{1, 1, 1, 1};
constexpr int kSize = 96;

// The stems start at the heads and end at y 30 and y 36. The beam is centred at x 11, midway
// between the stems at x -8 and x 30, and reaches 22 units each way, so it covers both tops.
float Note(Vector2 p) {
    float heads = Union(Circle(p, {-18, -22}, 11), Circle(p, {20, -16}, 11));
    float stems = Union(Box(p, {-8, 4}, {3, 26}), Box(p, {30, 10}, {3, 26}));
    return Union(heads, Union(stems, Box(p, {11, 32}, {22, 5}, -8)));
}

// The cone's tip at x -22 lies inside the magnet box, which ends at x -17, so the two parts join
// without a gap.
float Speaker(Vector2 p) {
    return Union(Box(p, {-26, 0}, {9, 12}), Triangle(p, {-22, 0}, {2, 28}, {2, -28}));
}

// The cut box spans x -50 to 10, while the speaker's cone ends at x 2, so the arcs begin 8 units
// clear of it.
float Waves(Vector2 p) {
    float outer = Ring(p, {0, 0}, 34, 4);
    float inner = Ring(p, {0, 0}, 22, 4);
    // Only the arcs to the speaker's right.
    return Cut(Union(outer, inner), Box(p, {-20, 0}, {30, 48}));
}

// Both "off" icons join this stroke to their "on" shape as one layer, so it shows only where it
// passes outside the symbol.
float Strike(Vector2 p) {
    return Segment(p, {-34, -34}, {34, 34}, 5);
}

}  // namespace

// The flag is static and ResetProcessState does not touch it, so the sprites are registered once
// per process even when runs follow each other.
void RegisterHudSprites() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDrawnSprite(hudsprites::Pause, kSize,
                        {{[](Vector2 p) {
                              return Union(Box(p, {-14, 0}, {8, 28}), Box(p, {14, 0}, {8, 28}));
                          },
                          kWhite}});
    RegisterDrawnSprite(hudsprites::Home, kSize,
                        {{[](Vector2 p) {
                              float roof = Triangle(p, {0, 38}, {-38, 4}, {38, 4});
                              float house = Box(p, {0, -14}, {26, 22});
                              // The door spans y -37 to -11 and the house ends at y -36, so the
                              // cut goes through the bottom edge and leaves no sill.
                              return Cut(Union(roof, house), Box(p, {0, -24}, {8, 13}));
                          },
                          kWhite}});
    RegisterDrawnSprite(hudsprites::MusicOn, kSize, {{Note, kWhite}});
    RegisterDrawnSprite(hudsprites::MusicOff, kSize,
                        {{[](Vector2 p) { return Union(Note(p), Strike(p)); }, qf::Color(1, 1, 1, 0.75f)}});
    RegisterDrawnSprite(hudsprites::EffectsOn, kSize,
                        {{[](Vector2 p) { return Union(Speaker(p), Waves(p)); }, kWhite}});
    RegisterDrawnSprite(hudsprites::EffectsOff, kSize,
                        {{[](Vector2 p) { return Union(Speaker(p), Strike(p)); }, qf::Color(1, 1, 1, 0.75f)}});
    RegisterDrawnSprite(hudsprites::Hand, kSize,
                        {{[](Vector2 p) {
                              float palm = Box(p, {0, -14}, {20, 22}, 0);
                              float finger = Segment(p, {-8, 4}, {-8, 40}, 8);
                              float thumb = Segment(p, {-20, -10}, {-34, 8}, 7);
                              // Taking 2 off the distance pushes the outline out by 2 units and
                              // softens the corners where palm, finger and thumb meet.
                              return Union(Union(palm, finger), thumb) - 2;
                          },
                          kWhite}});
    RegisterDrawnSprite(hudsprites::Video, kSize,
                        {{[](Vector2 p) {
                              float screen = Box(p, {0, 0}, {40, 28}) - 4;
                              return Cut(screen, Triangle(p, {-12, 16}, {-12, -16}, {18, 0}));
                          },
                          kWhite}});
}

}  // namespace quiverfall
