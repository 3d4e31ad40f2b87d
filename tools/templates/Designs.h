#pragma once
// The designs of the template library, one function per family; variant is 0..9.
#include "Draw.h"

namespace pa::tpl {

// Pictures are landscape 3:2; masks keep that shape at a size whose 8-bit file stays under 0.5 MB.
inline constexpr int kW = 1200;
inline constexpr int kH = 800;
inline constexpr int kMaskW = 840;
inline constexpr int kMaskH = 560;

Image DrawPreset(int variant);        // kind 1
Image DrawLightA(int variant);        // kind 5: lens flares
Image DrawLightB(int variant);        // kind 14: light leaks and sun rays
Image DrawLightC(int variant);        // kind 15: coloured night lights
Image DrawStar(int variant);          // kind 6
Image DrawAmazing(int variant);       // kind 7
Image DrawDream(int variant);         // kind 8
Image DrawWeather(int variant);       // kind 9
Image DrawTexture(int variant);       // kind 10
Mask DrawEdgeMask(int variant);       // kind 11
Image DrawFramePicture(int variant);  // kind 12, n.gph
Mask DrawFrameMask(int variant);      // kind 12, mn.gph
Image DrawWater(int variant);         // kind 13

// The picture the editor opens with, and photo-like pictures to judge the templates on.
Image DrawStartPicture();
Image DrawSamplePhoto(int which);  // 0: bright beach, 1: portrait-like close-up at dusk

}  // namespace pa::tpl
