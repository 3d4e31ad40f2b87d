// The steps of the edit given to many photos: File > "Apply to Many Photos..." opens the batch
// dialog, Edit > "Copy Steps as Command" puts the same work as a command line on the clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>

#include "BatchForm.h"
#include "MainForm.h"
#include "QtText.h"
#include "platform/AppPath.h"
#include "workspace/Batch.h"

namespace pa {

namespace {

QMenu* MenuNamed(QMenuBar* bar, const char* name) {
    return bar->findChild<QMenu*>(QString::fromLatin1(name));
}

}  // namespace

void TMainForm::CreateBatchCommands() {
    actBatch_ = AddCommand(nullptr, "MenuBatch", tr("Apply to &Many Photos..."), &TMainForm::MenuBatchClick);
    actCopySteps_ =
        AddCommand(nullptr, "MenuCopySteps", tr("&Copy Steps as Command"), &TMainForm::MenuCopyStepsClick);
    // File: right after Save, the other command that writes the edit.
    if (QMenu* file = MenuNamed(menuBar(), "MenuFile")) {
        const QList<QAction*> items = file->actions();
        const qsizetype save = items.indexOf(actSave_);
        file->insertAction(save >= 0 && save + 1 < items.size() ? items[save + 1] : nullptr, actBatch_);
    }
    if (QMenu* edit = MenuNamed(menuBar(), "MenuEdit")) {
        edit->addSeparator();
        edit->addAction(actCopySteps_);
    }
}

void TMainForm::MenuBatchClick() {
    if (workspace_.Busy() || workspace_.History().AtBase()) return;
    // The dialog takes the steps as they are now; the window's history may change no more while it is open.
    TBatchForm form(workspace_.History().AppliedSteps(), templates_, {}, this);
    form.exec();
}

void TMainForm::MenuCopyStepsClick() {
    if (workspace_.History().AtBase()) return;
    // Runs where it is pasted: the tool by a name the shell finds, the library the edit used, and
    // the photo open now.
    const std::filesystem::path folder = platform::ProgramFolder();
    BatchCommandPlaces places{CommandName(folder / "pellucidart-cli", std::getenv("PATH")), {}, {}};
    std::error_code error;
    if (!std::filesystem::equivalent(appPath_, folder, error))
        places.appDir = std::filesystem::absolute(appPath_);
    if (!workspace_.OpenedPicture().Empty() && !openFile_.empty()) places.photo = openFile_;
    QApplication::clipboard()->setText(
        QString::fromStdString(BatchCommandLine(workspace_.History().AppliedSteps(), places)));
}

}  // namespace pa
