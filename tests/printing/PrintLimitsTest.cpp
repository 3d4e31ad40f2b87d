/*
 * Checks the bounds that printing inputs must keep and the messages that state them. Lengths must
 * be above 0 and at most 1000 inches, offsets from −1000 to 1000 inches, and scales above 0 and at
 * most 100000 percent. Each bound holds in every unit at 96 pixels an inch, and infinities and NaN
 * always fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "printing/PrintLimits.h"

namespace pa {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PrintLimits, LengthsOffsetsAndScalesWithinReason) {
    const struct {
        const char* name;
        PrintUnit unit;
        double value;
        // Whether the value is accepted as a size and as a position.
        bool length, offset;
    } kCases[] = {
        {"an ordinary size", kUnitInch, 5, true, true},
        {"the largest length", kUnitInch, 1000, true, true},
        {"just beyond", kUnitInch, 1000.001, false, false},
        {"1000 inches in pixels at 96", kUnitPixel, 96000, true, true},
        {"one pixel more", kUnitPixel, 96001, false, false},
        {"2540 centimeters", kUnitCentimeter, 2540, true, true},
        {"25400 millimeters and a bit", kUnitMillimeter, 25400.1, false, false},
        {"zero", kUnitInch, 0, false, true},
        {"negative", kUnitCentimeter, -5, false, true},
        {"far off the page", kUnitInch, -1000.5, false, false},
        {"1e40", kUnitPixel, 1e40, false, false},
        {"infinity", kUnitInch, kInf, false, false},
        {"not a number", kUnitInch, kNaN, false, false},
        {"no unit: any number", 7, 0, true, true},
        {"no unit: still a number", 7, kInf, false, false},
    };
    // 96000 pixels at 96 and 25400 millimeters are both 1000 inches, so a hair more fails both
    // checks. Zero and negatives fail as lengths but pass as offsets. Unit code 7 accepts any
    // finite number, even 0.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SensibleLength(c.unit, c.value, 96), c.length);
        EXPECT_EQ(SensibleOffset(c.unit, c.value, 96), c.offset);
    }
}

TEST(PrintLimits, Scale) {
    const struct {
        double percent;
        bool sensible;
    } kCases[] = {{100, true}, {0.01, true},  {100000, true}, {100000.5, false}, {0, false},
                  {-5, false}, {1e40, false}, {kInf, false},  {kNaN, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(SensibleScale(c.percent), c.sensible);
    }
}

TEST(PrintLimits, MessagesNameTheBoxAndTheRange) {
    EXPECT_EQ(LengthRangeMessage("Height"),
              "Height must be more than 0 and at most 1000 inches (2540 centimeters).");
    EXPECT_EQ(OffsetRangeMessage("Top"), "Top must lie between -1000 and 1000 inches (2540 centimeters).");
    EXPECT_EQ(ScaleRangeMessage(), "Scale must be more than 0 % and at most 100000 %.");
    // 96000 / 7000 × 100 = 1371.428…, written as 1371,42 with the comma separator.
    EXPECT_EQ(ScaleRangeMessage(MaxScalePercent(7000, 96), ","),
              "Scale must be more than 0 % and at most 1371,42 %.");
    // The scale at which a picture of that many pixels reaches 1000 inches at 96: 96000 / 1000 ×
    // 100 = 9600.
    EXPECT_EQ(MaxScalePercent(1000, 96), 9600);
    EXPECT_EQ(MaxScalePercent(10, 96), 100000);  // a tiny picture: the scale's own limit
    // An empty picture sets no limit of its own, so the scale's 100000 applies.
    EXPECT_EQ(MaxScalePercent(0, 96), 100000);
}

}  // namespace
}  // namespace pa
