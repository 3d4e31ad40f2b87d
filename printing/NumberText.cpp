/*
 * Converts numbers between text and double or 32-bit integer without the C library's locale.
 * Parsing rebuilds the text with a point as separator and hands it to std::from_chars; formatting
 * uses std::to_chars and then swaps the point for the caller's separator. Both directions take the
 * separator as a parameter, so a text parses back only with the separator it was formatted with.
 * Profile integers have their own parser, which also takes a hexadecimal prefix.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pa {

namespace {

// Every byte up to the space (tab, newline, NUL) and DEL counts as blank. The cast to unsigned
// char keeps bytes from 0x80 up out of the set; as signed chars they would be negative and fall
// below ' '.
bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7F;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Replaces the point of a C-locale number text by the locale's separator.
std::string WithSeparator(std::string text, std::string_view decimalSeparator) {
    // to_chars in general or fixed form writes at most one point, so replacing the first is
    // enough.
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text, std::string_view decimalSeparator) {
    text = Trim(text);
    std::string plain;  // the number with a point as separator and no leading plus
    std::size_t i = 0;
    // A leading '+' is dropped because from_chars rejects it; a '-' is kept.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    bool digits = false, separator = false;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            plain += text[i++];
            digits = true;
        } else if (!separator && !decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
            plain += '.';
            i += decimalSeparator.size();
            separator = true;
        } else {
            break;
        }
    }
    // A sign alone or a separator alone has no digits. Past this check plain holds a digit, so
    // plain.back() below is valid.
    if (!digits) return std::nullopt;
    if (plain.back() == '.') plain += '0';  // "1." is a number, as typed on the way to "1.5"
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        const std::size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i])) plain += text[i++];
        // "1e" and "1e+" have no exponent digits and are rejected.
        if (i == exponentStart) return std::nullopt;
    }
    // Any character left over fails. With "," as separator, "1.5" stops at the point and is
    // rejected.
    if (i != text.size()) return std::nullopt;

    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An out-of-range text such as "1e400" makes from_chars report an error, so it gives nothing.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatGeneral(double value, std::string_view decimalSeparator) {
    char buffer[64];
    // Precision 15 hides the last binary digits: 0.1 + 0.2 prints as "0.3" and 20.0 as "20".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return WithSeparator(std::string(buffer, result.ptr), decimalSeparator);
}

std::string FormatFixed(double value, int decimals, std::string_view decimalSeparator) {
    char buffer[400];  // the widest double in fixed notation has 309 digits before the point
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // When `decimals` digits do not fit in the buffer, to_chars reports an error and the general
    // form is used instead.
    if (result.ec != std::errc()) return FormatGeneral(value, decimalSeparator);
    return WithSeparator(std::string(buffer, result.ptr), decimalSeparator);
}

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The size must exceed 2, so "0x" alone is read in base 10. There from_chars stops after the
    // "0" and the end check fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Rejects an empty text (a sign alone) and a second sign such as "--5" or "-0x-5".
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // A magnitude beyond 64 bits makes from_chars fail, as does any trailing character.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Capping the magnitude at 2^40 keeps the conversion to int64 and the negation in range. Any
    // capped value is far outside 32 bits and is rejected below. For example, "-0x80000000" gives
    // -2147483648 and is accepted, while "0x80000000" is rejected.
    const std::int64_t value = negative ? -std::int64_t(std::min<std::uint64_t>(magnitude, 1ull << 40))
                                        : std::int64_t(std::min<std::uint64_t>(magnitude, 1ull << 40));
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

}  // namespace pa
