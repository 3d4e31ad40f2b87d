#pragma once
// The user's number notation, as the desktop states it.
#include <string>

namespace pa::platform {

// The decimal separator of the user's locale, as UTF-8 ("." or "," mostly).
std::string DecimalSeparator();

}  // namespace pa::platform
