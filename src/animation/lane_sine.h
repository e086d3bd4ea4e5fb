#pragma once
// The sine of four angles at once, for angles from -pi/2 to pi/2 (a turn's angles lie in 0 to
// pi/2). Within two units in the last place of the correctly rounded sine, and the same bits on
// every processor, which the C library's sine does not promise (its routine for processors with
// fused multiply-add rounds differently from the one without).

#include "animation/float_lanes.h"

namespace platform {

// The series of the sine up to the 13th power, which is exact to far below a float's precision
// on this range, summed from the smallest term so that rounding stays within the last place.
[[gnu::always_inline]] inline FloatLanes LaneSine(FloatLanes x) {
    const FloatLanes u = x * x;
    FloatLanes p = u * (-1.0f / 1307674368000.0f) + 1.0f / 6227020800.0f;
    p = p * u + -1.0f / 39916800.0f;
    p = p * u + 1.0f / 362880.0f;
    p = p * u + -1.0f / 5040.0f;
    p = p * u + 1.0f / 120.0f;
    p = p * u + -1.0f / 6.0f;
    return x + x * u * p;
}

}  // namespace platform
