// The sweeps that run behind and ahead of other work on the rows: they read only rows they have
// waited for, and every row they let go of already holds its final bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "effects/Art.h"
#include "effects/Parallel.h"
#include "effects/Sketch.h"
#include "effects/Tone.h"

namespace pa {
namespace {

using test::MakeNoise;
using test::SamePixels;

// Each sweep runs whole on a copy of a noise picture to get the expected result. It then runs
// gated on a picture whose rows are copied in from the source only when waitFor asks for them.
TEST(GatedSweep, ReadsOnlyRowsWaitedForAndLetsGoOfFinalRowsOnly) {
    using Whole = std::function<void(Bitmap24&)>;
    using Gated = std::function<void(Bitmap24&, const RowGate&)>;
    const struct {
        std::string name;
        Whole whole;
        Gated gated;
    } sweeps[] = {
        {"relief lower left", [](Bitmap24& p) { ReliefLowerLeft(p); }, GatedReliefLowerLeft},
        {"relief upper left", [](Bitmap24& p) { ReliefUpperLeft(p); }, GatedReliefUpperLeft},
        {"blur, 1 pass", [](Bitmap24& p) { BlurPasses(p, 1); }, [](Bitmap24& p, const RowGate& g) { BlurPasses(p, 1, g); }},
        {"blur, 2 passes", [](Bitmap24& p) { BlurPasses(p, 2); }, [](Bitmap24& p, const RowGate& g) { BlurPasses(p, 2, g); }},
        {"blur, 5 passes", [](Bitmap24& p) { BlurPasses(p, 5); }, [](Bitmap24& p, const RowGate& g) { BlurPasses(p, 5, g); }},
        {"grey drawing", [](Bitmap24& p) { SketchPic(p, 1); }, [](Bitmap24& p, const RowGate& g) { GatedSketch(p, 1, g); }},
        {"colour drawing", [](Bitmap24& p) { SketchPic(p, 9); }, [](Bitmap24& p, const RowGate& g) { GatedSketch(p, 9, g); }},
        {"no drawing", [](Bitmap24& p) { SketchPic(p, 10); }, [](Bitmap24& p, const RowGate& g) { GatedSketch(p, 10, g); }},
    };
    // The sizes cover a single pixel, small pictures and a tall thin one. Each runs with one, two
    // and three effect threads.
    for (const auto& sweep : sweeps)
        for (const auto& [width, height] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{40, 90}, std::pair{3, 200}})
            for (int threads : {1, 2, 3}) {
                SCOPED_TRACE(sweep.name + ", " + std::to_string(width) + " x " + std::to_string(height) + ", " +
                             std::to_string(threads) + " threads");
                // Sets the effect thread count for the rest of this iteration.
                const EffectThreadsScope scope(threads, 1);
                const Bitmap24 source = MakeNoise(width, height, std::uint32_t(width * 31 + height));
                Bitmap24 expected = source;
                sweep.whole(expected);
                // Rows come only when waited for; until then they hold bytes no effect would make.
                Bitmap24 picture = Bitmap24::Uninitialized(width, height);
                std::memset(picture.RowPtr(0), 0xA5, picture.SizeBytes());
                int given = 0, letGo = 0;
                const RowGate gate{
                    .waitFor =
                        [&](int rows) {
                            // Copies the source rows up to the requested count, capped at the
                            // height. A row is never copied twice, and a request for fewer rows
                            // than already given copies nothing.
                            for (; given < std::min(rows, height); ++given)
                                std::memcpy(picture.RowPtr(given), source.RowPtr(given), source.RowBytes());
                        },
                    .letGo =
                        [&](int rows) {
                            // The released count must never go back or pass the height. Each newly
                            // released row must already match the whole-picture result.
                            ASSERT_GE(rows, letGo);
                            ASSERT_LE(rows, height);
                            for (int y = letGo; y < rows; ++y)
                                ASSERT_EQ(0, std::memcmp(picture.RowPtr(y), expected.RowPtr(y), picture.RowBytes()))
                                    << "row " << y << " let go of before it was final";
                            letGo = rows;
                        }};
                sweep.gated(picture, gate);
                // By the end the sweep must have released every row.
                EXPECT_EQ(letGo, height);
                EXPECT_TRUE(SamePixels(picture, expected));
            }
}

}  // namespace
}  // namespace pa
