/*
 * Asks the toolkit's default locale for its decimal separator character.
 */
#include "Locale.h"

#include <QLocale>

namespace pa::platform {

std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

}  // namespace pa::platform
