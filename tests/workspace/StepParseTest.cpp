// Steps read back from text: four plain decimal integers and nothing else, each checked as the
// window would make it.
#include <gtest/gtest.h>

#include "GuardedText.h"
#include "workspace/Catalogue.h"
#include "workspace/StepParse.h"

namespace pa {
namespace {

// Only the one canonical decimal spelling of an int is accepted. Leading zeros, a '+' sign, "-0",
// blanks, hex, exponents, fractions, non-ASCII digits and values past int's range all give
// nullopt.
TEST(ParsePlainInt, OnlyOneWayToWriteEachNumber) {
    const struct {
        const char* text;
        std::optional<int> want;
    } kCases[] = {
        {"0", 0},
        {"7", 7},
        {"-1", -1},
        {"32768", 32768},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"010", std::nullopt},
        {"00", std::nullopt},
        {"-0", std::nullopt},
        {"-01", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"１", std::nullopt},  // a full-width digit
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const test::GuardedText text(c.text);
        // The parser gets each case through GuardedText's View rather than the literal itself.
        EXPECT_EQ(ParsePlainInt(text.View()), c.want);
    }
}

// Round trip: the text StepText writes must parse back to the same kind, variant, value and
// colour. The cases cover no value, the -255 end of a slider, colour 0 and 0xFFFFFF, and variant
// 9.
TEST(ParseStepText, ReadsWhatStepTextWrites) {
    const AppliedStep steps[] = {
        {kStarKind, {.variant = 3, .value = std::nullopt, .edgeColor = kDefaultEdgeColor}},
        {kArtKind, {.variant = 7, .value = -255, .edgeColor = 0}},
        {kArtKind, {.variant = 4, .value = 30, .edgeColor = 0xFFFFFF}},
        {kEdgeKind, {.variant = 9, .value = std::nullopt, .edgeColor = 0x123456}},
    };
    for (const AppliedStep& step : steps) {
        const std::string text = StepText(step);
        SCOPED_TRACE(text);
        const AppliedStep back = ParseStepText(text);
        EXPECT_EQ(back.kind, step.kind);
        EXPECT_EQ(back.values.variant, step.values.variant);
        EXPECT_EQ(back.values.value, step.values.value);
        EXPECT_EQ(back.values.edgeColor, step.values.edgeColor);
    }
}

// A bad step is refused with a StepTextError whose message starts with the reason. The order of
// checks shows in the cases. First, comma-separated fields must number exactly four, so a trailing
// comma or ';' fails there. Then each field's form is checked in the order kind, variant, value,
// colour, so ",,," fails on kind. Only then are ranges checked, and the range check for value
// depends on the kind and variant.
TEST(ParseStepText, RefusesEverythingElseAndSaysWhy) {
    const struct {
        const char* text;
        const char* why;  // the start of the reason given
    } kCases[] = {
        {"010,0,-1,0", "kind must be a plain decimal integer"},  // would be octal 8, another family
        {"6,03,-1,0", "variant must be a plain decimal integer"},
        {"6,3,-01,0", "value must be a plain decimal integer"},
        {"6,3,-1,0x008000", "colour must be a plain decimal integer"},
        {"6,3,-1,032768", "colour must be a plain decimal integer"},
        {"6,3,-1,0,", "a step is four numbers"},  // a trailing comma
        {",6,3,-1,0", "a step is four numbers"},
        {"6,3,-1", "a step is four numbers"},
        {"6,3,-1,0,0", "a step is four numbers"},
        {"", "a step is four numbers"},
        {",,,", "kind must be a plain decimal integer"},
        {" 6,3,-1,0", "kind must be a plain decimal integer"},  // leading blank
        {"6, 3,-1,0", "variant must be a plain decimal integer"},
        {"6,3,-1,0 ", "colour must be a plain decimal integer"},  // trailing blank
        {"6,3,-0,0", "value must be a plain decimal integer"},
        {"+6,3,-1,0", "kind must be a plain decimal integer"},
        {"6,+3,-1,0", "variant must be a plain decimal integer"},
        {"-0,3,-1,0", "kind must be a plain decimal integer"},
        {"6,3,-1,-0", "colour must be a plain decimal integer"},
        {"6;3;-1;0", "a step is four numbers"},
        {"0,0,0,0", "kind must be one of the families"},  // the base record is no step
        {"16,0,-1,0", "kind must be one of the families"},
        {"6,10,-1,0", "variant must be 0 to 9"},
        {"6,-1,-1,0", "variant must be 0 to 9"},
        {"6,3,0,0", "value must be -1 for kind 6 variant 3"},
        {"4,7,256,0", "value must be -255 to 255 for kind 4 variant 7"},
        {"6,3,-1,16777216", "colour must be 0 to 16777215"},
        {"6,3,-1,-1", "colour must be 0 to 16777215"},
        {"6,3,-1,4294967295", "colour must be a plain decimal integer"},  // past int's range
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const test::GuardedText text(c.text);
        try {
            ParseStepText(text.View());
            // Reaching this line means the text was accepted, which fails the case.
            ADD_FAILURE() << "accepted";
        } catch (const StepTextError& e) {
            // rfind with start position 0 matches only at the beginning, so this tests that the
            // message starts with the expected reason.
            EXPECT_EQ(std::string(e.what()).rfind(c.why, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace pa
