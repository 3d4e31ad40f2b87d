/*
 * Runs the update check as a small fixed-size dialog. The constructor builds the widgets and two
 * precomputed globe frames, then FormCreate starts two timers. The half-second timer swaps the
 * frames and grows the row of dots, while the one-second timer fires once and sends the request
 * through an HttpFetch owned by the dialog. The fetch's callback clears the checking flag and
 * hands the judged outcome to ReportOutcome, which shows a message or offers the download, stops
 * the animation and accepts. Cancel, Escape and closing all go through reject, which stops both
 * timers and drops the fetch only while a request is still unanswered.
 */
#include "UpdateForm.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>
#include <QUrl>

#include "platform/MessageBoxes.h"
#include "platform/Questions.h"
#include "platform/Shell.h"

namespace pa {

namespace {

constexpr int kClientWidth = 326, kClientHeight = 182;
constexpr int kFrameWidth = 125, kFrameHeight = 117;
// The dot count cycles from 0 up to this many, so seven texts are shown in turn.
constexpr int kMaxDots = 6;
// Left edge of both texts; with kTextRight it leaves 156 pixels, the width that the dotted text
// must fit and that the address is cut to.
constexpr int kTextLeft = 155;
// The texts end where the Cancel button does, as far from the edge as the picture is.
constexpr int kTextRight = 311;

QString FromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

// Draws to a fixed layout: a globe of radius 40 centred at (62, 58), with a signal on a circle of
// radius 52 around it. Frame 0 starts the signal at 30 degrees and any other value at 210.
QImage MakeUpdateFrame(int frame) {
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(62, 58);
    const double radius = 40;

    // The gradient's centre sits up and to the left of the globe's, so the globe looks lit from
    // the top left.
    QRadialGradient sea(centre - QPointF(14, 16), radius * 1.4);
    sea.setColorAt(0, QColor(120, 190, 255));
    sea.setColorAt(1, QColor(24, 80, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(centre, radius, radius);
    // Two land masses, then the grid of meridians and parallels over them.
    p.setBrush(QColor(80, 170, 90));
    QPainterPath west(centre + QPointF(-30, -18));
    west.cubicTo(centre + QPointF(-12, -34), centre + QPointF(4, -20), centre + QPointF(-6, -6));
    west.cubicTo(centre + QPointF(-14, 6), centre + QPointF(-4, 24), centre + QPointF(-14, 30));
    west.cubicTo(centre + QPointF(-30, 18), centre + QPointF(-40, 0), centre + QPointF(-30, -18));
    p.drawPath(west);
    QPainterPath east(centre + QPointF(10, -30));
    east.cubicTo(centre + QPointF(30, -28), centre + QPointF(38, -8), centre + QPointF(30, 4));
    east.cubicTo(centre + QPointF(22, 14), centre + QPointF(14, 2), centre + QPointF(8, -8));
    east.closeSubpath();
    p.drawPath(east);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
    // Full-height ellipses at 35% and 72% of the width, plus the vertical line, read as meridians.
    for (double w : {0.35, 0.72}) p.drawEllipse(centre, radius * w, radius);
    p.drawLine(centre + QPointF(0, -radius), centre + QPointF(0, radius));
    for (double y : {-0.5, 0.0, 0.5}) {
        // Each parallel spans the circle's chord at its height: at y = 0.5, half = 40 *
        // sqrt(0.75), about 34.6 pixels.
        const double half = radius * std::sqrt(1 - y * y);
        p.drawLine(centre + QPointF(-half, y * radius), centre + QPointF(half, y * radius));
    }
    p.setPen(QPen(QColor(16, 56, 120), 1.5));
    p.drawEllipse(centre, radius, radius);

    // The signal: an arc with a bright head, half a turn further on in the second frame.
    const double start = frame == 0 ? 30.0 : 210.0;
    const QRectF orbit(centre.x() - 52, centre.y() - 52, 104, 104);
    // Six 14-degree segments, each more opaque than the last (alpha 40 up to 220), form a tail
    // that brightens toward the head; Qt takes arc angles in sixteenths of a degree.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(255, 150, 30, 40 + 36 * i), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(orbit, int((start + 14 * i) * 16), 14 * 16);
    }
    // The head sits at the arc's end, start + 6 * 14 = start + 84 degrees; the y offset is negated
    // because screen y grows downward while arc angles turn counter-clockwise.
    const double head = (start + 84) * 3.14159265358979 / 180;
    const QPointF tip = centre + QPointF(52 * std::cos(head), -52 * std::sin(head));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 60));
    p.drawEllipse(tip, 6, 6);
    p.setBrush(QColor(255, 250, 220));
    p.drawEllipse(tip, 2.5, 2.5);
    return image;
}

TUpdateForm::TUpdateForm(QWidget* parent) : QDialog(parent), address_(platform::UpdateInfoAddress()) {
    setObjectName(QStringLiteral("TUpdateForm"));
    setWindowTitle(tr("Update"));
    // A fixed border and no close box: Cancel is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setGeometry(0, 0, kClientWidth, kClientHeight);
    panel_->setAutoFillBackground(true);
    QPalette white = panel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(white);

    // Both frames take the same place, so showing one and hiding the other swaps them.
    const auto frame = [this](const char* name, int index) {
        auto* image = new QLabel(panel_);
        image->setObjectName(QString::fromLatin1(name));
        image->setGeometry(16, 19, kFrameWidth, kFrameHeight);
        image->setPixmap(QPixmap::fromImage(MakeUpdateFrame(index)));
        return image;
    };
    image1_ = frame("Image1", 0);
    image2_ = frame("Image2", 1);
    // Frame 0 shows first; TimerUpdateTimer alternates the two from then on.
    image2_->hide();

    labelUpdate_ = new QLabel(tr("Checking for new version..."), panel_);
    labelUpdate_->setObjectName(QStringLiteral("LabelUpdate"));
    // Where Tahoma is missing, a condensed face keeps six dots inside the dialog as Tahoma does.
    QFont tahoma;
    tahoma.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    tahoma.setPixelSize(13);
    // Even the condensed face is a little wider than Tahoma: a touch less spacing keeps the sixth
    // dot as far from the dialog's edge as the Cancel button.
    const QString widest = tr("Checking for new version") + QString(kMaxDots, QLatin1Char('.'));
    // Each pass measures with the spacing left by the previous pass and then sets the current
    // value, so the spacing ends no lower than 86 percent; when the text already fits, the font is
    // left as it was.
    for (int spacing = 100;
         spacing > 85 && QFontMetrics(tahoma).horizontalAdvance(widest) > kTextRight - kTextLeft; --spacing)
        tahoma.setLetterSpacing(QFont::PercentageSpacing, spacing);
    labelUpdate_->setFont(tahoma);
    labelUpdate_->move(kTextLeft, 48);
    labelUpdate_->adjustSize();

    labelInfo_ = new QLabel(panel_);
    labelInfo_->setObjectName(QStringLiteral("LabelInfo"));
    labelInfo_->move(kTextLeft, 70);

    buttonCancel_ = new QPushButton(tr("&Cancel"), panel_);
    buttonCancel_->setObjectName(QStringLiteral("ButtonCancel"));
    buttonCancel_->setGeometry(236, 112, 75, 25);
    connect(buttonCancel_, &QPushButton::clicked, this, &TUpdateForm::suitempButtonCancelClick);
    buttonCancel_->setAccessibleDescription(tr("Stop the check and close"));
    for (QLabel* image : {image1_, image2_}) {
        image->setAccessibleName(tr("Checking"));
        image->setAccessibleDescription(tr("The check for a newer version is under way"));
    }

    timerUpdate_ = new QTimer(this);
    timerUpdate_->setObjectName(QStringLiteral("TimerUpdate"));
    // One animation step every half second.
    timerUpdate_->setInterval(500);
    connect(timerUpdate_, &QTimer::timeout, this, &TUpdateForm::TimerUpdateTimer);
    timerStart_ = new QTimer(this);
    timerStart_->setObjectName(QStringLiteral("TimerStart"));
    // The check begins a second after opening; TimerStartTimer stops this timer, so it fires only
    // once.
    timerStart_->setInterval(1000);
    connect(timerStart_, &QTimer::timeout, this, &TUpdateForm::TimerStartTimer);

    // Called last, because the timers it starts drive slots that touch every widget made above.
    FormCreate();
}

TUpdateForm::~TUpdateForm() = default;

void TUpdateForm::FormCreate() {
    timerUpdate_->start();
    timerStart_->start();
    dotCount_ = 0;
    // A long address is cut short where the texts end; the whole of it is the label's tip.
    const QString info = FromStd(platform::UpdateInfoLabel(address_));
    // Elided to the same 156 pixels the dotted text fits in, so both texts end at the Cancel
    // button's right edge.
    labelInfo_->setText(labelInfo_->fontMetrics().elidedText(info, Qt::ElideMiddle, kTextRight - kTextLeft));
    labelInfo_->setToolTip(info);
    labelInfo_->adjustSize();
}

void TUpdateForm::TimerUpdateTimer() {
    // isHidden reflects the frame's own state, so the swap also works before the dialog is on
    // screen.
    const bool first = !image1_->isHidden();
    image1_->setVisible(!first);
    image2_->setVisible(first);
    // Shows dotCount_ dots and then advances the count modulo seven: 0, 1, ... 6, then back to 0.
    labelUpdate_->setText(tr("Checking for new version") + QString(dotCount_, QLatin1Char('.')));
    labelUpdate_->adjustSize();
    dotCount_ = (dotCount_ + 1) % (kMaxDots + 1);
}

void TUpdateForm::TimerStartTimer() {
    // Stopped before the check, so it cannot fire again while RunUpdateCheck processes events.
    timerStart_->stop();
    RunUpdateCheck();
}

void TUpdateForm::RunUpdateCheck() {
    QCoreApplication::processEvents();  // the dialog fully drawn before the request goes out
    // Cancel may have been clicked while it was drawn: then nothing goes out.
    if (!isVisible()) return;
    // Set before the fetch exists, so a reject from here on aborts it.
    checking_ = true;
    // The callback clears checking_ before reporting, so a reject that comes while the outcome's
    // message boxes are up leaves fetch_ in place while it is still delivering that outcome.
    fetch_ = std::make_unique<platform::HttpFetch>(platform::UpdateRequest(address_, timeout_),
                                                   [this](const platform::FetchResult& result) {
                                                       checking_ = false;
                                                       ReportOutcome(platform::JudgeFetch(result));
                                                   });
}

void TUpdateForm::ReportOutcome(const platform::UpdateOutcome& outcome) {
    const UpdateVerdict& verdict = outcome.verdict;
    // Without a connection the verdict is not looked at: one error box, then the dialog closes.
    if (!outcome.connected) {
        platform::ShowErrorBox(this, QString::fromLatin1(kFailToConnect));
    } else {
        switch (verdict.kind) {
            case UpdateVerdict::Kind::RefusedBody:
                platform::ShowErrorBox(this, QString::fromLatin1(kFailToGetInfo));
                break;
            case UpdateVerdict::Kind::Latest:
                platform::ShowInfoBox(this, QString::fromLatin1(kLatestVersion));
                break;
            // No message at all; the dialog simply closes below.
            case UpdateVerdict::Kind::Silent:
                break;
            case UpdateVerdict::Kind::RefusedUrl:
                platform::ShowErrorBox(this, QString::fromLatin1(kNotAWebAddress));
                break;
            case UpdateVerdict::Kind::Offer:
                OfferDownload(verdict);
                break;
        }
    }
    // Every outcome ends here, after any message box or download offer has been answered: the
    // animation stops and the dialog closes as accepted.
    timerUpdate_->stop();
    accept();
}

void TUpdateForm::OfferDownload(const UpdateVerdict& verdict) {
    // Declining ends quietly, and ReportOutcome still accepts afterwards.
    if (!platform::AskYesNo(this, QString::fromLatin1(kNewVersionCaption),
                            FromStd(NewVersionQuestion(verdict.version))))
        return;
    // StrictMode refuses malformed text instead of repairing it, and a host is required, so an
    // address with no host is refused too.
    const QUrl address(FromStd(verdict.url), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        platform::ShowErrorBox(this, QString::fromLatin1(kNotAWebAddress));
        return;
    }
    // As Help does: without a browser the user is told, rather than left waiting for a page.
    if (!platform::HasOpener(address) || !platform::ShellOpen(this, address))
        platform::ShowErrorBox(
            this,
            tr("The download page cannot be shown: no web browser here opens it.\r") + address.toString());
}

void TUpdateForm::suitempButtonCancelClick() {
    reject();
}

// With timerStart_ stopped before it fires, no request is ever sent; stopping timerUpdate_ ends
// the animation.
void TUpdateForm::reject() {
    timerUpdate_->stop();
    timerStart_->stop();
    // Aborts a request under way; once it has answered, the fetch is telling its outcome and stays.
    if (checking_) fetch_.reset();
    // Cleared in every case, so Checking reports false once the dialog is closed.
    checking_ = false;
    QDialog::reject();
}

}  // namespace pa
