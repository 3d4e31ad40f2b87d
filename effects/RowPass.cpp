/*
 * Runs a row pass over every row in parallel bands, skipping empty passes and pictures.
 */
#include "RowPass.h"

#include "Parallel.h"

namespace pa {

void RunRowPass(Bitmap24& picture, const RowPass& pass) {
    if (!pass || picture.Empty()) return;
    ParallelBands(picture.Height(), picture.Width(), [&](int begin, int end) { pass(picture, begin, end); });
}

}  // namespace pa
