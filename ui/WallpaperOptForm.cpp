/*
 * Lets the user pick how a picture becomes the desktop wallpaper: centred, tiled or stretched.
 * Each choice has a drawn illustration of a small monitor showing a hillside picture laid out that
 * way. All three are built once, hidden, and placed at one spot, and a radio button's click shows
 * its own illustration and hides the other two. OK records that a choice was made and accepts,
 * Cancel rejects, and ChosenStyle turns the checked radio button into a style. An illustration is
 * drawn in layers: monitor, desktop colour, picture clipped to the screen, taskbar, then glare.
 */
#include "WallpaperOptForm.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

#include "platform/MessageBoxes.h"

namespace pa {

namespace {

constexpr int kClientWidth = 420, kClientHeight = 314;
constexpr int kIllustrationWidth = 178, kIllustrationHeight = 160;
// Top left of the illustration, to the right of the radio buttons; the same place holds all three.
const QPoint kIllustrationPlace(200, 49);
// The screen inside the little monitor.
const QRect kScreen(13, 12, 152, 100);

// The small picture the illustrations lay out: a hillside under an evening sky, at any size.
void DrawSnapshot(QPainter& p, const QRectF& r) {
    // save and restore undo the clip and transform, so the painter is left as it was found; the
    // tiling loop depends on this between copies.
    p.save();
    // Intersecting keeps the caller's screen clip as well, rather than replacing it.
    p.setClipRect(r, Qt::IntersectClip);  // within the screen when tiles run off its edge
    p.translate(r.topLeft());
    // A 45 x 30 tile scales by 0.75 both ways; the 152 x 100 screen scales by about 2.53 across
    // and 2.5 down, which distorts the picture slightly.
    p.scale(r.width() / 60.0, r.height() / 40.0);  // drawn on a 60 x 40 grid
    // The sky gradient ends at y = 28; below that its end colour continues behind the hills.
    QLinearGradient sky(0, 0, 0, 28);
    sky.setColorAt(0, QColor(48, 92, 168));
    sky.setColorAt(1, QColor(250, 190, 120));
    p.fillRect(QRectF(0, 0, 60, 40), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(QPointF(44, 17), 4.5, 4.5);
    // Each hill runs from the bottom left, up, across and down the right edge; filling closes it
    // along the bottom.
    QPainterPath far(QPointF(0, 40));
    far.lineTo(0, 24);
    far.cubicTo(14, 16, 24, 26, 36, 22);
    far.cubicTo(46, 19, 54, 23, 60, 21);
    far.lineTo(60, 40);
    p.setBrush(QColor(70, 110, 90));
    p.drawPath(far);
    QPainterPath near(QPointF(0, 40));
    near.lineTo(0, 31);
    near.cubicTo(18, 26, 36, 36, 60, 29);
    near.lineTo(60, 40);
    p.setBrush(QColor(44, 120, 60));
    p.drawPath(near);
    p.setBrush(QColor(30, 70, 40));  // a tree on the near hill
    p.drawEllipse(QPointF(14, 25), 3.2, 4.2);
    p.fillRect(QRectF(13.5, 28, 1, 3), QColor(60, 40, 24));
    p.restore();
}

// Drawn first so that the screen paints over it: the bezel spans (4, 3) to (174, 124), leaving a
// border around the screen at (13, 12) and room below it for the power light.
void DrawMonitor(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 124, 132));  // the stand
    p.drawRect(QRect(80, 122, 18, 18));
    QLinearGradient base(0, 138, 0, 150);
    base.setColorAt(0, QColor(150, 154, 162));
    base.setColorAt(1, QColor(96, 100, 108));
    p.setBrush(base);
    p.drawRoundedRect(QRectF(52, 138, 74, 11), 4, 4);
    QLinearGradient bezel(0, 4, 0, 124);
    bezel.setColorAt(0, QColor(72, 76, 86));
    bezel.setColorAt(1, QColor(36, 38, 44));
    p.setBrush(bezel);
    p.drawRoundedRect(QRectF(4, 3, 170, 121), 7, 7);
    p.setBrush(QColor(120, 220, 120));  // the power light
    p.drawEllipse(QPointF(160, 118), 1.6, 1.6);
}

void DrawTaskbar(QPainter& p) {
    // QRect's bottom is top + height - 1, so this bar covers the screen's last eight rows, 104 to
    // 111.
    const QRect bar(kScreen.left(), kScreen.bottom() - 7, kScreen.width(), 8);
    p.fillRect(bar, QColor(24, 32, 52, 220));
    p.fillRect(QRect(bar.left() + 2, bar.top() + 2, 12, 4), QColor(90, 170, 90));
    p.fillRect(QRect(bar.right() - 16, bar.top() + 3, 14, 2), QColor(200, 205, 215));
}

}  // namespace

QImage MakeWallpaperIllustration(platform::WallpaperStyle style) {
    QImage image(kIllustrationWidth, kIllustrationHeight, QImage::Format_ARGB32_Premultiplied);
    // Transparent outside the monitor, so only the monitor shows on the dialog.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawMonitor(p);
    p.fillRect(kScreen, QColor(46, 88, 120));  // the desktop's own colour around a small picture
    p.save();
    // Confines the centred picture and the tiles to the screen.
    p.setClipRect(kScreen);
    switch (style) {
        case platform::WallpaperStyle::Center: {
            // The picture at its natural 60 x 40, centred and lifted 3 pixels above the taskbar:
            // the screen's centre is (88, 61), so the rectangle starts at (58, 38).
            const QSizeF size(60, 40);
            DrawSnapshot(
                p,
                QRectF(QPointF(kScreen.center()) - QPointF(size.width() / 2, size.height() / 2 + 3), size));
            break;
        }
        case platform::WallpaperStyle::Tile:
            // Whole copies from the top left corner, cut at the right and bottom edges.
            for (int y = kScreen.top(); y <= kScreen.bottom(); y += 30)
                for (int x = kScreen.left(); x <= kScreen.right(); x += 45)
                    DrawSnapshot(p, QRectF(x, y, 45, 30));
            break;
        case platform::WallpaperStyle::Stretch:
            // Fills the whole screen, changing the picture's proportions from 60:40 to 152:100.
            DrawSnapshot(p, QRectF(kScreen));
            break;
    }
    p.restore();
    // Drawn after restore, outside the clip; the bar lies inside the screen anyway.
    DrawTaskbar(p);
    // A faint glare across the glass.
    QLinearGradient glare(kScreen.topLeft(), kScreen.bottomRight());
    glare.setColorAt(0, QColor(255, 255, 255, 40));
    glare.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.fillRect(kScreen, glare);
    return image;
}

TWallpaperOptForm::TWallpaperOptForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TWallpaperOptForm"));
    setWindowTitle(tr("Desktop Wallpaper Option"));
    // The close box is kept here; closing by it goes through reject, as Cancel does.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    const auto radio = [this](const char* name, const QString& caption, int top) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->move(48, top);
        button->adjustSize();
        return button;
    };
    radioButtonCenter_ = radio("RadioButtonCenter", tr("Center"), 80);
    radioButtonTile_ = radio("RadioButtonTile", tr("Tile"), 116);
    radioButtonStretch_ = radio("RadioButtonStretch", tr("Stretch"), 152);
    // The group makes the three buttons exclusive as one set.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {radioButtonCenter_, radioButtonTile_, radioButtonStretch_}) group->addButton(b);
    // Checking Center matches FormCreate, which shows the centred illustration.
    radioButtonCenter_->setChecked(true);
    // Connected to clicked, so setChecked from code does not change the illustration; only a click
    // or a direct call does.
    connect(radioButtonCenter_, &QRadioButton::clicked, this,
            &TWallpaperOptForm::suitempRadioButtonCenterClick);
    connect(radioButtonTile_, &QRadioButton::clicked, this, &TWallpaperOptForm::suitempRadioButtonTileClick);
    connect(radioButtonStretch_, &QRadioButton::clicked, this,
            &TWallpaperOptForm::suitempRadioButtonStretchClick);

    const auto illustration = [this](const char* name, platform::WallpaperStyle style) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(QRect(kIllustrationPlace, QSize(kIllustrationWidth, kIllustrationHeight)));
        label->setPixmap(QPixmap::fromImage(MakeWallpaperIllustration(style)));
        // Each starts hidden until ShowIllustration picks one.
        label->hide();
        return label;
    };
    imageCenter_ = illustration("ImageCenter", platform::WallpaperStyle::Center);
    imageTile_ = illustration("ImageTile", platform::WallpaperStyle::Tile);
    imageStretch_ = illustration("ImageStretch", platform::WallpaperStyle::Stretch);

    // A sunken line at the bottom edge of the band y = 215 to 233, from x = 24 to x = 401.
    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel_->setGeometry(24, 231, 377, 2);

    bitBtnOK_ = new QPushButton(tr("&OK"), this);
    bitBtnOK_->setObjectName(QStringLiteral("BitBtnOK"));
    bitBtnOK_->setGeometry(102, 256, 75, 25);
    // Enter presses OK.
    bitBtnOK_->setDefault(true);
    connect(bitBtnOK_, &QPushButton::clicked, this, &TWallpaperOptForm::suitempBitBtnOKClick);
    bitBtnCancel_ = new QPushButton(tr("&Cancel"), this);
    bitBtnCancel_->setObjectName(QStringLiteral("BitBtnCancel"));
    bitBtnCancel_->setGeometry(246, 256, 75, 25);
    connect(bitBtnCancel_, &QPushButton::clicked, this, &TWallpaperOptForm::suitempBitBtnCancelClick);

    // What a screen reader says for each control.
    for (auto [control, description] :
         {std::pair<QWidget*, const char*>{radioButtonCenter_,
                                           "Put the picture in the middle of the desktop"},
          {radioButtonTile_, "Repeat the picture over the desktop"},
          {radioButtonStretch_, "Stretch the picture over the whole desktop"},
          {imageCenter_, "How the desktop will look"},
          {imageTile_, "How the desktop will look"},
          {imageStretch_, "How the desktop will look"},
          {bitBtnOK_, "Make the edited picture the wallpaper"},
          {bitBtnCancel_, "Close without changing the wallpaper"}})
        control->setAccessibleDescription(tr(description));
    // The three illustrations share one spoken name, since only one is visible at a time.
    for (QLabel* image : {imageCenter_, imageTile_, imageStretch_}) image->setAccessibleName(tr("Desktop"));

    // Called last, since it shows an illustration, and all three must already exist.
    FormCreate();
}

void TWallpaperOptForm::FormCreate() {
    // Stays false unless OK is pressed with an option checked.
    wallpaperChosen_ = false;
    suitempRadioButtonCenterClick();
}

void TWallpaperOptForm::ShowIllustration(QLabel* shown) {
    for (QLabel* image : {imageCenter_, imageTile_, imageStretch_}) {
        // Put back at kIllustrationPlace each time it is shown, whatever moved it.
        if (image == shown) image->move(kIllustrationPlace);
        image->setVisible(image == shown);
    }
}

void TWallpaperOptForm::suitempRadioButtonCenterClick() {
    ShowIllustration(imageCenter_);
}

void TWallpaperOptForm::suitempRadioButtonTileClick() {
    ShowIllustration(imageTile_);
}

void TWallpaperOptForm::suitempRadioButtonStretchClick() {
    ShowIllustration(imageStretch_);
}

void TWallpaperOptForm::suitempBitBtnOKClick() {
    // Guards the case where no option is checked, which the Center default at start normally
    // prevents.
    if (!radioButtonCenter_->isChecked() && !radioButtonTile_->isChecked() &&
        !radioButtonStretch_->isChecked()) {
        platform::ShowInfoBox(this, tr("Please select an option for wallpaper!"));
        return;
    }
    // Set before accept, so a caller reading it after the dialog returns sees the choice.
    wallpaperChosen_ = true;
    accept();
}

void TWallpaperOptForm::suitempBitBtnCancelClick() {
    reject();
}

// Stretch is returned whenever neither of the first two is checked, including when none is; it
// reflects a real choice only when wallpaperChosen_ is true.
platform::WallpaperStyle TWallpaperOptForm::ChosenStyle() const {
    if (radioButtonCenter_->isChecked()) return platform::WallpaperStyle::Center;
    if (radioButtonTile_->isChecked()) return platform::WallpaperStyle::Tile;
    return platform::WallpaperStyle::Stretch;
}

}  // namespace pa
