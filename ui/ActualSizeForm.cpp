#include "ActualSizeForm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ZoomCanvas.h"

namespace pa {

namespace {

// The two lists match only if they have equal length and each pair agrees on kind, variant, value
// and edgeColor; other fields are not compared.
bool SameSteps(const std::vector<AppliedStep>& a, const std::vector<AppliedStep>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AppliedStep& x, const AppliedStep& y) {
        return x.kind == y.kind && x.values.variant == y.values.variant && x.values.value == y.values.value &&
               x.values.edgeColor == y.values.edgeColor;
    });
}

// The button is owned by parent and gets both a caption and a tooltip.
QPushButton* ToolButton(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    // The keys belong to the picture: arrows pan it, Space shows the picture as opened.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TActualSizeForm::TActualSizeForm(const TemplateSource& templates, QWidget* parent)
    : QWidget(parent, Qt::Window), render_(templates) {
    setObjectName(QStringLiteral("TActualSizeForm"));
    setWindowTitle(tr("Actual Size"));
    fit_ = ToolButton(this, "ButtonFit", tr("Fit"), tr("Fit to the window (0)"));
    actual_ = ToolButton(this, "ButtonZoom100", tr("100 %"), tr("One picture pixel to a screen pixel (1)"));
    double_ = ToolButton(this, "ButtonZoom200", tr("200 %"), tr("Twice as large (2)"));
    before_ = ToolButton(this, "ButtonBefore", tr("Before"),
                         tr("Hold to see the picture as opened (or hold Space)"));
    zoomText_ = new QLabel(this);
    zoomText_->setObjectName(QStringLiteral("LabelZoom"));
    // Reserves the width of "00000 %", so the toolbar does not shift as the zoom text changes.
    zoomText_->setMinimumWidth(zoomText_->fontMetrics().horizontalAdvance(QStringLiteral("00000 %")));
    zoomText_->setAlignment(Qt::AlignCenter);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressFullSize"));
    progress_->setMaximumWidth(160);
    progress_->setTextVisible(false);
    // Stays hidden until a render reports progress.
    progress_->hide();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelStatus"));
    canvas_ = new TZoomCanvas(this);
    canvas_->setObjectName(QStringLiteral("ZoomCanvas"));
    canvas_->setAccessibleName(tr("Full-size picture"));
    canvas_->setAccessibleDescription(
        tr("The result as Save writes it. Arrows pan, + and - zoom, 0 fits, 1 is 100 %, hold Space for "
           "the picture as opened"));

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    tools->setSpacing(6);
    for (QWidget* w : std::initializer_list<QWidget*>{fit_, actual_, double_, before_, zoomText_})
        tools->addWidget(w);
    tools->addSpacing(8);
    tools->addWidget(status_, 1);
    tools->addWidget(progress_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(tools);
    column->addWidget(canvas_, 1);

    connect(fit_, &QPushButton::clicked, canvas_, &TZoomCanvas::FitToWindow);
    connect(actual_, &QPushButton::clicked, canvas_, [this] { canvas_->SetZoom(1.0); });
    connect(double_, &QPushButton::clicked, canvas_, [this] { canvas_->SetZoom(2.0); });
    // Before shows only while the button is held; release switches back.
    connect(before_, &QPushButton::pressed, canvas_, [this] { canvas_->ShowBefore(true); });
    connect(before_, &QPushButton::released, canvas_, [this] { canvas_->ShowBefore(false); });
    connect(canvas_, &TZoomCanvas::zoomChanged, this, &TActualSizeForm::ShowZoom);
    connect(canvas_, &TZoomCanvas::beforeHeld, this, [this](bool held) {
        before_->setDown(held);  // Space shows on the button too
        ShowStatus();
    });

    connect(&render_, &FullSizeRender::progress, this, [this](int done, int total) {
        progress_->show();
        progress_->setRange(0, total > 1 ? total : 0);  // one step: a busy bar rather than a still one
        progress_->setValue(done);
    });
    connect(&render_, &FullSizeRender::finished, this, [this](std::shared_ptr<const Bitmap24> picture) {
        rendering_ = false;
        ready_ = true;
        error_.clear();
        standIn_.reset();
        canvas_->SetAfter(std::move(picture));
        ShowStatus();
    });
    // ready_ is not set here, so ShowStatus shows the message, and a later Follow or show will try
    // again.
    connect(&render_, &FullSizeRender::failed, this, [this](const QString& message) {
        rendering_ = false;
        error_ = message;
        ShowStatus();
    });

    // Opens at three quarters of the primary screen's free area, if there is a primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableSize() * 3 / 4);
    ShowZoom(canvas_->Zoom());
}

void TActualSizeForm::Follow(FullSizeRender::Job job, std::shared_ptr<const Bitmap24> standIn) {
    // The job counts as the same when opened compares equal and SameSteps holds.
    const bool same = job.opened == job_.opened && SameSteps(job.steps, job_.steps);
    // The new job is stored even when it is the same.
    job_ = std::move(job);
    // Skips work only if that job is already done or running; after a failure or a close it
    // renders again.
    if (same && (ready_ || rendering_)) return;
    standIn_ = std::move(standIn);
    // While hidden, the render waits for showEvent.
    if (isVisible()) StartRender();
}

void TActualSizeForm::StartRender() {
    // The old result goes first: with the new one being built, one full-size picture is enough.
    ready_ = false;
    error_.clear();
    canvas_->SetAfter(standIn_);
    canvas_->SetBefore(job_.opened);
    canvas_->SetFullSize(job_.opened ? QSize(job_.opened->Width(), job_.opened->Height()) : QSize());
    // With no picture, or an empty one, nothing renders; ready_ stays false, so the next show
    // tries again.
    if (!job_.opened || job_.opened->Empty()) {
        ShowStatus();
        return;
    }
    rendering_ = true;
    ShowStatus();
    render_.Start(job_);
}

void TActualSizeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Renders only if nothing is ready or running, so reopening after a minimise costs nothing.
    if (!ready_ && !rendering_) StartRender();
    // Focus goes to the canvas, since the buttons take none, so the arrow and zoom keys reach it.
    canvas_->setFocus();
}

void TActualSizeForm::hideEvent(QHideEvent* event) {
    // Minimised, it keeps its picture.
    if (event->spontaneous()) return QWidget::hideEvent(event);
    // Closed: the render stops and the full-size pictures are let go.
    render_.Cancel();
    rendering_ = false;
    ready_ = false;
    canvas_->SetAfter(nullptr);
    canvas_->SetBefore(nullptr);
    // Once opened is dropped, a later Follow never matches the old job and starts a new render.
    job_.opened.reset();
    QWidget::hideEvent(event);
}

void TActualSizeForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // close() hides the window without it being spontaneous, so hideEvent cancels the render
        // and frees the pictures.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TActualSizeForm::ShowZoom(double zoom) {
    // Rounds to one decimal: zoom 0.33333 gives 333.333, rounds to 333 and shows as "33.3 %".
    zoomText_->setText(QStringLiteral("%1 %").arg(std::round(zoom * 1000) / 10));
}

void TActualSizeForm::ShowStatus() {
    progress_->setVisible(rendering_);
    // Resets the range to 0 to 1 so the bar leaves busy mode before it is next shown.
    if (!rendering_) progress_->setRange(0, 1);
    QString text;
    // An error comes first, then Before, then the rendering note, then the ready note; otherwise
    // the text is empty.
    if (!error_.isEmpty())
        text = error_;
    else if (canvas_->ShowingBefore())
        text = tr("Before: the picture as opened");
    else if (rendering_)
        text = tr("Making the full-size picture; the preview shows meanwhile");
    else if (ready_)
        text = tr("Full size, as Save writes it");
    status_->setText(text);
}

}  // namespace pa
