#pragma once
// The fifteen effect families: one table drives the toolbar buttons, the Effect menu and the
// handlers the window runs for them.
#include <array>
#include <optional>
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

struct Family {
    EffectKind kind;
    std::string_view button, buttonCaption;  // the toolbar button's control name and caption
    std::string_view handler;                // the window's handler shared by button and menu item
    std::string_view menu, menuCaption;      // the Effect menu item; empty for LightB and LightC
};

// In toolbar order, top to bottom; the Effect menu lists the families that have an item in the
// same order. Each Alt+letter of the main window has one target: the menu bar's letters come
// first, then the commands' (Open, Save, WallPaper, Apply, Undo, Redo); a family button takes a
// free letter of its name, or none when every one is taken (its menu item still has one).
inline constexpr std::array<Family, 15> kFamilies{{
    {kPresetKind, "ButtonPreset", "&Preset", "suitempButtonPresetClick", "MenuPreset", "&Preset"},
    {kSketchKind, "ButtonSketch", "S&ketch", "suitempButtonSketchClick", "MenuSketch", "&Sketch"},
    {kLightKind, "ButtonLight", "&LightA", "suitempButtonLightClick", "MenuLight", "&Light"},
    {kLightBKind, "ButtonLightB", "Light&B", "ButtonLightBClick", "", ""},
    {kLightCKind, "ButtonLightC", "L&ightC", "ButtonLightCClick", "", ""},
    {kStarKind, "ButtonStar", "S&tar", "suitempButtonStarClick", "MenuStart", "S&tar"},
    {kAmazingKind, "ButtonAmazing", "A&mazing", "suitempButtonAmazingClick", "MenuAmazing", "A&mazing"},
    {kWaterKind, "ButtonWater", "Water", "suitempButtonWaterClick", "MenuWater", "Wate&r"},
    {kDreamKind, "ButtonDream", "&Dream", "suitempButtonDreamClick", "MenuDream", "&Dream"},
    {kWhetherKind, "ButtonWhether", "Whether", "suitempButtonWhetherClick", "MenuWhether", "&Whether"},
    {kColorKind, "ButtonColor", "Color", "suitempButtonColorClick", "MenuColor", "&Color"},
    {kArtKind, "ButtonArt", "Art", "suitempButtonArtClick", "MenuArt", "&Art"},
    {kTextureKind, "ButtonTexture", "Te&xture", "suitempButtonTextureClick", "MenuTexture", "Te&xture"},
    {kEdgeKind, "ButtonEdge", "Ed&ge", "suitempButtonEdgeClick", "MenuEdge", "&Edge"},
    {kFrameKind, "ButtonFrame", "Frame", "suitempButtonFrameClick", "MenuFrame", "&Frame"},
}};

// The family of a kind, or nullptr outside 1..15.
const Family* FindFamily(EffectKind kind);

// The slider a cell of this family and variant shows: only Art variants 2, 4, 5, 6, 7 and 8 have one.
std::optional<ArtSliderRange> ParameterSlider(EffectKind kind, int variant);

}  // namespace pa
