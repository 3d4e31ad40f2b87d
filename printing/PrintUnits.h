#pragma once
// Lengths of the print layout in four units, always passed through whole screen pixels at the
// screen's logical resolution (ScreenPPI, read once at start; 96 on a standard screen).
// Rules stated once here:
// - arithmetic in extended precision, the product first and the division second;
// - rounding to the nearest integer, ties to even;
// - every result lies in the 32-bit range: absurd lengths (1e308 inches) clamp to its ends, a
//   result that is not a number gives 0, so no float-to-integer conversion is ever undefined.
#include <cstdint>

namespace pa {

// Also the item index in the dialog's unit lists; any other code is no unit.
using PrintUnit = std::int32_t;
inline constexpr PrintUnit kUnitPixel = 0;
inline constexpr PrintUnit kUnitInch = 1;
inline constexpr PrintUnit kUnitCentimeter = 2;
inline constexpr PrintUnit kUnitMillimeter = 3;

inline constexpr int kStandardScreenPPI = 96;

// Nearest integer, ties to even, clamped to the 32-bit range; not-a-number gives 0.
std::int32_t RoundToInt32(long double value);
// A 64-bit integer result clamped to the 32-bit range.
std::int32_t ClampToInt32(std::int64_t value);

// The length in whole screen pixels; 0 for a code outside 0..3.
std::int32_t UnitToPixels(PrintUnit unit, double value, int screenPPI);
// The length of `pixels` screen pixels in the unit; 0.0 for a code outside 0..3.
double PixelsToUnit(std::int32_t pixels, PrintUnit unit, int screenPPI);

// Screen pixels to device pixels at `dpi`: the integer product first, then the division by
// ScreenPPI in extended precision, then rounding.
std::int32_t ScreenToDevice(std::int32_t pixels, int dpi, int screenPPI);

}  // namespace pa
