#include "EditorArguments.h"

#include <QCommandLineParser>
#include <QUrl>
#include <cstdio>

namespace pa {

std::filesystem::path PictureArgument(const QString& argument) {
    const QUrl url(argument);
    const QString local = url.isLocalFile() ? url.toLocalFile() : argument;
    return std::filesystem::absolute(std::filesystem::path(local.toStdString()));
}

EditorArguments ParseEditorArguments(const QStringList& arguments) {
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
    if (!pictures.isEmpty()) result.picture = PictureArgument(pictures.front());
    if (parser.isSet(screenshot))
        result.screenshot = std::filesystem::path(parser.value(screenshot).toStdString());
    return result;
}

}  // namespace pa
