#pragma once
// The applied steps of one picture. Record 0 is the base (the picture as opened, at working size);
// every later record is one applied step with the working-size result it produced. Undo and Redo
// move the current position and show the stored pictures; a replay applies the recorded values to
// the full-size picture.
#include <cstddef>
#include <string>
#include <vector>

#include "ApplyEffect.h"
#include "effects/Bitmap24.h"

namespace pa {

// What replaying a step needs: the family and the values recorded at Apply. The base record's
// values are all 0.
struct AppliedStep {
    EffectKind kind = kBaseKind;
    StepValues values{.variant = 0, .value = 0, .edgeColor = 0};
};

// A step as the history listing and `pellucidart-cli --step` write it: "kind,variant,value,color",
// the value -1 where the slider was hidden.
std::string StepText(const AppliedStep& step);

struct EffectStep {
    AppliedStep step;
    Bitmap24 picture;  // the source picture right after this step
};

class TQueueData {
  public:
    TQueueData();

    // The base record takes an exact copy of the picture and becomes current; steps stay.
    void SetBase(const Bitmap24& picture);
    // Links a new step after the tail with a copy of the picture; it becomes tail and current.
    const EffectStep& AppendStep(const Bitmap24& picture, EffectKind kind, const StepValues& values);
    // Frees every record after `index`, which becomes tail and current. Out-of-range does nothing.
    void TruncateAfter(std::size_t index);
    // Frees every step; the base loses its picture.
    void ClearHistory();
    // ClearHistory, then SetBase.
    void ResetHistory(const Bitmap24& picture);

    // Moves to the previous or next record; false (nothing changes) at either end.
    bool StepBack();
    bool StepForward();

    const EffectStep& Base() const { return records_.front(); }
    const EffectStep& Current() const { return records_[current_]; }
    std::size_t CurrentIndex() const { return current_; }
    std::size_t TailIndex() const { return records_.size() - 1; }
    std::size_t StepCount() const { return records_.size() - 1; }
    const EffectStep& Record(std::size_t index) const { return records_.at(index); }
    bool AtBase() const { return current_ == 0; }
    bool AtTail() const { return current_ == TailIndex(); }

    // The values of the steps from the first up to and including the current one.
    std::vector<AppliedStep> AppliedSteps() const;

    // One line per record from base to tail, "kind,variant,value,color", " <<" on the current one;
    // the value is -1 where the slider was hidden.
    std::vector<std::string> ListingLines() const;

  private:
    std::vector<EffectStep> records_;  // never empty: records_[0] is the base
    std::size_t current_ = 0;
};

}  // namespace pa
