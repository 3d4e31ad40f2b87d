#pragma once
// The full-size result rendered on a worker thread: the steps replayed onto the picture as opened,
// as Save does. A new request or Cancel stops the running render within a few rows; the next one
// starts only once it has ended, so at most one full-size result is ever being built.
#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "effects/TemplateSource.h"
#include "workspace/History.h"

namespace pa {

class FullSizeRender : public QObject {
    Q_OBJECT
  public:
    struct Job {
        std::shared_ptr<const Bitmap24> opened;
        std::vector<AppliedStep> steps;
    };

    // The templates must outlive the render.
    explicit FullSizeRender(const TemplateSource& templates, QObject* parent = nullptr);
    ~FullSizeRender() override;

    // Renders this job, dropping whatever ran before. A job with no steps is the picture as opened
    // and is handed back at once, without a copy.
    void Start(Job job);
    // Stops the render under way; nothing is handed back for it.
    void Cancel();
    // A worker thread is alive (a cancelled one until it reaches its next check).
    bool Running() const { return worker_.joinable(); }

  signals:
    // (0, total) as a render begins, (done, total) after each step.
    void progress(int done, int total);
    void finished(std::shared_ptr<const pa::Bitmap24> picture);
    void failed(const QString& message);
    // A cancelled worker has ended.
    void stopped();

  private:
    void Launch(Job job);
    // On the window's thread once the worker has ended.
    void WorkerEnded(unsigned generation, std::shared_ptr<const Bitmap24> picture, const QString& error);

    const TemplateSource& templates_;
    std::thread worker_;
    std::atomic<unsigned> generation_{0};  // the render whose results count
    std::optional<Job> waiting_;           // to start once the cancelled worker has ended
};

}  // namespace pa
