#pragma once
// The template overlays. Each reads its template(s) afresh, resizes them to the target by the
// nearest-pixel rule and combines them with the target in place. A template that fails to load
// throws before any target pixel changes.
#include "Bitmap24.h"
#include "Pixels.h"
#include "RowPass.h"
#include "TemplateSource.h"

namespace pa {

// p^2/255 + s*q per channel: darkens the picture and adds the template on top.
void PresetPic(Bitmap24& target, int kind, double strength, int variant, const TemplateSource& templates);
// Multiplies the picture by the template (q/255 * p).
void Texture(Bitmap24& target, int kind, int variant, const TemplateSource& templates);
// Paints the edge colour where the mask's red channel is dark (0 = colour, 255 = picture).
void Edge(Bitmap24& target, int kind, int variant, ColorValue edgeColor, const TemplateSource& templates);
// Lays the frame picture over the target where the mask "m<n>" is bright (255 = frame, 0 = picture).
void Frame(Bitmap24& target, int kind, int variant, const TemplateSource& templates);

// The same four made ready for a picture of width x height (templates read and resized, tables
// made) as row passes; the template is read here, so a missing one throws before any row changes.
RowPass PresetPass(int width, int height, int kind, double strength, int variant, const TemplateSource& templates);
RowPass TexturePass(int width, int height, int kind, int variant, const TemplateSource& templates);
RowPass EdgePass(int width, int height, int kind, int variant, ColorValue edgeColor, const TemplateSource& templates);
RowPass FramePass(int width, int height, int kind, int variant, const TemplateSource& templates);

}  // namespace pa
