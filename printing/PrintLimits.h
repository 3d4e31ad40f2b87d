#pragma once
// The values the print layout's boxes accept: a picture that fits on any paper made, never a size
// of zero or less, nothing that is not a number.
#include <string>
#include <string_view>

#include "PrintUnits.h"

namespace pa {

inline constexpr double kMaxPrintInches = 1000;     // a length or offset, either way
inline constexpr double kMaxScalePercent = 100000;  // of the picture's natural size

// A length in inches; not a number for a code outside 0..3 or a screen without pixels.
double UnitToInches(PrintUnit unit, double value, int screenPPI);

// A height or width: more than 0, at most kMaxPrintInches.
bool SensibleLength(PrintUnit unit, double value, int screenPPI);
// A top or left offset: negative when the picture starts beyond the page's edge.
bool SensibleOffset(PrintUnit unit, double value, int screenPPI);
bool SensibleScale(double percent);
// The largest scale at which a picture of that many screen pixels on its longer side stays within
// kMaxPrintInches, and never beyond kMaxScalePercent.
double MaxScalePercent(int longerSidePixels, int screenPPI);

// What the user is told when a box holds a number out of its range; `box` is its label ("Height").
std::string LengthRangeMessage(const std::string& box);
std::string OffsetRangeMessage(const std::string& box);
std::string ScaleRangeMessage(double maxPercent = kMaxScalePercent, std::string_view decimalSeparator = ".");

}  // namespace pa
