#pragma once
// Steps replayed while the picture is still arriving and already leaving: a reader fills its rows
// on one thread, the steps work on rows as they come wherever a step changes each row from that
// row alone, and a writer takes the rows that are final on another thread. Decoding, effects and
// encoding then overlap on the processor's cores; the bytes are those ApplySteps makes.
#include <functional>
#include <span>

#include "History.h"
#include "Progress.h"
#include "effects/TemplateSource.h"

namespace pa {

// Told, or waits, for the top `rows` rows of the picture.
using RowCount = std::function<void(int rows)>;
// Fills the picture's rows from the top, telling `arrived` as they come. The last row counts as
// arrived only once the reader returns: a reader that throws at its end stops the writer in time.
using RowReader = std::function<void(const RowCount& arrived)>;
// Writes the picture, calling `ready` for the rows it is about to use; `ready` returns once they
// are final, or throws when the replay has failed elsewhere, so the writer gives up its file.
using RowWriter = std::function<void(const RowCount& ready)>;

// Reads, replays `steps` onto `picture` (already its full size) and writes, all at once. Where a
// picture is too small to split, or effects have one thread (a batch of several photos), the three
// run one after another on this thread. The first failure of any of them stops the others and is
// thrown once all have ended. Progress is told as ApplySteps tells it, and between runs of rows.
void StreamSteps(Bitmap24& picture, std::span<const AppliedStep> steps, const TemplateSource& templates,
                 const RowReader& read, const RowWriter& write, const ProgressFn& progress = {});

}  // namespace pa
