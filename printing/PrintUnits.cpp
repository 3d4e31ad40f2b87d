/*
 * Implements the unit conversions in long double, together with the two clamps through which every
 * layout result enters the 32-bit range. Each conversion to pixels ends in RoundToInt32, so a NaN
 * gives 0 and an infinity clamps.
 */
#include "PrintUnits.h"

#include <cmath>
#include <limits>

namespace pa {

namespace {

constexpr long double kCentimetersPerInch = 2.54L;
constexpr long double kMillimetersPerInch = 25.4L;
// Both bounds are exact in long double, since 32-bit integers fit its mantissa.
constexpr long double kLowest = std::numeric_limits<std::int32_t>::min();
constexpr long double kHighest = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t RoundToInt32(long double value) {
    if (std::isnan(value)) return 0;
    // The range checks come before the conversion, so the float-to-integer cast below only ever
    // sees values it can hold.
    if (value <= kLowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= kHighest) return std::numeric_limits<std::int32_t>::max();
    // Within range the default rounding mode of the FPU is to nearest, ties to even.
    return std::int32_t(std::nearbyintl(value));
}

std::int32_t ClampToInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(value);
}

std::int32_t UnitToPixels(PrintUnit unit, double value, int screenPPI) {
    const long double v = value, ppi = screenPPI;
    switch (unit) {
        case kUnitPixel:
            return RoundToInt32(v);
        case kUnitInch:
            return RoundToInt32(v * ppi);
        case kUnitCentimeter:
            // Example: 2.54 cm at 96 PPI gives 96 pixels.
            return RoundToInt32(v * ppi / kCentimetersPerInch);
        case kUnitMillimeter:
            return RoundToInt32(v * ppi / kMillimetersPerInch);
        default:
            return 0;
    }
}

double PixelsToUnit(std::int32_t pixels, PrintUnit unit, int screenPPI) {
    const long double p = pixels, ppi = screenPPI;
    switch (unit) {
        case kUnitPixel:
            return double(p);
        case kUnitInch:
            // Example: 48 pixels at 96 PPI is 0.5 inch.
            return double(p / ppi);
        case kUnitCentimeter:
            return double(p * kCentimetersPerInch / ppi);
        case kUnitMillimeter:
            return double(p * kMillimetersPerInch / ppi);
        default:
            return 0.0;
    }
}

std::int32_t ScreenToDevice(std::int32_t pixels, int dpi, int screenPPI) {
    // Both factors are 32-bit, so the 64-bit product cannot overflow. A zero screenPPI divides by
    // zero in long double, which RoundToInt32 clamps, or turns into 0 for zero pixels.
    const std::int64_t product = std::int64_t(pixels) * dpi;
    return RoundToInt32((long double)product / (long double)screenPPI);
}

}  // namespace pa
