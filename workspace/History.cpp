/*
 * Keeps the history as a vector whose element 0 is the base, with current_ indexing the shown
 * record; each change keeps at least that base and leaves current_ on a valid record.
 */
#include "History.h"

namespace pa {

TQueueData::TQueueData() : records_(1) {}

void TQueueData::SetBase(const Bitmap24& picture) {
    records_.front().picture = picture;
    current_ = 0;
}

const EffectStep& TQueueData::AppendStep(const Bitmap24& picture, EffectKind kind, const StepValues& values) {
    records_.push_back({{kind, values}, picture});
    // The step lands after the tail even when current_ is behind it; records past current_ stay
    // unless TruncateAfter ran first.
    current_ = TailIndex();
    return records_.back();
}

void TQueueData::TruncateAfter(std::size_t index) {
    if (index >= records_.size()) return;
    // With five records and index 2, records 3 and 4 are erased and current_ becomes 2.
    records_.erase(records_.begin() + std::ptrdiff_t(index) + 1, records_.end());
    current_ = index;
}

void TQueueData::ClearHistory() {
    // Record 0 is kept so records_ never empties; its step values stay as they were.
    records_.erase(records_.begin() + 1, records_.end());
    records_.front().picture = Bitmap24();
    current_ = 0;
}

void TQueueData::ResetHistory(const Bitmap24& picture) {
    ClearHistory();
    SetBase(picture);
}

bool TQueueData::StepBack() {
    if (AtBase()) return false;
    --current_;
    return true;
}

bool TQueueData::StepForward() {
    if (AtTail()) return false;
    ++current_;
    return true;
}

std::vector<AppliedStep> TQueueData::AppliedSteps() const {
    std::vector<AppliedStep> steps;
    // Starting at 1 leaves out the base, so at the base the list is empty.
    for (std::size_t i = 1; i <= current_; ++i) steps.push_back(records_[i].step);
    return steps;
}

std::string StepText(const AppliedStep& step) {
    // An unset value is written as -1: kind 3, variant 3, no value and colour 32768 give
    // "3,3,-1,32768".
    return std::to_string(step.kind) + "," + std::to_string(step.values.variant) + "," +
           std::to_string(step.values.value.value_or(-1)) + "," + std::to_string(step.values.edgeColor);
}

std::vector<std::string> TQueueData::ListingLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const AppliedStep& s = records_[i].step;
        std::string line = StepText(s);
        if (i == current_) line += " <<";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace pa
