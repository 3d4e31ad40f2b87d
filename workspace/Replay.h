#pragma once
// Rebuilds the edited picture at full size from the picture as opened and the recorded steps.
#include <span>

#include "History.h"
#include "Progress.h"
#include "effects/TemplateSource.h"

namespace pa {

// A copy of `opened` with the steps applied in order. Progress is told (0, n) first and (i, n)
// after every step but the last. A step that fails throws; the partial picture is dropped.
Bitmap24 ReplaySteps(const Bitmap24& opened, std::span<const AppliedStep> steps,
                     const TemplateSource& templates, const ProgressFn& progress = {});
// The same loop on a picture the caller gives up, for callers that need the original no more
// (a batch saves one full-size copy per photo).
Bitmap24 ReplayOnto(Bitmap24 picture, std::span<const AppliedStep> steps, const TemplateSource& templates,
                    const ProgressFn& progress = {});

// The steps from the first to the current one, replayed onto a copy of `opened`; steps that could
// be redone play no part. The history is never changed.
Bitmap24 ReplayHistory(const TQueueData& history, const Bitmap24& opened, const TemplateSource& templates,
                       const ProgressFn& progress = {});

}  // namespace pa
