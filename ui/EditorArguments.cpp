#include "EditorArguments.h"

#include <QCommandLineParser>
#include <QFile>
#include <QUrl>
#include <cstdio>

namespace pa {

std::filesystem::path PictureArgument(const QString& argument, const std::string& native) {
    const QUrl url(argument);
    std::string bytes;
    if (url.isLocalFile())
        // The address's own percent-encoded bytes, which keep a name that is not UTF-8.
        bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    else
        bytes = native.empty() ? QFile::encodeName(argument).toStdString() : native;
    return std::filesystem::absolute(std::filesystem::path(bytes));
}

namespace {

// The bytes the program was given for an argument: the text Qt decoded may have lost some.
std::string NativeArgument(const QStringList& arguments, const std::vector<std::string>& native,
                           const QString& argument) {
    if (native.size() != std::size_t(arguments.size())) return {};
    for (qsizetype i = arguments.size() - 1; i > 0; --i)
        if (arguments[i] == argument) return native[std::size_t(i)];
    return {};
}

}  // namespace

EditorArguments ParseEditorArguments(const QStringList& arguments, const std::vector<std::string>& native) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pellucidart Photo Editor"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 QStringLiteral("A .jpg, .jpeg or .bmp file to open."),
                                 QStringLiteral("[picture]"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the window to <file> once it has started, then end."),
        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(arguments);

    EditorArguments result;
    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() > 1) {
        fputs("pellucidart: one picture at a time\n", stderr);
        parser.showHelp(2);
    }
    if (!pictures.isEmpty())
        result.picture =
            PictureArgument(pictures.front(), NativeArgument(arguments, native, pictures.front()));
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        const std::string bytes = NativeArgument(arguments, native, file);
        result.screenshot =
            std::filesystem::path(bytes.empty() ? QFile::encodeName(file).toStdString() : bytes);
    }
    return result;
}

}  // namespace pa
