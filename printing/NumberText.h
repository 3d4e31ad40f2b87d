#pragma once
// Numbers as the user reads and types them, with the decimal separator of the user's locale
// (given by the caller: the window asks its toolkit, the command-line tool passes "."). The same
// texts whatever the C library's locale is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pa {

// A decimal number: blanks and control characters around it ignored, an optional sign, digits
// with at most one decimal separator, an optional exponent. Nothing for an empty text, any other
// character, a point where the locale has another separator, or a value past the double range.
std::optional<double> ParseDecimal(std::string_view text, std::string_view decimalSeparator);

// The shortest general form with up to 15 significant digits: 20.0 is "20", 2.5 is "2.5".
std::string FormatGeneral(double value, std::string_view decimalSeparator);
// Exactly `decimals` digits after the separator ("0.000" is 3, "0.00" is 2).
std::string FormatFixed(double value, int decimals, std::string_view decimalSeparator);

// A profile integer: decimal, or hexadecimal after "0x" or "0X", with an optional sign; nothing
// for other text or a value outside the 32-bit range.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

}  // namespace pa
