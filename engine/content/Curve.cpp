// Curves over time: cubic Hermite segments between keys, held flat beyond the ends.
#include <algorithm>

#include "engine/content/Content.h"

namespace qf {

// Both slopes become to - from, which makes the cubic a straight line: from 2 to 5 gives slope 3,
// and 3.5 at time 0.5.
Curve Curve::Linear(float from, float to) {
    Curve c({{0, from, 0, 0}, {1, to, 0, 0}});
    c.LinearTangents();
    return c;
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two checks above ensure that a key exists on both
    // sides of it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    // Tangents are value per unit of time, so they are scaled by the segment's length before the
    // Hermite weights apply.
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {
float Slope(const CurveKey& a, const CurveKey& b) {
    return (b.value - a.value) / (b.time - a.time);
}
}  // namespace

// Each key takes the slope between its neighbours. An end key stands in for its absent neighbour,
// and a lone key gets 0.
void Curve::SmoothTangents() {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (n > 1) {
            const CurveKey& before = keys[i == 0 ? 0 : i - 1];
            const CurveKey& after = keys[i + 1 == n ? n - 1 : i + 1];
            slope = Slope(before, after);
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
}

// Each side takes the slope of its own segment, so direction may break at a key.
void Curve::LinearTangents() {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        keys[i].inTangent = i > 0 ? Slope(keys[i - 1], keys[i]) : 0;
        keys[i].outTangent = i + 1 < n ? Slope(keys[i], keys[i + 1]) : 0;
    }
}

}  // namespace qf
