#pragma once
// "Apply to Many Photos...": the steps of the edit in the window, given to a list of photos, each
// written into one output folder. The work runs on the batch engine's worker threads; this dialog
// only starts it, shows each photo's result as it arrives and sums up at the end.
#include <QDialog>
#include <filesystem>
#include <memory>
#include <vector>

#include "workspace/Batch.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace pa {

class TBatchForm : public QDialog {
    Q_OBJECT
  public:
    // The templates must outlive the dialog; `startFolder` is where the choosers open first.
    TBatchForm(std::vector<AppliedStep> steps, const TemplateSource& templates,
               std::filesystem::path startFolder, QWidget* parent = nullptr);
    ~TBatchForm() override;

    bool Running() const { return run_ != nullptr; }
    // The photos in the list, in order.
    std::vector<std::filesystem::path> Photos() const;

  public slots:
    void ButtonAddPhotosClick();
    void ButtonAddFolderClick();
    void ButtonRemoveClick();
    void ButtonClearClick();
    void ButtonBrowseClick();
    void ButtonStartClick();
    void ButtonCancelClick();
    // Closing while photos are under way cancels them; the dialog closes once they have stopped.
    void reject() override;

  private:
    void CreateControls();
    void AddPhotos(const std::vector<std::filesystem::path>& photos);
    void UpdateControls();
    void ShowNaming();
    PictureFormat Format() const;
    // Results arrive here on the window's thread, queued by the workers.
    void PhotoDone(const PhotoResult& result);
    void BatchFinished();

    const std::vector<AppliedStep> steps_;
    const TemplateSource& templates_;
    std::filesystem::path startFolder_;
    std::unique_ptr<BatchRun> run_;
    int done_ = 0;
    bool closeWhenStopped_ = false;

    QListWidget* listSteps_ = nullptr;
    QListWidget* listPhotos_ = nullptr;
    QPushButton* buttonAddPhotos_ = nullptr;
    QPushButton* buttonAddFolder_ = nullptr;
    QPushButton* buttonRemove_ = nullptr;
    QPushButton* buttonClear_ = nullptr;
    QLineEdit* editOutFolder_ = nullptr;
    QPushButton* buttonBrowse_ = nullptr;
    QRadioButton* radioJpg_ = nullptr;
    QRadioButton* radioBmp_ = nullptr;
    QCheckBox* checkStripMetadata_ = nullptr;
    QLabel* labelNames_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* labelStatus_ = nullptr;
    QPlainTextEdit* memoSummary_ = nullptr;
    QPushButton* buttonStart_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QPushButton* buttonClose_ = nullptr;
};

// One line of the step list: "1. Sketch, variant 4" with the slider value and the edge colour
// where they play a part, then the history listing's four values.
QString StepCaption(int number, const AppliedStep& step);

}  // namespace pa
