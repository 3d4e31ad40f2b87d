/*
 * Each design entry point here ignores its argument and returns a flat fill: grey 0.4 images, a
 * grey 0.9 texture, an edge mask of 1 and a frame mask of 0.
 */
#include "Designs.h"
namespace pa::tpl {
Image DrawStar(int) { return Image(kW, kH, Grey(0.4f)); }
Image DrawAmazing(int) { return Image(kW, kH, Grey(0.4f)); }
Image DrawDream(int) { return Image(kW, kH, Grey(0.4f)); }
Image DrawWeather(int) { return Image(kW, kH, Grey(0.4f)); }
Image DrawTexture(int) { return Image(kW, kH, Grey(0.9f)); }
Mask DrawEdgeMask(int) { return Mask(kMaskW, kMaskH, 1); }
Image DrawFramePicture(int) { return Image(kW, kH, Grey(0.4f)); }
Mask DrawFrameMask(int) { return Mask(kMaskW, kMaskH, 0); }
Image DrawWater(int) { return Image(kW, kH, Grey(0.4f)); }
}
