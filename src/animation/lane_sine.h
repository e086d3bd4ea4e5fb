#pragma once
// The sine of four angles at once, for angles from -pi/2 to pi/2 (a turn's angles lie in 0 to
// pi/2). Within two units in the last place of the correctly rounded sine, and the same bits on
// every processor, which the C library's sine does not promise (its routine for processors with
// fused multiply-add rounds differently from the one without).

#include "animation/float_lanes.h"

namespace platform {

// The series of the sine up to the 13th power, which is exact to far below a float's precision on
// this range, its terms summed in pairs (Estrin's scheme) so that a sine waits on few operations in
// a row: within two units in the last place, checked over the range.
[[gnu::always_inline]] inline FloatLanes LaneSine(FloatLanes x) {
    const FloatLanes u = x * x, u2 = u * u;
    const FloatLanes p01 = u * (1.0f / 120.0f) + -1.0f / 6.0f;
    const FloatLanes p23 = u * (1.0f / 362880.0f) + -1.0f / 5040.0f;
    const FloatLanes p45 = u * (1.0f / 6227020800.0f) + -1.0f / 39916800.0f;
    return x + (x * u) * (p01 + u2 * (p23 + u2 * p45));
}

}  // namespace platform
