#include "ZoomCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ScreenColors.h"

namespace pa {

namespace {

// The steps of + and -; the wheel zooms smoothly between them.
constexpr double kZoomSteps[] = {1.0 / 64, 1.0 / 48, 1.0 / 32, 1.0 / 24, 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6,
                                 1.0 / 4,  1.0 / 3,  1.0 / 2,  2.0 / 3,  1.0,      1.5,      2.0,     3.0,
                                 4.0,      6.0,      8.0,      12.0,     16.0,     24.0,     32.0};
// The wheel multiplies the zoom by this per 120-unit notch, so two notches give 1.5625 times.
constexpr double kWheelFactor = 1.25;  // per notch

// For each device pixel from `first` to `last`, the source pixel nearest its picture pixel.
std::vector<int> SourceIndices(int first, int last, int origin, double zoom, int full, int source) {
    // max keeps a reversed range from becoming a huge size_t; it gives an empty map instead.
    std::vector<int> map(std::size_t(std::max(last - first, 0)));
    for (int d = first; d < last; ++d) {
        // Device pixel d shows picture pixel floor((d - origin) / zoom), kept inside the picture;
        // origin -10 and zoom 2 put d = 5 on picture pixel 7.
        const int picture = std::clamp(int(std::floor((d - origin) / zoom)), 0, full - 1);
        // 64-bit product so picture * source cannot overflow int; full 4000, source 1000 and
        // picture 7 give 7000 / 4000 = 1.
        map[std::size_t(d - first)] = int(std::int64_t(picture) * source / full);
    }
    return map;
}

}  // namespace

QImage SampleVisible(const Bitmap24& shown, QSize fullSize, double zoom, QPoint origin, QRect device) {
    // Nothing to sample returns a null QImage.
    if (shown.Empty() || fullSize.isEmpty() || device.isEmpty()) return {};
    const std::vector<int> columns = SourceIndices(device.left(), device.left() + device.width(), origin.x(),
                                                   zoom, fullSize.width(), shown.Width());
    const std::vector<int> rows = SourceIndices(device.top(), device.top() + device.height(), origin.y(),
                                                zoom, fullSize.height(), shown.Height());
    QImage image(device.size(), QImage::Format_BGR888);
    for (int y = 0; y < device.height(); ++y) {
        const std::uint8_t* source = shown.RowPtr(rows[std::size_t(y)]);
        std::uint8_t* target = image.scanLine(y);
        // At 100 % with the full-size bitmap the columns are consecutive, so one memcpy moves the
        // whole visible span of the row.
        if (zoom == 1.0 && shown.Width() == fullSize.width()) {
            std::memcpy(target, source + 3 * std::size_t(columns.front()), 3 * columns.size());
            continue;
        }
        for (std::size_t x = 0; x < columns.size(); ++x)
            std::memcpy(target + 3 * x, source + 3 * std::size_t(columns[x]), 3);
    }
    return image;
}

TZoomCanvas::TZoomCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills its whole rect first, so Qt need not erase behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

void TZoomCanvas::SetFullSize(QSize size) {
    // The same size keeps the user's zoom and place; a new size refits.
    if (size == fullSize_) return;
    fullSize_ = size;
    FitToWindow();
}

void TZoomCanvas::SetAfter(std::shared_ptr<const Bitmap24> picture) {
    after_ = std::move(picture);
    update();
}

void TZoomCanvas::SetScreenSpace(const QColorSpace& space) {
    screenSpace_ = space;
    update();
}

void TZoomCanvas::SetBefore(std::shared_ptr<const Bitmap24> picture) {
    before_ = std::move(picture);
    update();
}

void TZoomCanvas::ShowBefore(bool before) {
    // Unchanged state emits nothing, so beforeHeld fires only on a real change.
    if (before == beforeShown_) return;
    beforeShown_ = before;
    emit beforeHeld(before);
    update();
}

const Bitmap24* TZoomCanvas::Shown() const {
    // With before held but none set, the after picture still shows.
    const std::shared_ptr<const Bitmap24>& shown = beforeShown_ && before_ ? before_ : after_;
    return shown ? shown.get() : nullptr;
}

QSizeF TZoomCanvas::DeviceSize() const {
    return QSizeF(size()) * devicePixelRatioF();
}

QPointF TZoomCanvas::DeviceCentre() const {
    const QSizeF s = DeviceSize();
    return {s.width() / 2, s.height() / 2};
}

// An empty size gives 1.0; a 4000 x 3000 picture in an 800 x 600 device view gives min(0.2, 0.2,
// 1) = 0.2.
double TZoomCanvas::FitZoom() const {
    if (fullSize_.isEmpty()) return 1.0;
    const QSizeF s = DeviceSize();
    // Like the panes, a small picture is never enlarged to fit.
    return std::min({s.width() / fullSize_.width(), s.height() / fullSize_.height(), 1.0});
}

double TZoomCanvas::MinZoom() const {
    // A picture needing less than 1/64 to fit can still be fitted; others stop at 1/64.
    return std::min(FitZoom(), kZoomSteps[0]);
}

double TZoomCanvas::NextZoom(int direction) const {
    // A little slack, so a zoom reached by the wheel next to a step does not stop there.
    if (direction > 0) {
        // Zoom 1.0 zooming in gives 1.5, and so does 0.9995, since 1.0 is not above 0.9995 *
        // 1.001.
        for (double step : kZoomSteps)
            if (step > zoom_ * 1.001) return step;
        // Nothing above the current zoom: stay at the top.
        return kMaxZoom;
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < zoom_ / 1.001) return std::max(*it, MinZoom());
    return MinZoom();
}

QPoint TZoomCanvas::Origin() const {
    // floor rounds negative origins down, so -0.5 becomes -1, not 0.
    return {int(std::floor(origin_.x())), int(std::floor(origin_.y()))};
}

void TZoomCanvas::FitToWindow() {
    // Stays set until an explicit zoom, so resizes keep refitting.
    fitted_ = true;
    zoom_ = FitZoom();
    Clamp();
    update();
    emit zoomChanged(zoom_);
}

void TZoomCanvas::SetZoom(double zoom, QPointF anchor) {
    zoom = std::clamp(zoom, MinZoom(), kMaxZoom);
    // The picture point under the anchor stays under it.
    const QPointF picturePoint = (anchor - origin_) / zoom_;
    zoom_ = zoom;
    // Any explicit zoom ends the fitted state, even one equal to the fit zoom.
    fitted_ = false;
    origin_ = anchor - picturePoint * zoom_;
    Clamp();
    update();
    emit zoomChanged(zoom_);
}

void TZoomCanvas::PanBy(QPointF device) {
    // A positive pan moves the view right, so the picture's origin moves left.
    origin_ -= device;
    Clamp();
    update();
}

void TZoomCanvas::Clamp() {
    const QSizeF view = DeviceSize();
    const QSizeF picture = QSizeF(fullSize_) * zoom_;
    const auto axis = [](double origin, double viewSize, double pictureSize) {
        // A smaller picture is centred on a whole device pixel; a larger one keeps its origin in
        // [view - picture, 0], so a 1000-wide picture in an 800-wide view has origin -200..0 and
        // leaves no gap.
        if (pictureSize <= viewSize) return std::floor((viewSize - pictureSize) / 2);
        return std::clamp(origin, viewSize - pictureSize, 0.0);
    };
    origin_ = {axis(origin_.x(), view.width(), picture.width()),
               axis(origin_.y(), view.height(), picture.height())};
}

void TZoomCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    const Bitmap24* shown = Shown();
    if (!shown || shown->Empty() || fullSize_.isEmpty()) return;
    const double ratio = devicePixelRatioF();
    const QPoint origin = Origin();
    // The small slack keeps a product a hair above a whole number from adding one more device
    // pixel.
    const QSize pictureSize(int(std::ceil(fullSize_.width() * zoom_ - 1e-9)),
                            int(std::ceil(fullSize_.height() * zoom_ - 1e-9)));
    const QSize view(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    // Only the part of the picture inside the widget is sampled and converted.
    const QRect visible = QRect(origin, pictureSize).intersected(QRect(QPoint(0, 0), view));
    QImage image = ForScreen(SampleVisible(*shown, fullSize_, zoom_, origin, visible), screenSpace_);
    if (image.isNull()) return;
    image.setDevicePixelRatio(ratio);
    // The device-pixel image, with its ratio set, is placed in logical coordinates, so its pixels
    // land one to one on the screen.
    painter.drawImage(QPointF(visible.left() / ratio, visible.top() / ratio), image);
}

void TZoomCanvas::resizeEvent(QResizeEvent*) {
    if (fitted_)
        FitToWindow();
    else
        Clamp();
}

void TZoomCanvas::wheelEvent(QWheelEvent* event) {
    // High-resolution wheels send fractions of a notch, which pow turns into smaller zoom steps.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    // The cursor position is logical, so it is scaled to device pixels to serve as the anchor.
    SetZoom(zoom_ * std::pow(kWheelFactor, notches), event->position() * devicePixelRatioF());
    event->accept();
}

void TZoomCanvas::mousePressEvent(QMouseEvent* event) {
    // Only the left button drags; others go to QWidget.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void TZoomCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    // The picture follows the hand.
    PanBy((dragFrom_ - event->position()) * devicePixelRatioF());
    dragFrom_ = event->position();
}

void TZoomCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

void TZoomCanvas::keyPressEvent(QKeyEvent* event) {
    const QSizeF view = DeviceSize();
    // Arrow keys pan a tenth of the view, at least one device pixel.
    const double stepX = std::max(view.width() / 10, 1.0), stepY = std::max(view.height() / 10, 1.0);
    switch (event->key()) {
        case Qt::Key_Plus:
        // Equal is the + key without Shift.
        case Qt::Key_Equal:
            ZoomIn();
            break;
        case Qt::Key_Minus:
            ZoomOut();
            break;
        case Qt::Key_0:
            FitToWindow();
            break;
        case Qt::Key_1:
            SetZoom(1.0);
            break;
        case Qt::Key_2:
            SetZoom(2.0);
            break;
        case Qt::Key_Left:
            PanBy({-stepX, 0});
            break;
        case Qt::Key_Right:
            PanBy({stepX, 0});
            break;
        case Qt::Key_Up:
            PanBy({0, -stepY});
            break;
        case Qt::Key_Down:
            PanBy({0, stepY});
            break;
        case Qt::Key_Space:
            // Auto-repeats are ignored, so holding Space emits beforeHeld once.
            if (!event->isAutoRepeat()) ShowBefore(true);
            break;
        default:
            return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void TZoomCanvas::keyReleaseEvent(QKeyEvent* event) {
    // Only the real release of Space ends the comparison.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        ShowBefore(false);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

}  // namespace pa
