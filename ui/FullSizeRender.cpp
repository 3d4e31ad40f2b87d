/*
 * Runs ReplaySteps for a job on one thread at a time and cancels by generation: Start, Cancel and
 * the destructor bump generation_, which the worker's CancelScope compares with the value it
 * captured. A job that arrives while a worker lives waits in waiting_. The worker posts
 * WorkerEnded to this object's thread, which joins it and emits finished or failed if its
 * generation still counts, or else stopped and launches the waiting job.
 */
#include "FullSizeRender.h"

#include <QMetaObject>
#include <exception>

#include "effects/Cancel.h"
#include "files/PictureError.h"
#include "workspace/Replay.h"

namespace pa {

FullSizeRender::FullSizeRender(const TemplateSource& templates, QObject* parent)
    : QObject(parent), templates_(templates) {}

FullSizeRender::~FullSizeRender() {
    // The worker reads templates_ and generation_ through this, so it must end before the members
    // go.
    ++generation_;
    if (worker_.joinable()) worker_.join();
}

void FullSizeRender::Start(Job job) {
    ++generation_;  // the worker under way stops at its next check
    // Only the latest request waits: an earlier waiting job is dropped.
    waiting_.reset();
    if (job.steps.empty()) {
        emit finished(std::move(job.opened));
        return;
    }
    if (worker_.joinable()) {
        waiting_ = std::move(job);
        return;
    }
    Launch(std::move(job));
}

void FullSizeRender::Cancel() {
    ++generation_;
    waiting_.reset();
}

void FullSizeRender::Launch(Job job) {
    // The worker's results count only while generation_ still equals this value.
    const unsigned generation = generation_;
    worker_ = std::thread([this, generation, job = std::move(job)] {
        std::shared_ptr<const Bitmap24> picture;
        QString error;
        // Asked between steps and every so many rows within a step.
        const CancelScope scope([this, generation] { return generation_ != generation; });
        const auto report = [&](int done, int total) {
            CancellationPoint();
            QMetaObject::invokeMethod(
                this,
                [this, generation, done, total] {
                    // Progress from a render that has since been cancelled is dropped here.
                    if (generation_ == generation) emit progress(done, total);
                },
                Qt::QueuedConnection);
        };
        // A cancelled render leaves both the picture and the error empty.
        try {
            picture =
                std::make_shared<const Bitmap24>(ReplaySteps(*job.opened, job.steps, templates_, report));
        } catch (const RenderCancelled&) {
        } catch (const std::exception& e) {
            error = QString::fromStdString(ErrorText(e));
        } catch (...) {
            error = QStringLiteral("Unexpected error");
        }
        QMetaObject::invokeMethod(
            this, [this, generation, picture, error] { WorkerEnded(generation, picture, error); },
            Qt::QueuedConnection);
    });
}

void FullSizeRender::WorkerEnded(unsigned generation, std::shared_ptr<const Bitmap24> picture,
                                 const QString& error) {
    // Assigning a new thread to a joinable std::thread would terminate the program, so the worker
    // is joined before any Launch.
    if (worker_.joinable()) worker_.join();
    if (generation_ == generation) {
        if (!error.isEmpty())
            emit failed(error);
        else if (picture)
            emit finished(std::move(picture));
        return;
    }
    picture.reset();  // gone before the next render takes its memory
    emit stopped();
    // The thread slot is free again, so the job put off by Start runs now.
    if (waiting_) {
        Job job = std::move(*waiting_);
        waiting_.reset();
        Launch(std::move(job));
    }
}

}  // namespace pa
