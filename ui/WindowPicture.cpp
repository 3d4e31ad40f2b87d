/*
 * Grabs the widget as it shows now into an in-memory PNG, then hands those bytes to
 * WriteFileAtomically, so a failed encode writes no file and a failed write comes back as the
 * exception's text.
 */
#include "WindowPicture.h"

#include <QBuffer>
#include <QPixmap>
#include <QWidget>
#include <exception>
#include <span>

#include "files/FileIO.h"
#include "files/PictureError.h"

namespace pa {

std::string SaveWindowPicture(QWidget* window, const std::filesystem::path& file) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!window->grab().save(&buffer, "PNG")) return "The picture of the window could not be made";
    try {
        WriteFileAtomically(
            file, std::span(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size())));
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
    return {};
}

}  // namespace pa
