#pragma once
// Four floats side by side in one vector register, with the compiler's own vector arithmetic: each
// operation is the one on each float alone, so the results keep their bits.

namespace platform {

using FloatLanes = float __attribute__((vector_size(16)));

}  // namespace platform
