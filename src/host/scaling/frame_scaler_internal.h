// What the scaler's files share: the clip to the screen and the two conversion methods.
#pragma once

#include <array>
#include <cstdint>

#include "display/frame.h"
#include "host/scaling/frame_scaler.h"

namespace aromatics {

// `r` clipped to the screen.
Rect ClipRectToScreen(Rect r);

// ScaleInto for a whole-scale view.
void WholeScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& palette,
                    const ScaledView& v);

// ScaleInto for a sharp view.
void SharpScaleInto(const Frame& frame, Rect r, const std::array<uint32_t, 8>& palette,
                    const ScaledView& v);

}  // namespace aromatics
