/*
 * Builds the program's look and puts it on the application: a Fusion proxy style with shortcut and
 * button-icon hints, a blue palette, a fixed font, and a style sheet taken from a skin file when
 * that file passes every check, otherwise from the built-in sheet. Reading a skin file runs
 * through a chain of checks: size, UTF-8 decoding, header, balanced braces outside comments and
 * quotes, and finally a trial on a throwaway widget. That trial briefly swaps in a message handler
 * that shares two file-level variables with it, and it restores the previous handler afterwards.
 * ApplySkin reports which sheet it used.
 */
#include "Skin.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStyleFactory>
#include <QWidget>

#include "QtText.h"

namespace pa {

namespace {

// A skin is a page of style rules; anything bigger is not one of ours.
constexpr qint64 kMaxSkinBytes = 256 * 1024;

// The house colours.
const QColor kInk(0x0b, 0x24, 0x47);
const QColor kFace(0xdd, 0xe7, 0xf5);
const QColor kButton(0xc9, 0xda, 0xf0);
const QColor kEdge(0x2a, 0x5d, 0xa8);
const QColor kHighlight(0x2f, 0x6f, 0xc0);
const QColor kFaded(0x84, 0x96, 0xb0);

// Shared by Parses and the handler: the handler sets the flag, and Parses clears it before a trial
// and reads it after; previousHandler is the handler Parses replaced, forwarded to meanwhile and
// reinstalled afterwards.
bool parseFailed = false;
QtMessageHandler previousHandler = nullptr;

// Swallows only Qt's "Could not parse" messages during a trial; any other message goes on to the
// handler that was in place before, when there was one.
void WatchForParseErrors(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("Could not parse"))) {
        parseFailed = true;
        return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

// Qt says so, on its message channel only, when a sheet does not parse; a trial on a throwaway
// widget catches it before the sheet reaches a window.
bool Parses(const QString& sheet) {
    // Cleared first, so a failure from an earlier trial cannot reject this sheet.
    parseFailed = false;
    previousHandler = qInstallMessageHandler(WatchForParseErrors);
    {
        // The sheet is applied and the widget polished inside the block, so any parse complaint
        // arrives while the watching handler is installed; the widget is gone before the handler
        // is restored.
        QWidget trial;
        trial.setStyleSheet(sheet);
        trial.ensurePolished();
    }
    // Restored whatever the result, so later messages reach the earlier handler again.
    qInstallMessageHandler(previousHandler);
    return !parseFailed;
}

// Blocks open and close in pairs, outside comments and strings.
bool Balanced(const QString& sheet) {
    // Example: for the sheet a { b: "}" } the quoted brace is skipped, depth goes 1 then 0, and
    // the sheet balances; an unclosed comment or quote fails at once.
    int depth = 0;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const QChar c = sheet[i];
        if (c == QLatin1Char('/') && i + 1 < sheet.size() && sheet[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sheet.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) return false;
            // The index lands on the comment's closing slash, and the loop's increment steps past
            // it.
            i = end + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = sheet.indexOf(c, i + 1);
            if (end < 0) return false;
            // The next quote of the same kind ends the string, whatever comes before it; the index
            // lands on that quote.
            i = end;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

}  // namespace

// The proxy takes ownership of the Fusion style it wraps; the object name is how a window can
// check that this style is in force.
TSkinStyle::TSkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QString::fromLatin1(kSkinStyleName));
}

int TSkinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_UnderlineShortcut:  // keyboard users see every letter they can press
        case SH_MenuBar_AltKeyNavigation:
            return 1;
        case SH_DialogButtonBox_ButtonsHaveIcons:  // our buttons are words only, as in the window
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QPalette SkinPalette() {
    // Qt's two-colour constructor takes the button colour then the window colour and derives the
    // other roles; the lines below override the roles the look depends on.
    QPalette p(kButton, kFace);
    p.setColor(QPalette::WindowText, kInk);
    p.setColor(QPalette::ButtonText, kInk);
    p.setColor(QPalette::Text, kInk);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xea, 0xf1, 0xfa));
    p.setColor(QPalette::Highlight, kHighlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xf3, 0xf7, 0xfd));
    p.setColor(QPalette::ToolTipText, kInk);
    p.setColor(QPalette::Link, kHighlight);
    // Disabled text in every kind of control shares one faded colour, and a disabled edit's
    // background matches the window face.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, kFaded);
    p.setColor(QPalette::Disabled, QPalette::Base, kFace);
    return p;
}

QString BuiltInStyleSheet() {
    // Controls the palette alone leaves plain get their blue chrome here; the rest (slider, value
    // box, pick lists, check and radio boxes) take it from the palette through Fusion.
    return QStringLiteral(R"(
QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3f7bcb, stop:1 #1f4f96);
           color: white; border-bottom: 1px solid #163a70; }
QMenuBar::item { background: transparent; padding: 3px 8px; }
QMenuBar::item:selected, QMenuBar::item:pressed { background: #9cc3f2; color: #0b2447; border-radius: 2px; }
QMenu { background: #f3f7fd; color: #0b2447; border: 1px solid #2a5da8; padding: 2px; }
QMenu::item { padding: 4px 24px 4px 22px; }
QMenu::item:selected { background: #2f6fc0; color: white; }
QMenu::item:disabled { color: #8496b0; }
QMenu::separator { height: 1px; background: #b8cbe6; margin: 3px 6px; }
QPushButton { color: #0b2447; border: 1px solid #2a5da8; border-radius: 3px; padding: 0 4px; min-height: 21px;
              background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f6f9fe, stop:0.5 #d8e6f8, stop:1 #b4cbed); }
QPushButton:hover { border-color: #163a70;
              background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:0.5 #e4eefb, stop:1 #c4d8f3); }
QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9fbfe8, stop:1 #cfe0f6); }
QPushButton:focus, QPushButton:default { border: 1px solid #0d3878; background: qlineargradient(x1:0, y1:0, x2:0,
              y2:1, stop:0 #eef5ff, stop:0.5 #c8dcf6, stop:1 #9ebfea); }
QPushButton:disabled { color: #8496b0; border-color: #9fb3d1; background: #e3ebf6; }
QDialogButtonBox QPushButton { min-width: 60px; }
QProgressBar { border: 1px solid #2a5da8; border-radius: 3px; background: #f3f7fd; color: #0b2447;
               text-align: center; }
QProgressBar:disabled { border-color: #9fb3d1; background: #e3ebf6; color: #5c6f8e; }
QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7ab0f0, stop:1 #2f6fc0); }
QStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a72bf, stop:1 #1f4f96); color: white; }
QStatusBar::item { border: none; border-left: 1px solid #6f9ad6; }
QStatusBar QLabel { color: white; }
QLineEdit { border: 1px solid #2a5da8; border-radius: 2px; background: white; padding: 0 1px; }
QLineEdit:read-only { background: #e3ebf6; }
QLineEdit:disabled { border-color: #9fb3d1; }
QFrame#PanelLeftToolbar { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #c3d6f1, stop:1 #a9c3ea);
              border: 1px solid #7d9cc8; border-radius: 4px; }
QFrame#PanelPicture, QFrame#PanelPreview, QFrame#PanelEffect { background: #eef3fb; border: 1px solid #7d9cc8; }
QToolTip { background: #f3f7fd; color: #0b2447; border: 1px solid #2a5da8; }
)");
}

std::optional<QString> ReadSkinFile(const std::filesystem::path& file) {
    QFile in(ToQString(file));
    // The reported size rejects a large file before anything is read.
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxSkinBytes) return std::nullopt;
    // Reading one byte past the limit catches a file that grew after the size check: with a limit
    // of 262144 bytes, a read that returns 262145 means too large.
    const QByteArray bytes = in.read(kMaxSkinBytes + 1);
    if (bytes.size() > kMaxSkinBytes) return std::nullopt;
    // A stateful decoder, so that invalid UTF-8 shows up in hasError rather than passing as
    // replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString sheet = utf8(bytes);
    if (utf8.hasError()) return std::nullopt;
    if (!sheet.startsWith(QString::fromLatin1(kSkinHeader))) return std::nullopt;
    // Balanced needs no widget and runs first; Parses then asks Qt itself.
    if (!Balanced(sheet) || !Parses(sheet)) return std::nullopt;
    return sheet;
}

SkinSource ApplySkin(QApplication& app, const std::filesystem::path& programFolder) {
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new TSkinStyle);
    QApplication::setPalette(SkinPalette());
    // The main window's font, for every dialog too.
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
    const std::optional<QString> skin = ReadSkinFile(programFolder / kSkinFileName);
    // Any failed check leaves skin empty, so the built-in sheet applies without a message; the
    // return value tells the caller which sheet is in use.
    app.setStyleSheet(skin.value_or(BuiltInStyleSheet()));
    return skin ? SkinSource::File : SkinSource::BuiltIn;
}

}  // namespace pa
