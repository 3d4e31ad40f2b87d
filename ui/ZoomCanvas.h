#pragma once
// A full-size picture in a window smaller than it: fit, any zoom, panned by dragging and keys,
// drawn at device pixels. Only the visible part is sampled on each paint, so a 100-megapixel
// picture costs no more to show than the window's own pixels.
#include <QColorSpace>
#include <QPointF>
#include <QSize>
#include <QWidget>
#include <memory>

#include "effects/Bitmap24.h"

namespace pa {

// The part of a picture seen through a window: device pixels [x0, x1) x [y0, y1) of a picture
// of fullSize whose top-left lies at device pixel `origin`, each picture pixel `zoom` device
// pixels wide, sampled nearest from `shown` (fullSize itself, or a smaller stand-in of it).
QImage SampleVisible(const Bitmap24& shown, QSize fullSize, double zoom, QPoint origin, QRect device);

class TZoomCanvas : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kMaxZoom = 32.0;

    explicit TZoomCanvas(QWidget* parent = nullptr);

    // The picture's size at full resolution: zoom and place are reckoned in it.
    void SetFullSize(QSize size);
    QSize FullSize() const { return fullSize_; }
    // What shows: the result (or a smaller stand-in while it is made), and the picture as opened,
    // shown instead while ShowBefore holds.
    void SetAfter(std::shared_ptr<const Bitmap24> picture);
    void SetBefore(std::shared_ptr<const Bitmap24> picture);
    void ShowBefore(bool before);
    // The photo's own colour space, converted to sRGB for the screen (invalid: shown as stored).
    void SetScreenSpace(const QColorSpace& space);
    bool ShowingBefore() const { return beforeShown_; }
    const Bitmap24* Shown() const;

    // Device pixels per picture pixel: 1 is 100 %.
    double Zoom() const { return zoom_; }
    bool Fitted() const { return fitted_; }
    // The device pixel where the picture's top-left is drawn (negative once panned into it).
    QPoint Origin() const;
    void FitToWindow();
    // Zooms keeping the picture point under `anchor` (device pixels in the widget) in place.
    void SetZoom(double zoom, QPointF anchor);
    void SetZoom(double zoom) { SetZoom(zoom, DeviceCentre()); }
    void ZoomIn() { SetZoom(NextZoom(+1), DeviceCentre()); }
    void ZoomOut() { SetZoom(NextZoom(-1), DeviceCentre()); }
    // Moves the view over the picture by device pixels (positive: towards the right and bottom).
    void PanBy(QPointF device);

  signals:
    void zoomChanged(double zoom);
    void beforeHeld(bool held);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    QSizeF DeviceSize() const;
    QPointF DeviceCentre() const;
    double FitZoom() const;
    double MinZoom() const;
    double NextZoom(int direction) const;
    // Keeps the picture over the window where it is larger, centred where it is smaller.
    void Clamp();

    QSize fullSize_;
    std::shared_ptr<const Bitmap24> after_, before_;
    QColorSpace screenSpace_;
    bool beforeShown_ = false;
    double zoom_ = 1.0;
    bool fitted_ = true;
    QPointF origin_;  // device pixels, before rounding
    bool dragging_ = false;
    QPointF dragFrom_;
};

}  // namespace pa
