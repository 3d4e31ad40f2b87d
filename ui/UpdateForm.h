#pragma once
// The update check's dialog: it animates while the update information is fetched, then reports
// that the program is current or offers the download. The request runs while the window keeps
// drawing, and Cancel aborts it.
#include <QDialog>
#include <QImage>
#include <chrono>
#include <memory>
#include <string>

#include "platform/HttpFetch.h"
#include "platform/UpdateCheck.h"

class QLabel;
class QPushButton;
class QTimer;
class QFrame;

namespace pa {

class TUpdateForm : public QDialog {
    Q_OBJECT
  public:
    explicit TUpdateForm(QWidget* parent = nullptr);
    ~TUpdateForm() override;

    int DotCount() const { return dotCount_; }
    // How long the request may take before it counts as a failed connection.
    std::chrono::milliseconds RequestTimeout() const { return timeout_; }
    void SetRequestTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // A request has been sent and not yet answered.
    bool Checking() const { return checking_; }

  public slots:
    void TimerUpdateTimer();
    void TimerStartTimer();
    void suitempButtonCancelClick();
    // Escape and every other way of closing the dialog act as Cancel.
    void reject() override;

  private:
    void FormCreate();
    void RunUpdateCheck();
    void ReportOutcome(const platform::UpdateOutcome& outcome);
    void OfferDownload(const UpdateVerdict& verdict);

    QFrame* panel_ = nullptr;
    QLabel* image1_ = nullptr;
    QLabel* image2_ = nullptr;
    QLabel* labelUpdate_ = nullptr;
    QLabel* labelInfo_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QTimer* timerUpdate_ = nullptr;
    QTimer* timerStart_ = nullptr;
    int dotCount_ = 0;
    std::string address_;
    std::chrono::milliseconds timeout_ = platform::kUpdateTimeout;
    std::unique_ptr<platform::HttpFetch> fetch_;
    bool checking_ = false;
};

// The two 125 x 117 animation frames (0 and 1): a globe with a signal running round it.
QImage MakeUpdateFrame(int frame);

}  // namespace pa
