/*
 * Replays recorded steps onto a picture. ReplayHistory takes the history's applied steps,
 * ReplaySteps copies the opened picture, and both end in ReplayOnto's loop.
 */
#include "Replay.h"

namespace pa {

Bitmap24 ReplaySteps(const Bitmap24& opened, std::span<const AppliedStep> steps,
                     const TemplateSource& templates, const ProgressFn& progress) {
    return ReplayOnto(CopyBitmap(opened), steps, templates, progress);
}

Bitmap24 ReplayOnto(Bitmap24 result, std::span<const AppliedStep> steps, const TemplateSource& templates,
                    const ProgressFn& progress) {
    const int n = int(steps.size());
    if (progress) progress(0, n);
    for (int i = 0; i < n; ++i) {
        const AppliedStep& s = steps[std::size_t(i)];
        ApplyEffect(result, s.kind, s.values, templates);
        // The final (n, n) is never told here; three steps tell (0, 3), (1, 3) and (2, 3).
        if (progress && i + 1 < n) progress(i + 1, n);
    }
    return result;
}

Bitmap24 ReplayHistory(const TQueueData& history, const Bitmap24& opened, const TemplateSource& templates,
                       const ProgressFn& progress) {
    return ReplaySteps(opened, history.AppliedSteps(), templates, progress);
}

}  // namespace pa
