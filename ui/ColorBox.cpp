/*
 * Fills a combo box with a custom entry at index 0 followed by the twenty named colours, each with
 * a swatch. lastIndex_ remembers the last accepted entry so that a cancelled custom choice can go
 * back to it, and a change can be told from a repeat pick.
 */
#include "ColorBox.h"

#include <QPainter>
#include <QPixmap>
#include <array>

#include "BitmapBridge.h"
#include "platform/CommonDialogs.h"

namespace pa {

namespace {

struct NamedColor {
    const char* name;
    ColorValue value;
};

// The custom entry sits first, and its item data holds its current colour.
constexpr int kCustomIndex = 0;

// The standard colours, then the extended ones, as the desktop's 20-colour palette has them.
constexpr std::array<NamedColor, 20> kColors{{
    {"Black", 0x000000},  {"Maroon", 0x000080},   {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},   {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},      {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF},  {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
    {"Mint", 0xC0DCC0},   {"Sky Blue", 0xF0CAA6}, {"Cream", 0xF0FBFF}, {"Medium Gray", 0xA4A0A0},
}};

QIcon Swatch(ColorValue colour) {
    QPixmap pixmap(14, 10);
    pixmap.fill(ToQColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(14, 10));
    // The custom entry starts with colour 0, the same value as Black.
    addItem(Swatch(0), QStringLiteral("Custom..."), QVariant::fromValue(0u));
    for (const NamedColor& c : kColors)
        addItem(Swatch(c.value), QString::fromLatin1(c.name), QVariant::fromValue(c.value));
    connect(this, &QComboBox::activated, this, &TColorBox::OnActivated);
}

ColorValue TColorBox::Selected() const {
    return currentData().value<ColorValue>();
}

void TColorBox::Select(ColorValue colour) {
    int index = -1;
    // The search starts past the custom entry, so a colour that is also listed selects its named
    // entry.
    for (int i = kCustomIndex + 1; i < count() && index < 0; ++i)
        if (itemData(i).value<ColorValue>() == colour) index = i;
    if (index < 0) {
        SetCustomColor(colour);
        index = kCustomIndex;
    }
    lastIndex_ = index;
    setCurrentIndex(index);
}

void TColorBox::SetCustomColor(ColorValue colour) {
    setItemData(kCustomIndex, QVariant::fromValue(colour));
    setItemIcon(kCustomIndex, Swatch(colour));
}

void TColorBox::OnActivated(int index) {
    const ColorValue before = itemData(lastIndex_).value<ColorValue>();
    if (index == kCustomIndex) {
        // The colour dialog opens on the colour selected before.
        const auto chosen = platform::ChooseColor(this, ToQColor(before));
        if (!chosen) {
            // A cancelled dialog puts back the previous entry and raises no signal.
            setCurrentIndex(lastIndex_);
            return;
        }
        SetCustomColor(FromQColor(*chosen));
    }
    lastIndex_ = index;
    const ColorValue now = Selected();
    // Picking an entry with the same colour as before, such as Red again, raises no colorChosen.
    if (now != before) emit colorChosen(now);
}

}  // namespace pa
