/*
 * Builds the dialog, keeps the photo list and starts a BatchRun over it. Each list item holds its
 * photo's path as native bytes, which Photos() reads back for planning. ButtonStartClick creates
 * run_, and Running() is true while it exists. The workers' callbacks are queued onto the window's
 * thread as PhotoDone and BatchFinished, and BatchFinished waits for the run and then resets run_.
 * UpdateControls derives every enabled state and the idle progress text from run_, the list and
 * the folder text, so each change of those calls it.
 */
#include "BatchForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "QtText.h"
#include "files/PictureError.h"
#include "platform/MessageBoxes.h"
#include "platform/PathPickers.h"
#include "platform/Questions.h"
#include "workspace/Catalogue.h"

namespace pa {

namespace {

// Used both as the window title and as the title of the question about existing outputs.
const QString kCaption = QStringLiteral("Apply to Many Photos");

// The order matches the three button captions passed to AskQuestion in ButtonStartClick, so the
// returned index maps straight onto these values; kCancel is also passed there as the default
// answer.
enum Answer { kReplaceAll, kSkipExisting, kCancel };

// A count with its noun, e.g. Plural(1, "photo", "photos") gives "1 photo", while 0 or 3 give "0
// photos" and "3 photos".
QString Plural(std::size_t n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

// The program's messages break lines with a carriage return; the summary keeps one line a photo.
QString OneLine(const std::string& message) {
    return QString::fromStdString(message).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// Auto-default is off so a focused button does not become the dialog's default and take the Enter
// key.
QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setMinimumWidth(75);  // the width of the main window's buttons
    return button;
}

}  // namespace

// Names the step by its family, or by the bare kind number when FindFamily finds none.
QString StepCaption(int number, const AppliedStep& step) {
    const Family* family = FindFamily(step.kind);
    const StepValues& v = step.values;
    const QString name = family ? ToQString(family->name) : QString::number(step.kind);
    QString text = QStringLiteral("%1. %2, variant %3").arg(number).arg(name).arg(v.variant);
    // The value is shown only when the step carries one and ParameterSlider reports a slider for
    // this variant.
    if (v.value && ParameterSlider(step.kind, v.variant)) text += QStringLiteral(", value %1").arg(*v.value);
    // The low byte is printed first, so an edge colour of 0x0000FF reads "#ff0000" and 0xFF0000
    // reads "#0000ff".
    if (step.kind == kEdgeKind)
        text += QStringLiteral(", colour #%1%2%3")
                    .arg(v.edgeColor & 0xFF, 2, 16, QLatin1Char('0'))
                    .arg(v.edgeColor >> 8 & 0xFF, 2, 16, QLatin1Char('0'))
                    .arg(v.edgeColor >> 16 & 0xFF, 2, 16, QLatin1Char('0'));
    return text + QStringLiteral("    (%1)").arg(QString::fromStdString(StepText(step)));
}

// The step list is filled after CreateControls because listSteps_ is made there; UpdateControls
// then sets the enabled states, the naming example and the idle progress text.
TBatchForm::TBatchForm(std::vector<AppliedStep> steps, const TemplateSource& templates,
                       std::filesystem::path startFolder, QWidget* parent)
    : QDialog(parent), steps_(std::move(steps)), templates_(templates), startFolder_(std::move(startFolder)) {
    setObjectName(QStringLiteral("TBatchForm"));
    setWindowTitle(kCaption);
    CreateControls();
    // Captions are numbered from 1, in the order the steps are applied.
    for (std::size_t i = 0; i < steps_.size(); ++i) listSteps_->addItem(StepCaption(int(i) + 1, steps_[i]));
    UpdateControls();
}

TBatchForm::~TBatchForm() {
    run_.reset();  // stops and waits for the workers before the controls go
}

// Lays out the four areas (steps, photos, output, progress and results), gives each control its
// accessible words, then wires the signals.
void TBatchForm::CreateControls() {
    auto* stepsBox = new QGroupBox(tr("Steps to apply, in order"), this);
    listSteps_ = new QListWidget(stepsBox);
    listSteps_->setObjectName(QStringLiteral("ListSteps"));
    // The step list only shows the steps; nothing in it can be chosen.
    listSteps_->setSelectionMode(QAbstractItemView::NoSelection);
    listSteps_->setFixedHeight(96);
    (new QVBoxLayout(stepsBox))->addWidget(listSteps_);

    auto* photosBox = new QGroupBox(tr("Photos"), this);
    listPhotos_ = new QListWidget(photosBox);
    listPhotos_->setObjectName(QStringLiteral("ListPhotos"));
    // Several photos can be selected at once so that Remove can take them together.
    listPhotos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listPhotos_->setMinimumHeight(140);
    buttonAddPhotos_ = MakeButton(tr("Add &Photos..."), "ButtonAddPhotos", photosBox);
    buttonAddFolder_ = MakeButton(tr("Add &Folder..."), "ButtonAddFolder", photosBox);
    buttonRemove_ = MakeButton(tr("&Remove"), "ButtonRemove", photosBox);
    buttonClear_ = MakeButton(tr("C&lear"), "ButtonClear", photosBox);
    auto* photoButtons = new QVBoxLayout;
    for (QPushButton* b : {buttonAddPhotos_, buttonAddFolder_, buttonRemove_, buttonClear_})
        photoButtons->addWidget(b);
    photoButtons->addStretch();
    auto* photosLayout = new QHBoxLayout(photosBox);
    photosLayout->addWidget(listPhotos_, 1);
    photosLayout->addLayout(photoButtons);

    auto* outputBox = new QGroupBox(tr("Output"), this);
    editOutFolder_ = new QLineEdit(outputBox);
    editOutFolder_->setObjectName(QStringLiteral("EditOutFolder"));
    buttonBrowse_ = MakeButton(tr("&Browse..."), "ButtonBrowse", outputBox);
    radioJpg_ = new QRadioButton(tr("JPG Format (small file size)"), outputBox);
    radioJpg_->setObjectName(QStringLiteral("RadioJpg"));
    // JPEG is the format until the user picks BMP; the button group keeps the two exclusive.
    radioJpg_->setChecked(true);
    radioBmp_ = new QRadioButton(tr("BMP Format (high quality)"), outputBox);
    radioBmp_->setObjectName(QStringLiteral("RadioBmp"));
    auto* types = new QButtonGroup(outputBox);
    types->addButton(radioJpg_);
    types->addButton(radioBmp_);
    labelNames_ = new QLabel(outputBox);
    labelNames_->setObjectName(QStringLiteral("LabelNames"));
    labelNames_->setWordWrap(true);
    // The example line and the rule wrapped in two: held as a minimum, since the layout sizes the
    // dialog before the wrap is known and would otherwise squeeze the photo list under its frame.
    labelNames_->setMinimumHeight(3 * labelNames_->fontMetrics().lineSpacing());
    // Off by default: a JPEG output keeps the photo's date, camera and place, as Save does.
    checkStripMetadata_ =
        new QCheckBox(tr("Leave out the camera information (date, camera, GPS position)"), outputBox);
    checkStripMetadata_->setObjectName(QStringLiteral("CheckStripMetadata"));
    checkStripMetadata_->setToolTip(
        tr("JPEG outputs then carry no EXIF, XMP or IPTC data; the colour "
           "profile stays, since it is part of the colours."));
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(radioJpg_);
    typeRow->addWidget(radioBmp_);
    typeRow->addStretch();
    auto* outputLayout = new QGridLayout(outputBox);
    outputLayout->addWidget(new QLabel(tr("Folder:"), outputBox), 0, 0);
    outputLayout->addWidget(editOutFolder_, 0, 1);
    outputLayout->addWidget(buttonBrowse_, 0, 2);
    outputLayout->addWidget(new QLabel(tr("Type:"), outputBox), 1, 0);
    outputLayout->addLayout(typeRow, 1, 1, 1, 2);
    outputLayout->addWidget(checkStripMetadata_, 2, 1, 1, 2);
    outputLayout->addWidget(new QLabel(tr("Names:"), outputBox), 3, 0, Qt::AlignTop);
    outputLayout->addWidget(labelNames_, 3, 1, 1, 2);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBarBatch"));
    progressBar_->setFormat(tr("%v of %m photos"));
    // A starting range only; UpdateControls sets the real one before the dialog shows.
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    labelStatus_ = new QLabel(this);
    labelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    memoSummary_ = new QPlainTextEdit(this);
    memoSummary_->setObjectName(QStringLiteral("MemoSummary"));
    memoSummary_->setReadOnly(true);
    memoSummary_->setFixedHeight(88);
    memoSummary_->setPlaceholderText(tr("The results show here."));

    buttonStart_ = MakeButton(tr("&Start"), "ButtonStart", this);
    buttonCancel_ = MakeButton(tr("Cancel"), "ButtonCancel", this);
    buttonClose_ = MakeButton(tr("&Close"), "ButtonClose", this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton* b : {buttonStart_, buttonCancel_, buttonClose_}) buttonRow->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stepsBox);
    layout->addWidget(photosBox, 1);
    layout->addWidget(outputBox);
    layout->addWidget(progressBar_);
    layout->addWidget(labelStatus_);
    layout->addWidget(memoSummary_);
    layout->addLayout(buttonRow);
    // The starting size; the photo list, given stretch 1 above, takes any extra height.
    resize(560, 620);

    // What a screen reader says for each control.
    const struct {
        QWidget* control;
        const char* name;  // nothing: the control's own text says it
        const char* description;
    } kWords[] = {
        {listSteps_, "Steps to apply", "The steps of the edit, applied to each photo in this order"},
        {listPhotos_, "Photos", "The photos the steps go to"},
        {buttonAddPhotos_, nullptr, "Choose photos to add to the list"},
        {buttonAddFolder_, nullptr, "Add the pictures of a folder to the list"},
        {buttonRemove_, nullptr, "Take the selected photos off the list"},
        {buttonClear_, nullptr, "Empty the list"},
        {editOutFolder_, "Output folder", "Where the edited photos are written"},
        {buttonBrowse_, nullptr, "Choose the output folder"},
        {radioJpg_, nullptr, "Write JPEG files"},
        {radioBmp_, nullptr, "Write BMP files"},
        {progressBar_, "Progress", "How many photos are done"},
        {memoSummary_, "Results", "What was written and what failed"},
        {buttonStart_, nullptr, "Apply the steps to every photo in the list"},
        {buttonCancel_, nullptr, "Stop the photos under way"},
        {buttonClose_, nullptr, "Close this dialog"},
    };
    // A name is set only where one is given, but every control gets its description.
    for (const auto& w : kWords) {
        if (w.name) w.control->setAccessibleName(tr(w.name));
        w.control->setAccessibleDescription(tr(w.description));
    }

    connect(buttonAddPhotos_, &QPushButton::clicked, this, &TBatchForm::ButtonAddPhotosClick);
    connect(buttonAddFolder_, &QPushButton::clicked, this, &TBatchForm::ButtonAddFolderClick);
    connect(buttonRemove_, &QPushButton::clicked, this, &TBatchForm::ButtonRemoveClick);
    connect(buttonClear_, &QPushButton::clicked, this, &TBatchForm::ButtonClearClick);
    connect(buttonBrowse_, &QPushButton::clicked, this, &TBatchForm::ButtonBrowseClick);
    connect(buttonStart_, &QPushButton::clicked, this, &TBatchForm::ButtonStartClick);
    connect(buttonCancel_, &QPushButton::clicked, this, &TBatchForm::ButtonCancelClick);
    // Close goes through reject rather than closing outright, so a close during a run cancels it
    // first.
    connect(buttonClose_, &QPushButton::clicked, this, &TBatchForm::reject);
    // Selection decides Remove, the folder text decides Start, and the format decides the metadata
    // box and the naming example. Toggling BMP also untoggles JPG, so one connection covers both
    // radios.
    connect(listPhotos_, &QListWidget::itemSelectionChanged, this, &TBatchForm::UpdateControls);
    connect(editOutFolder_, &QLineEdit::textChanged, this, &TBatchForm::UpdateControls);
    connect(radioJpg_, &QRadioButton::toggled, this, &TBatchForm::UpdateControls);
}

// Each item keeps its photo's path as the file system spells it: the text shown need not turn back
// into the same bytes (a name that is not UTF-8).
constexpr int kPathRole = Qt::UserRole;

// Reads the stored native bytes rather than the displayed text, so the path matches the file
// system's spelling.
std::vector<std::filesystem::path> TBatchForm::Photos() const {
    std::vector<std::filesystem::path> photos;
    for (int i = 0; i < listPhotos_->count(); ++i)
        photos.push_back(listPhotos_->item(i)->data(kPathRole).toByteArray().toStdString());
    return photos;
}

PictureFormat TBatchForm::Format() const {
    return radioBmp_->isChecked() ? PictureFormat::Bmp : PictureFormat::Jpeg;
}

// Adds only files whose extension names a known picture format. Each path is made absolute and
// lexically normalised before the duplicate check, so "./a.jpg" and "a.jpg" from the same folder
// count as one. The set also holds the paths added earlier in this same call.
void TBatchForm::AddPhotos(const std::vector<std::filesystem::path>& photos) {
    std::set<std::filesystem::path> listed;
    for (const std::filesystem::path& photo : Photos()) listed.insert(photo);
    for (const auto& photo : photos) {
        if (!PictureFormatByExtension(photo)) continue;
        const std::filesystem::path absolute = std::filesystem::absolute(photo).lexically_normal();
        if (!listed.insert(absolute).second) continue;
        auto* item = new QListWidgetItem(ToQString(absolute), listPhotos_);
        // Keeps the native bytes under kPathRole, since the display text may not convert back to
        // them.
        item->setData(kPathRole, QByteArray::fromStdString(absolute.native()));
    }
    if (!photos.empty()) {
        // The choosers next open at the folder of the first path given, whether or not that photo
        // was added.
        startFolder_ = photos.front().parent_path();
        // Outputs go beside the originals in a folder of their own unless the user chose one.
        if (editOutFolder_->text().trimmed().isEmpty())
            editOutFolder_->setText(ToQString(startFolder_ / "edited"));
    }
    UpdateControls();
}

void TBatchForm::ButtonAddPhotosClick() {
    const auto chosen = platform::ChooseFiles(
        this, tr("Add Photos"), {{tr("All (*.jpg;*.jpeg;*.bmp)"), QStringLiteral("*.jpg;*.jpeg;*.bmp")}},
        ToQString(startFolder_));
    // The user closed the chooser without choosing, so the list stays as it was.
    if (!chosen) return;
    std::vector<std::filesystem::path> photos;
    for (const QString& file : *chosen) photos.push_back(ToPath(file));
    AddPhotos(photos);
}

void TBatchForm::ButtonAddFolderClick() {
    const auto folder = platform::ChooseFolder(this, tr("Add Folder"), ToQString(startFolder_));
    if (!folder) return;
    const std::vector<std::filesystem::path> photos = PhotosInFolder(ToPath(*folder));
    if (photos.empty()) {
        // The carriage return breaks the line before the folder, as the program's messages do.
        platform::ShowInfoBox(this, tr("There are no .jpg, .jpeg or .bmp pictures in\r") + *folder);
        return;
    }
    AddPhotos(photos);
}

void TBatchForm::ButtonRemoveClick() {
    // Deleting a QListWidgetItem takes it off its list; selectedItems returned a separate list, so
    // the loop is not disturbed.
    for (QListWidgetItem* item : listPhotos_->selectedItems()) delete item;
    UpdateControls();
}

void TBatchForm::ButtonClearClick() {
    listPhotos_->clear();
    UpdateControls();
}

void TBatchForm::ButtonBrowseClick() {
    // The chooser opens at the typed folder when there is one, otherwise at startFolder_.
    const QString current = editOutFolder_->text().trimmed();
    const auto folder = platform::ChooseFolder(this, tr("Output Folder"),
                                               current.isEmpty() ? ToQString(startFolder_) : current);
    if (folder) editOutFolder_->setText(*folder);
}

// Shows how the first listed photo, or "photo.jpg" when the list is empty, would be named for the
// chosen format, followed by the naming rule.
void TBatchForm::ShowNaming() {
    const auto photos = Photos();
    const std::filesystem::path example =
        photos.empty() ? std::filesystem::path("photo.jpg") : photos.front();
    labelNames_->setText(ToQString(example.filename()) + QStringLiteral("  \u2192  ") +
                         ToQString(BatchOutputName(example, Format())) + QLatin1Char('\n') +
                         tr("Each photo's name plus \"%1\" (then -2, -3... where two names would meet). "
                            "Originals are never changed.")
                             .arg(ToQString(std::string_view(kBatchSuffix))));
}

// During a run only Cancel is enabled. Once idle, the photo and output controls come back, and
// Start also needs photos, a folder and at least one step. The idle progress text is rewritten
// only while the summary is empty, so after a run the bar and status keep that run's outcome until
// the next Start clears it.
void TBatchForm::UpdateControls() {
    const bool idle = !Running();
    const bool hasPhotos = listPhotos_->count() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{buttonAddPhotos_, buttonAddFolder_, buttonBrowse_,
                                                      editOutFolder_, radioJpg_, radioBmp_})
        w->setEnabled(idle);
    checkStripMetadata_->setEnabled(idle && Format() == PictureFormat::Jpeg);  // a BMP file holds none
    buttonRemove_->setEnabled(idle && !listPhotos_->selectedItems().isEmpty());
    buttonClear_->setEnabled(idle && hasPhotos);
    buttonStart_->setEnabled(idle && hasPhotos && !editOutFolder_->text().trimmed().isEmpty() &&
                             !steps_.empty());
    buttonCancel_->setEnabled(!idle);
    buttonClose_->setEnabled(idle);
    ShowNaming();
    if (idle && memoSummary_->toPlainText().isEmpty()) {
        // Before the first start the bar counts the photos to do. An empty range would make it a
        // busy indicator, so with no photos it keeps one unit and says none.
        progressBar_->setRange(0, std::max(1, listPhotos_->count()));
        progressBar_->setValue(0);
        // Greyed with its count until a run starts, so it does not pass for a box to type in.
        progressBar_->setEnabled(false);
        progressBar_->setTextVisible(true);
        progressBar_->setFormat(hasPhotos ? tr("%v of %m photos") : tr("0 of 0 photos"));
        labelStatus_->setText(hasPhotos ? Plural(std::size_t(listPhotos_->count()), "photo", "photos") +
                                              tr(" to do.")
                                        : tr("Add photos, then choose where the results go."));
    }
}

void TBatchForm::ButtonStartClick() {
    // Guards against a call while running or while Start's conditions fail, even though the button
    // is disabled then.
    if (Running() || !buttonStart_->isEnabled()) return;
    const std::filesystem::path outDir = ToPath(editOutFolder_->text().trimmed());
    try {
        // The output folder is made before planning, and a PictureError is shown and stops the
        // start.
        MakeOutputFolder(outDir);
    } catch (const PictureError& e) {
        platform::ShowErrorBox(this, QString::fromStdString(e.what()));
        return;
    }
    // PlanBatch marks each job whose output file exists already; those marks decide whether to
    // ask.
    const std::vector<BatchJob> jobs = PlanBatch(Photos(), outDir, Format());
    const auto existing = std::size_t(
        std::count_if(jobs.begin(), jobs.end(), [](const BatchJob& j) { return j.outputExists; }));
    // Skip stands when no output exists yet; otherwise the user's answer replaces it.
    ExistingOutputs policy = ExistingOutputs::Skip;
    if (existing > 0) {
        // One arg() for all the numbers, so a folder named "%1" stays as it is; the text for one
        // file has no place for the count.
        const QString total = QString::number(jobs.size()), folder = ToQString(outDir);
        const QString text =
            (existing == 1 ? tr("1 of the %1 output files exists already in\r%2.\r").arg(total, folder)
                           : tr("%3 of the %1 output files exist already in\r%2.\r")
                                 .arg(total, folder, QString::number(existing))) +
            tr("Replace them all, skip those photos, or cancel?");
        const int answer = platform::AskQuestion(
            this, kCaption, text, {tr("Replace All"), tr("Skip Existing"), tr("Cancel")}, kCancel);
        if (answer == kCancel) return;
        policy = answer == kReplaceAll ? ExistingOutputs::Replace : ExistingOutputs::Skip;
    }
    // The count reported in the status line, worked out from the job count, the largest picture's
    // size and the available memory.
    const int workers = BatchWorkerCount(0, jobs.size(), LargestPictureBytes(jobs), AvailableMemory());

    // Counts the photos that reach PhotoDone with a result other than Cancelled.
    done_ = 0;
    memoSummary_->clear();
    progressBar_->setRange(0, int(jobs.size()));
    progressBar_->setValue(0);
    progressBar_->setEnabled(true);
    progressBar_->setTextVisible(true);
    labelStatus_->setText(
        tr("Working on %1, %2 at a time...").arg(Plural(jobs.size(), "photo", "photos")).arg(workers));
    // Workers hand their results to the window's thread; only it touches the controls.
    BatchObserver observer{[this](const PhotoResult& r) {
                               // The result is copied into the queued lambda, so it outlives the
                               // worker's call.
                               QMetaObject::invokeMethod(
                                   this, [this, r] { PhotoDone(r); }, Qt::QueuedConnection);
                           },
                           [this] {
                               QMetaObject::invokeMethod(
                                   this, [this] { BatchFinished(); }, Qt::QueuedConnection);
                           }};
    // The box is ticked only for a JPEG output, since UpdateControls disables it for BMP.
    const OutputMetadata metadata =
        checkStripMetadata_->isChecked() ? OutputMetadata::ColourProfileOnly : OutputMetadata::Keep;
    // From here Running() is true, so the UpdateControls below greys the inputs and enables
    // Cancel.
    run_ = std::make_unique<BatchRun>(jobs, steps_, templates_, Format(), policy, workers,
                                      std::move(observer), metadata);
    UpdateControls();
}

// Results that arrive after run_ is gone, or that report a cancelled photo, leave the bar alone.
// Each other result advances it by one, and only failures add a line to the summary.
void TBatchForm::PhotoDone(const PhotoResult& result) {
    if (!run_ || result.status == PhotoResult::Status::Cancelled) return;
    progressBar_->setValue(++done_);
    if (result.status == PhotoResult::Status::Failed)
        memoSummary_->appendPlainText(ToQString(run_->Jobs()[result.job].photo.filename()) +
                                      QStringLiteral(": ") + OneLine(result.message));
}

// Cancel is disabled at once so it cannot be pressed twice. run_ stays until BatchFinished
// arrives, so the inputs stay greyed meanwhile.
void TBatchForm::ButtonCancelClick() {
    if (!run_) return;
    run_->Cancel();
    buttonCancel_->setEnabled(false);
    labelStatus_->setText(tr("Cancelling: the photos under way stop at their next step..."));
}

// When idle, this closes the dialog at once.
void TBatchForm::reject() {
    if (Running()) {
        closeWhenStopped_ = true;
        ButtonCancelClick();
        return;
    }
    QDialog::reject();
}

// The failure lines are built before run_ is reset, because the job list belongs to the run. For 3
// written and 1 skipped, the summary reads "3 photos written to <folder>." with "1 photo skipped:
// the output exists." on the next line.
void TBatchForm::BatchFinished() {
    if (!run_) return;
    const BatchSummary summary = run_->Wait();
    // All jobs share one output folder, so the first job's output folder names it; with no jobs it
    // stays empty.
    const std::filesystem::path outDir =
        run_->Jobs().empty() ? std::filesystem::path() : run_->Jobs().front().output.parent_path();
    std::vector<QString> failed;
    for (const PhotoResult& f : summary.failures)
        failed.push_back(ToQString(run_->Jobs()[f.job].photo.filename()) + QStringLiteral(": ") +
                         OneLine(f.message));
    // Running() is false from here, so the UpdateControls below re-enables the inputs.
    run_.reset();

    QString headline = Plural(summary.written, "photo", "photos") + tr(" written to ") + ToQString(outDir) +
                       QLatin1Char('.');
    if (summary.skipped)
        headline += QLatin1Char('\n') + Plural(summary.skipped, "photo", "photos") +
                    tr(" skipped: the output exists.");
    if (summary.Unfinished())
        headline += tr("\nCancelled: ") + Plural(summary.Unfinished(), "photo", "photos") + tr(" not done.");
    if (!failed.empty())
        headline += QLatin1Char('\n') + Plural(failed.size(), "photo", "photos") + tr(" failed:");
    memoSummary_->setPlainText(headline);
    for (const QString& line : failed) memoSummary_->appendPlainText(QStringLiteral("  ") + line);
    labelStatus_->setText(summary.cancelled ? tr("Cancelled.") : tr("Done."));
    UpdateControls();
    // Calls the base reject directly: the override would only see an idle dialog now, but this
    // keeps a close that waited on the run from going through it again.
    if (closeWhenStopped_) QDialog::reject();
}

}  // namespace pa
