#include "PrintLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "NumberText.h"

namespace pa {

double UnitToInches(PrintUnit unit, double value, int screenPPI) {
    switch (unit) {
        case kUnitPixel:
            return screenPPI > 0 ? value / screenPPI : std::numeric_limits<double>::quiet_NaN();
        case kUnitInch:
            return value;
        case kUnitCentimeter:
            return value / 2.54;
        case kUnitMillimeter:
            return value / 25.4;
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

namespace {

// A box without a unit (a code outside the lists, from an edited settings file) measures nothing:
// its length is 0 whatever it reads, so any number does.
bool NoUnit(PrintUnit unit) {
    return unit < kUnitPixel || unit > kUnitMillimeter;
}

}  // namespace

bool SensibleLength(PrintUnit unit, double value, int screenPPI) {
    if (NoUnit(unit)) return std::isfinite(value);
    const double inches = UnitToInches(unit, value, screenPPI);
    return std::isfinite(inches) && inches > 0 && inches <= kMaxPrintInches;
}

bool SensibleOffset(PrintUnit unit, double value, int screenPPI) {
    if (NoUnit(unit)) return std::isfinite(value);
    const double inches = UnitToInches(unit, value, screenPPI);
    return std::isfinite(inches) && std::fabs(inches) <= kMaxPrintInches;
}

bool SensibleScale(double percent) {
    return std::isfinite(percent) && percent > 0 && percent <= kMaxScalePercent;
}

std::string LengthRangeMessage(const std::string& box) {
    return box + " must be more than 0 and at most 1000 inches (2540 centimeters).";
}

std::string OffsetRangeMessage(const std::string& box) {
    return box + " must lie between -1000 and 1000 inches (2540 centimeters).";
}

double MaxScalePercent(int longerSidePixels, int screenPPI) {
    if (longerSidePixels <= 0 || screenPPI <= 0) return kMaxScalePercent;
    // Whole hundredths, rounded down, so the limit shown is one that is taken.
    const double percent = std::floor(kMaxPrintInches * screenPPI * 100 * 100 / longerSidePixels) / 100;
    return std::min(percent, kMaxScalePercent);
}

std::string ScaleRangeMessage(double maxPercent, std::string_view decimalSeparator) {
    return "Scale must be more than 0 % and at most " + FormatGeneral(maxPercent, decimalSeparator) + " %.";
}

}  // namespace pa
