#pragma once
// An image control: draws its picture stretched to its own size, pixel for pixel (no smoothing),
// and reports left clicks.
#include <QImage>
#include <QWidget>

namespace pa {

class TImageView : public QWidget {
    Q_OBJECT
  public:
    explicit TImageView(QWidget* parent = nullptr);

    void SetPicture(QImage picture);
    const QImage& Picture() const { return picture_; }

  signals:
    void clicked(pa::TImageView* image);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace pa
