#pragma once
// The print layout: where the picture goes on the page and how large it prints. FitPage decides
// the size over Scale, Height and Width; Center decides the position over Top and Left.
#include "PrintUnits.h"

namespace pa {

struct PrintSettings {
    double Top = 20.0;  // from the top edge of the printable area, in TopUnit
    double Left = 20.0;
    PrintUnit TopUnit = kUnitInch;
    PrintUnit LeftUnit = kUnitInch;
    bool Center = true;
    double Scale = 100.0;  // percent of the natural size, when FitPage is off
    bool FitPage = true;
    double Height = 0.0;  // kept by the preview dialog; never stored in the settings file
    double Width = 0.0;
    PrintUnit HeightUnit = kUnitInch;
    PrintUnit WidthUnit = kUnitInch;
    bool BorderBox = true;  // carried and stored only

    bool operator==(const PrintSettings&) const = default;
};

}  // namespace pa
