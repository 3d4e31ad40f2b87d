#pragma once
// The program's look: one blue style for every window and dialog, set on the application once at
// start so that every window made later picks it up. The built-in style is a proxy over Fusion with
// a blue palette and a style sheet; a skin file of our own in the program folder (a Qt style sheet
// opening with kSkinHeader) replaces the built-in sheet. A missing or broken skin file falls back
// to the built-in sheet without a word.
#include <QPalette>
#include <QProxyStyle>
#include <QString>
#include <filesystem>
#include <optional>

class QApplication;

namespace pa {

inline constexpr const char* kSkinFileName = "pellucidart.skin";
// The first line of every skin file.
inline constexpr const char* kSkinHeader = "/* Pellucidart skin 1 */";
// The application's style's object name, so a window can tell that the look is in place.
inline constexpr const char* kSkinStyleName = "PellucidartBlue";

enum class SkinSource { BuiltIn, File };

// Fusion with the house's touches: shortcut letters always underlined, and the menu bar reached
// with Alt.
class TSkinStyle : public QProxyStyle {
    Q_OBJECT
  public:
    TSkinStyle();
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

QPalette SkinPalette();
QString BuiltInStyleSheet();

// The skin file's sheet, or nothing when it is missing, unreadable, too large, not UTF-8, lacks
// the header, or does not parse.
std::optional<QString> ReadSkinFile(const std::filesystem::path& file);

// Sets style, palette and sheet on the application; call once, before the first window.
SkinSource ApplySkin(QApplication& app, const std::filesystem::path& programFolder);

}  // namespace pa
