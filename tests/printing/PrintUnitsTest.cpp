/*
 * Checks conversions between print units and pixels, and the text form of numbers. Unit values
 * become whole pixels by rounding half to even, clamped to the int range, with NaN and unknown
 * unit codes giving 0. Pixels convert back to a unit as a double, and screen pixels scale to a
 * device resolution. The number text cases cover decimals with the locale's separator, general and
 * fixed formatting, and the integers of the settings file in decimal or hex.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "printing/NumberText.h"
#include "printing/PrintUnits.h"

namespace pa {
namespace {

constexpr int kPPI = 96;

TEST(PrintUnits, UnitToPixels) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        PrintUnit unit;
        double value;
        int want;
    } kCases[] = {
        {"1.234 Inch is 118.464", kUnitInch, 1.234, 118},
        {"2.5 Pixel to even", kUnitPixel, 2.5, 2},
        {"3.5 Pixel to even", kUnitPixel, 3.5, 4},
        {"-0.5 Pixel", kUnitPixel, -0.5, 0},
        {"-1.5 Pixel", kUnitPixel, -1.5, -2},
        {"2.54 centimeter", kUnitCentimeter, 2.54, 96},
        {"25.4 millimeter", kUnitMillimeter, 25.4, 96},
        {"1 centimeter is 37.795", kUnitCentimeter, 1.0, 38},
        {"code 7", 7, 5.0, 0},
        {"code -1, no selection", -1, 5.0, 0},
        {"1e308 Inch clamps", kUnitInch, 1e308, INT_MAX},
        {"-1e308 millimeter clamps", kUnitMillimeter, -1e308, INT_MIN},
        {"infinity clamps", kUnitPixel, inf, INT_MAX},
        {"not a number gives 0", kUnitInch, std::nan(""), 0},
        {"-0", kUnitInch, -0.0, 0},
        {"just past 32 bits", kUnitPixel, 2147483648.0, INT_MAX},
    };
    // 1.234 × 96 = 118.464 and 96 / 2.54 = 37.795 round to 118 and 38. The halves 2.5 and −0.5 go
    // to the even 2 and 0, while 3.5 and −1.5 go to the even 4 and −2.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitToPixels(c.unit, c.value, kPPI), c.want);
    }
}

TEST(PrintUnits, PixelsToUnit) {
    const struct {
        const char* name;
        int pixels;
        PrintUnit unit;
        const char* want;  // general form
    } kCases[] = {
        {"118 px in centimeter", 118, kUnitCentimeter, "3.12208333333333"},
        {"96 px in millimeter", 96, kUnitMillimeter, "25.4"},
        {"96 px in inch", 96, kUnitInch, "1"},
        {"pixels stay", -7, kUnitPixel, "-7"},
        {"code 7", 96, 7, "0"},
        {"largest", INT_MAX, kUnitInch, "22369621.3229167"},
    };
    // 118 / 96 × 2.54 = 3.1220833… and INT_MAX / 96 = 22369621.3229166…; the general form keeps 15
    // significant digits.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatGeneral(PixelsToUnit(c.pixels, c.unit, kPPI), "."), c.want);
    }
}

TEST(PrintUnits, ScreenToDeviceFormsTheProductFirst) {
    EXPECT_EQ(ScreenToDevice(48, 600, kPPI), 300);
    // 1 × 300 / 96 = 3.125 rounds down to 3, and 4 × 300 / 96 = 12.5 rounds to the even 12.
    EXPECT_EQ(ScreenToDevice(1, 300, kPPI), 3);   // 3.125
    EXPECT_EQ(ScreenToDevice(4, 300, kPPI), 12);  // 12.5 to even
    // The product overflows int, yet the result clamps at INT_MAX rather than wrapping; INT_MIN
    // clamps the same way.
    EXPECT_EQ(ScreenToDevice(INT_MAX, 600, kPPI), INT_MAX);
    EXPECT_EQ(ScreenToDevice(INT_MIN, 600, kPPI), INT_MIN);
}

TEST(NumberText, ParsesDecimalsInTheLocaleNotation) {
    const struct {
        const char* name;
        const char* text;
        const char* separator;
        // No value means the text is rejected.
        std::optional<double> want;
    } kCases[] = {
        {"point", "12.5", ".", 12.5},
        {"comma locale", "12,5", ",", 12.5},
        {"point under a comma locale", "12.5", ",", std::nullopt},
        {"comma under a point locale", "12,5", ".", std::nullopt},
        {"blanks and controls trimmed", " \t-3.25\r\n", ".", -3.25},
        {"plus sign", "+4", ".", 4.0},
        {"exponent", "1e308", ".", 1e308},
        {"exponent with sign", "2.5E-1", ".", 0.25},
        {"past the double range", "1e309", ".", std::nullopt},
        {"minus zero", "-0", ".", -0.0},
        {"leading separator", ".5", ".", 0.5},
        {"trailing separator", "1.", ".", 1.0},
        {"empty", "", ".", std::nullopt},
        {"letters", "abc", ".", std::nullopt},
        {"nan", "nan", ".", std::nullopt},
        {"inf", "inf", ".", std::nullopt},
        {"hex float", "0x1p3", ".", std::nullopt},
        {"two separators", "1.2.3", ".", std::nullopt},
        {"separator alone", ".", ".", std::nullopt},
        {"exponent without digits", "1e", ".", std::nullopt},
    };
    // Only the given separator is accepted, and the other one fails the whole text. Blanks and
    // control characters around the number are trimmed. Anything not finite, hex floats, a second
    // separator and an exponent without digits are all rejected.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseDecimal(c.text, c.separator), c.want);
    }
}

TEST(NumberText, FormatsGeneralAndFixed) {
    EXPECT_EQ(FormatGeneral(20.0, "."), "20");
    EXPECT_EQ(FormatGeneral(2.5, ","), "2,5");
    EXPECT_EQ(FormatGeneral(0.1, "."), "0.1");
    EXPECT_EQ(FormatGeneral(1.0 / 3, "."), "0.333333333333333");
    EXPECT_EQ(FormatFixed(794.0, 3, "."), "794.000");
    EXPECT_EQ(FormatFixed(79.2857, 2, ","), "79,29");
    EXPECT_EQ(FormatFixed(2.54, 3, "."), "2.540");
    // Formatting 1e308 with a comma and parsing it back gives the same double.
    EXPECT_EQ(ParseDecimal(FormatGeneral(1e308, ","), ","), 1e308);
}

TEST(NumberText, ProfileIntegers) {
    const struct {
        const char* text;
        std::optional<int> want;
    } kCases[] = {
        {"7", 7},
        {" -12 ", -12},
        {"0x0", 0},
        {"0X1f", 31},
        {"-0x10", -16},
        {"5", 5},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"4294967296", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0x", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"--1", std::nullopt},
        {"abc", std::nullopt},
    };
    // Profile integers are decimal or 0x/0X hex, with an optional sign even on hex, and must fit a
    // 32-bit int. 2147483648, one past INT_MAX, fails, as do a bare prefix, a fraction and a
    // doubled sign.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseProfileInteger(c.text), c.want);
    }
}

}  // namespace
}  // namespace pa
