#include "EditorArguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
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

// The bytes the program was given for an argument: the text Qt decoded may have lost some.
std::string NativeArgument(const QStringList& arguments, const std::vector<std::string>& native,
                           const QString& argument) {
    if (native.size() != std::size_t(arguments.size())) return {};
    for (qsizetype i = arguments.size() - 1; i > 0; --i)
        if (arguments[i] == argument) return native[std::size_t(i)];
    return {};
}

}  // namespace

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

EditorArguments ParseEditorArguments(const QStringList& arguments, const std::vector<std::string>& native) {
    EditorParser p;
    if (!p.parser.parse(arguments)) p.Refuse(p.parser.errorText());
    p.parser.process(arguments);  // --help, --help-all and --version answer and end here

    EditorArguments result;
    const QStringList pictures = p.parser.positionalArguments();
    if (pictures.size() > 1) p.Refuse(QStringLiteral("one picture at a time"));
    if (!pictures.isEmpty())
        result.picture =
            PictureArgument(pictures.front(), NativeArgument(arguments, native, pictures.front()));
    if (p.parser.isSet(p.screenshot)) {
        const QString file = p.parser.value(p.screenshot);
        const std::string bytes = NativeArgument(arguments, native, file);
        result.screenshot =
            std::filesystem::path(bytes.empty() ? QFile::encodeName(file).toStdString() : bytes);
    }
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
