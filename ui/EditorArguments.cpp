#include "EditorArguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ProductVersion.h"

namespace pa {

namespace {

// The editor's options; Qt's parser answers --help, --help-all and --version itself.
struct EditorParser {
    QCommandLineParser parser;
    QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the window to <file> once it has started, then end."),
        QStringLiteral("file")};

    EditorParser() {
        QCoreApplication::setApplicationName(QStringLiteral("pellucidart"));
        QCoreApplication::setApplicationVersion(QStringLiteral(PA_PRODUCT_VERSION));
        parser.setApplicationDescription(QStringLiteral("Pellucidart Photo Editor"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addPositionalArgument(QStringLiteral("picture"),
                                     QStringLiteral("A .jpg, .jpeg or .bmp file to open."),
                                     QStringLiteral("[picture]"));
        parser.addOption(screenshot);
    }

    // Wrong usage ends the program with status 2, like pellucidart-cli.
    [[noreturn]] void Refuse(const QString& problem) {
        fprintf(stderr, "pellucidart: %s\n\n", problem.toLocal8Bit().constData());
        fputs(parser.helpText().toLocal8Bit().constData(), stderr);
        std::exit(2);
    }
};

}  // namespace

std::filesystem::path PictureArgument(const QString& argument) {
    const QUrl url(argument);
    const QString local = url.isLocalFile() ? url.toLocalFile() : argument;
    return std::filesystem::absolute(std::filesystem::path(local.toStdString()));
}

EditorArguments ParseEditorArguments(const QStringList& arguments) {
    EditorParser p;
    if (!p.parser.parse(arguments)) p.Refuse(p.parser.errorText());
    p.parser.process(arguments);  // --help, --help-all and --version answer and end here

    EditorArguments result;
    const QStringList pictures = p.parser.positionalArguments();
    if (pictures.size() > 1) p.Refuse(QStringLiteral("one picture at a time"));
    if (!pictures.isEmpty()) result.picture = PictureArgument(pictures.front());
    if (p.parser.isSet(p.screenshot))
        result.screenshot = std::filesystem::path(p.parser.value(p.screenshot).toStdString());
    return result;
}

bool AnswersWithoutWindow(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--version" || a == "-v" || a == "--help" || a == "-h")
            asked = true;
        else if (a == "--screenshot")
            ++i;
        else if (a.starts_with("-") && !a.starts_with("--screenshot="))
            return false;  // one of the toolkit's options: only the toolkit knows it
    }
    return asked;
}

}  // namespace pa
