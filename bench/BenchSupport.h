#pragma once
// Pictures shared by the benchmarks, made once per run.
#include "effects/Bitmap24.h"
#include "effects/TemplateSource.h"

namespace pa::bench {

// 6000 x 4000 with smooth areas and fine detail.
const Bitmap24& CameraPicture();
// 400 x 267, the working size of the panes.
const Bitmap24& PanePicture();
// Any template or mask asked for: a 1200 x 800 picture with varied values.
const TemplateSource& SyntheticTemplates();

}  // namespace pa::bench
