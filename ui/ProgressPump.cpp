#include "ProgressPump.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>

namespace pa {

ProgressPump::ProgressPump(QProgressBar* bar) : bar_(bar) {}

ProgressPump::~ProgressPump() {
    bar_->hide();
}

void ProgressPump::operator()(int done, int total) {
    if (done == 0) {
        // A bar of one unit still needs two positions, or it turns into a busy indicator.
        bar_->show();
        bar_->setRange(0, std::max(total - 1, 1));
        bar_->setValue(0);
    } else {
        bar_->setValue(std::min(done, bar_->maximum()));
    }
    QCoreApplication::processEvents();
}

void ProgressPump::Finish() {
    bar_->setValue(bar_->maximum());
    bar_->hide();
    QCoreApplication::processEvents();
}

}  // namespace pa
