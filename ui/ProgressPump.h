#pragma once
// The progress protocol on a bar, for the long loops: the bar shows at 0 of total - 1 when the
// loop begins, moves one on after each unit, and the window processes its pending messages each
// time so it repaints and stays responsive. The bar hides when the pump goes, errors included.
class QProgressBar;

namespace pa {

class ProgressPump {
  public:
    explicit ProgressPump(QProgressBar* bar);
    ~ProgressPump();
    ProgressPump(const ProgressPump&) = delete;
    ProgressPump& operator=(const ProgressPump&) = delete;

    // Called as a ProgressFn: (0, total) begins, (done, total) steps.
    void operator()(int done, int total);
    // The end of a replay: the bar goes to its maximum, hides, and the window catches up once more.
    void Finish();

  private:
    QProgressBar* bar_;
};

}  // namespace pa
