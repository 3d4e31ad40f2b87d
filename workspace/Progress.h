#pragma once
// How a long loop reports progress: told (0, total) before the first unit of work and (done, total)
// after each. The window moves its progress bar and repaints from here; the engine never sees a widget.
#include <functional>

namespace pa {

using ProgressFn = std::function<void(int done, int total)>;

}  // namespace pa
