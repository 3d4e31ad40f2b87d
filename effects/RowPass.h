#pragma once
// Effects that rewrite each row from that row alone, once their tables, templates or counts are
// made. Such an effect runs over bands of rows on every core, or on rows as a decoder gives them
// and an encoder takes them: a row comes out the same whichever rows a call is given, in any order.
#include <functional>

#include "Bitmap24.h"

namespace pa {

// Rewrites rows [begin, end) of the picture it was made for. Empty when there is nothing to do.
using RowPass = std::function<void(Bitmap24& picture, int begin, int end)>;

// Runs the pass over every row, in bands on the threads effects may use.
void RunRowPass(Bitmap24& picture, const RowPass& pass);

// How an effect that sweeps the picture top-down in place meets work before and after it on the
// same rows: it waits for the rows it is about to read, and lets go of rows it will not touch again.
struct RowGate {
    std::function<void(int rows)> waitFor;  // returns once the top `rows` rows may be read
    std::function<void(int rows)> letGo;    // the top `rows` rows are final
};

}  // namespace pa
