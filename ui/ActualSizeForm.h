#pragma once
// View > Actual Size: the result at full resolution as Save would write it (the applied steps and
// the previewed variant), made on a worker thread while a stand-in from the preview shows, with
// zoom, pan and a held look at the picture as opened. It follows the main window's choices while
// open and lets go of the full-size result when closed.
#include <QWidget>
#include <memory>

#include "FullSizeRender.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pa {

class TZoomCanvas;

class TActualSizeForm : public QWidget {
    Q_OBJECT
  public:
    // The templates must outlive the window.
    TActualSizeForm(const TemplateSource& templates, QWidget* parent = nullptr);

    // What to show: a new job starts a render (stopping the one under way) unless it is the one
    // shown or being made; `standIn` (the preview) shows until the result is ready.
    void Follow(FullSizeRender::Job job, std::shared_ptr<const Bitmap24> standIn);
    // The full-size result is on screen.
    bool Ready() const { return ready_; }
    TZoomCanvas* Canvas() const { return canvas_; }
    FullSizeRender& Render() { return render_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void StartRender();
    void ShowZoom(double zoom);
    void ShowStatus();

    FullSizeRender render_;
    FullSizeRender::Job job_;
    std::shared_ptr<const Bitmap24> standIn_;
    bool ready_ = false;
    bool rendering_ = false;
    QString error_;

    TZoomCanvas* canvas_ = nullptr;
    QPushButton* fit_ = nullptr;
    QPushButton* actual_ = nullptr;
    QPushButton* double_ = nullptr;
    QPushButton* before_ = nullptr;
    QLabel* zoomText_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

}  // namespace pa
