#pragma once
// The fifteen effect families. This table is the one list of them: the dispatch, the window's
// buttons and menu, the command-line checks and the template generator all read it.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ApplyEffect.h"
#include "effects/Art.h"

namespace pa {

inline constexpr EffectKind kPresetKind = 1;
inline constexpr EffectKind kColorKind = 2;
inline constexpr EffectKind kSketchKind = 3;
inline constexpr EffectKind kArtKind = 4;
inline constexpr EffectKind kLightKind = 5;
inline constexpr EffectKind kStarKind = 6;
inline constexpr EffectKind kAmazingKind = 7;
inline constexpr EffectKind kDreamKind = 8;
inline constexpr EffectKind kWhetherKind = 9;
inline constexpr EffectKind kTextureKind = 10;
inline constexpr EffectKind kEdgeKind = 11;
inline constexpr EffectKind kFrameKind = 12;
inline constexpr EffectKind kWaterKind = 13;
inline constexpr EffectKind kLightBKind = 14;
inline constexpr EffectKind kLightCKind = 15;

inline constexpr int kVariantCount = 10;  // cells per family, and variants 0..9 of every step

// How a family draws its variants (the effects of the overlay, colour, sketch and art files).
enum class Renderer { Preset, ColorTint, Sketch, Art, Texture, Edge, Frame };

struct Family {
    EffectKind kind;
    std::string_view name;                   // the family's own name, as the template tools print it
    std::string_view button, buttonCaption;  // the toolbar button's control name and caption
    std::string_view menu, menuCaption;      // the Effect menu item; empty for LightB and LightC
    Renderer renderer;
    // Templates in the library folder named by the kind: 1.gph to <count>.gph, and with
    // frameMasks m1.gph to m<count>.gph too. 0 for the families computed from the picture alone.
    int templateCount;
    bool frameMasks;
    // The slider of each variant that shows one (indexed by variant); empty when none has one.
    std::span<const std::optional<ArtSliderRange>> sliders;
};

// In toolbar order, top to bottom; the Effect menu lists the families that have an item in the
// same order.
inline constexpr std::array<Family, 15> kFamilies{{
    {kPresetKind,
     "Preset",
     "ButtonPreset",
     "&Preset",
     "MenuPreset",
     "&Preset",
     Renderer::Preset,
     10,
     false,
     {}},
    {kSketchKind,
     "Sketch",
     "ButtonSketch",
     "&Sketch",
     "MenuSketch",
     "&Sketch",
     Renderer::Sketch,
     0,
     false,
     {}},
    {kLightKind, "LightA", "ButtonLight", "&LightA", "MenuLight", "&Light", Renderer::Preset, 10, false, {}},
    {kLightBKind, "LightB", "ButtonLightB", "Light&B", "", "", Renderer::Preset, 10, false, {}},
    {kLightCKind, "LightC", "ButtonLightC", "Light&C", "", "", Renderer::Preset, 10, false, {}},
    {kStarKind, "Star", "ButtonStar", "S&tar", "MenuStart", "S&tar", Renderer::Preset, 10, false, {}},
    {kAmazingKind,
     "Amazing",
     "ButtonAmazing",
     "A&mazing",
     "MenuAmazing",
     "&Amazing",
     Renderer::Preset,
     10,
     false,
     {}},
    {kWaterKind, "Water", "ButtonWater", "Wate&r", "MenuWater", "Wate&r", Renderer::Preset, 10, false, {}},
    {kDreamKind, "Dream", "ButtonDream", "&Dream", "MenuDream", "&Dream", Renderer::Preset, 10, false, {}},
    {kWhetherKind,
     "Whether",
     "ButtonWhether",
     "&Whether",
     "MenuWhether",
     "&Whether",
     Renderer::Preset,
     10,
     false,
     {}},
    {kColorKind, "Color", "ButtonColor", "&Color", "MenuColor", "&Color", Renderer::ColorTint, 0, false, {}},
    {kArtKind, "Art", "ButtonArt", "&Art", "MenuArt", "&Art", Renderer::Art, 0, false, kArtSliders},
    {kTextureKind,
     "Texture",
     "ButtonTexture",
     "&Texture",
     "MenuTexture",
     "&Texture",
     Renderer::Texture,
     10,
     false,
     {}},
    {kEdgeKind, "Edge", "ButtonEdge", "&Edge", "MenuEdge", "&Edge", Renderer::Edge, 10, false, {}},
    {kFrameKind, "Frame", "ButtonFrame", "&Frame", "MenuFrame", "&Frame", Renderer::Frame, 10, true, {}},
}};

// The family of a kind, or nullptr for the base record, no family and anything outside 1..15.
const Family* FindFamily(EffectKind kind);

// The folder below pic/ that holds a family's templates: its kind in decimal.
std::string TemplateFolder(const Family& family);

// The slider a cell of this family and variant shows: only Art variants 2, 4, 5, 6, 7 and 8 have one.
std::optional<ArtSliderRange> ParameterSlider(EffectKind kind, int variant);

}  // namespace pa
