#include "AboutForm.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QRadialGradient>
#include <cmath>

#include "BitmapBridge.h"
#include "effects/Art.h"
#include "effects/ColorTint.h"
#include "effects/Sketch.h"

namespace pa {

namespace {

constexpr int kClientWidth = 460, kClientHeight = 429;
constexpr int kPictureWidth = 460, kPictureHeight = 401;

// Rolling hills across the picture: a crest line from a sum of two waves.
QPainterPath Hills(int width, int height, double base, double amplitude, double phase) {
    QPainterPath path(QPointF(0, height));
    for (int x = 0; x <= width; x += 4) {
        const double t = double(x) / width;
        const double y =
            base + amplitude * (std::sin(6.0 * t + phase) * 0.6 + std::sin(13.0 * t + 2 * phase) * 0.4);
        path.lineTo(x, y);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

// The landscape every part of the picture starts from, at any size.
QImage Landscape(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = height, w = width;

    QLinearGradient sky(0, 0, 0, h * 0.62);
    sky.setColorAt(0.0, QColor(18, 36, 92));
    sky.setColorAt(0.55, QColor(70, 110, 178));
    sky.setColorAt(1.0, QColor(246, 178, 112));
    p.fillRect(image.rect(), sky);

    const QPointF sun(w * 0.8, h * 0.56);  // low over the far hills
    QRadialGradient glow(sun, h * 0.32);
    glow.setColorAt(0.0, QColor(255, 236, 170, 230));
    glow.setColorAt(0.18, QColor(255, 214, 130, 150));
    glow.setColorAt(1.0, QColor(255, 190, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, h * 0.32, h * 0.32);
    p.setBrush(QColor(255, 244, 214));
    p.drawEllipse(sun, h * 0.055, h * 0.055);

    p.setBrush(QColor(58, 84, 120));
    p.drawPath(Hills(width, height, h * 0.60, h * 0.05, 0.4));
    p.setBrush(QColor(36, 70, 82));
    p.drawPath(Hills(width, height, h * 0.70, h * 0.06, 2.1));

    // The lake: the sky again, darker, with the sun's track on it.
    QLinearGradient lake(0, h * 0.78, 0, h);
    lake.setColorAt(0.0, QColor(160, 120, 110));
    lake.setColorAt(1.0, QColor(22, 40, 78));
    p.setBrush(lake);
    p.drawRect(QRectF(0, h * 0.8, w, h * 0.2));
    // The track fades out above the OK button's place, so the button sits on calm water.
    p.setBrush(QColor(255, 220, 160, 120));
    for (int i = 0; i < 3; ++i) {
        const double y = h * (0.82 + 0.03 * i), half = w * (0.05 - 0.006 * i);
        p.drawRect(QRectF(sun.x() - half, y, 2 * half, h * 0.008));
    }
    QPainterPath shore(QPointF(0, h * 0.82));
    shore.cubicTo(w * 0.16, h * 0.8, w * 0.3, h * 0.9, w * 0.44, h);
    shore.lineTo(0, h);
    shore.closeSubpath();
    p.setBrush(QColor(20, 44, 50));
    p.drawPath(shore);
    return image;
}

// A small print of the landscape through one of the editor's effects, tilted on the table.
void DrawPrint(QPainter& p, const QImage& print, QPointF centre, double angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF paper(-print.width() / 2.0 - 5, -print.height() / 2.0 - 5, print.width() + 10,
                       print.height() + 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(paper.translated(3, 4));
    p.setBrush(QColor(250, 248, 240));
    p.drawRect(paper);
    p.drawImage(QPointF(-print.width() / 2.0, -print.height() / 2.0), print);
    p.restore();
}

}  // namespace

QImage MakeAboutPicture() {
    QImage image = Landscape(kPictureWidth, kPictureHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The product name, high in the sky.
    QFont title(QStringLiteral("DejaVu Serif"), 30, QFont::Bold);
    title.setPixelSize(44);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QPointF(32 + 2, 86 + 3), QStringLiteral("Pellucidart"));
    p.setPen(QColor(255, 250, 236));
    p.drawText(QPointF(32, 86), QStringLiteral("Pellucidart"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(22);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(subtitle);
    p.setPen(QColor(226, 234, 255));
    p.drawText(QPointF(36, 120), QStringLiteral("Photo Editor"));
    p.setPen(QPen(QColor(246, 190, 120), 2));
    p.drawLine(QPointF(36, 134), QPointF(250, 134));

    // A calm band where the version line sits.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 20, 50, 110));
    p.drawRoundedRect(QRectF(188, 185, 136, 26), 6, 6);

    // Three prints of the same scene through the editor's Sketch, Art and Color effects.
    Bitmap24 sketch = FromQImage(Landscape(96, 64));
    Bitmap24 mosaic = sketch, tint = sketch;
    SketchPic(sketch, 9);
    ArtPic(mosaic, 5, std::nullopt);
    ColorTint(tint, 6);
    DrawPrint(p, ToQImage(sketch), QPointF(82, 300), -8);
    DrawPrint(p, ToQImage(mosaic), QPointF(190, 312), 4);
    DrawPrint(p, ToQImage(tint), QPointF(292, 296), -3);
    return image;
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(tr("About..."));
    // A fixed border and a title bar without buttons: OK is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);
    // The strip below the picture continues its dark foot.
    QPalette foot = palette();
    foot.setColor(QPalette::Window, QColor(22, 40, 78));
    setPalette(foot);
    setAutoFillBackground(true);

    imageAbout_ = new QLabel(this);
    imageAbout_->setObjectName(QStringLiteral("ImageAbout"));
    imageAbout_->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    imageAbout_->setPixmap(QPixmap::fromImage(MakeAboutPicture()));

    labelVersion_ = new QLabel(this);
    labelVersion_->setObjectName(QStringLiteral("LabelVersion"));
    labelVersion_->move(200, 191);
    labelVersion_->setStyleSheet(QStringLiteral("color: rgb(255, 250, 236); background: transparent;"));

    suiButton1_ = new QPushButton(tr("&OK"), this);
    suiButton1_->setObjectName(QStringLiteral("suiButton1"));
    suiButton1_->setGeometry(357, 360, 80, 27);
    suiButton1_->setDefault(true);
    connect(suiButton1_, &QPushButton::clicked, this, &TAboutForm::suiButton1Click);
    imageAbout_->setAccessibleName(tr("Pellucidart Photo Editor"));
    imageAbout_->setAccessibleDescription(
        tr("A landscape and three prints of it through the editor's effects"));
    suiButton1_->setAccessibleDescription(tr("Close this box"));

    FormCreate();
}

void TAboutForm::FormCreate() {
    labelVersion_->setText(QString::fromLatin1(kVersionLine));
    labelVersion_->adjustSize();
}

void TAboutForm::suiButton1Click() {
    accept();
}

}  // namespace pa
