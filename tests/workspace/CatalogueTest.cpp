/*
 * Fixes the family table kFamilies: its toolbar order, which rows have menu entries, their names
 * and captions, each kind's renderer, template count and frame-mask flag, and the template folder
 * name. FindFamily must return null for kinds outside the table, and ParameterSlider must give a
 * range only for six Art variants.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "workspace/Catalogue.h"

namespace pa {
namespace {

TEST(Catalogue, ToolbarOrderCoversEveryKindOnce) {
    // The toolbar order, which differs from the kind numbers. The Light variants come right after
    // Sketch.
    const EffectKind kOrder[] = {kPresetKind, kSketchKind,  kLightKind,   kLightBKind, kLightCKind,
                                 kStarKind,   kAmazingKind, kWaterKind,   kDreamKind,  kWhetherKind,
                                 kColorKind,  kArtKind,     kTextureKind, kEdgeKind,   kFrameKind};
    // The sizes must match, or the loop below would skip rows or read past kOrder.
    ASSERT_EQ(std::size(kOrder), kFamilies.size());
    std::set<EffectKind> kinds;
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        SCOPED_TRACE(std::string(kFamilies[i].button));
        EXPECT_EQ(kFamilies[i].kind, kOrder[i]);
        kinds.insert(kFamilies[i].kind);
    }
    EXPECT_EQ(kinds.size(), 15u);
    EXPECT_EQ(*kinds.begin(), 1);
    // Fifteen distinct kinds running from 1 to 15 can only be exactly 1 to 15.
    EXPECT_EQ(*kinds.rbegin(), 15);
}

TEST(Catalogue, ThirteenMenuItemsInTheirOrder) {
    const char* kMenus[] = {"MenuPreset",  "MenuSketch", "MenuLight",   "MenuStart", "MenuAmazing",
                            "MenuWater",   "MenuDream",  "MenuWhether", "MenuColor", "MenuArt",
                            "MenuTexture", "MenuEdge",   "MenuFrame"};
    std::size_t next = 0;
    for (const Family& f : kFamilies) {
        // LightB and LightC have no menu entry, so fifteen rows give thirteen menu items.
        if (f.menu.empty()) continue;
        ASSERT_LT(next, std::size(kMenus));
        EXPECT_EQ(f.menu, kMenus[next++]);
    }
    // Every expected menu must have been matched, not only a prefix of the list.
    EXPECT_EQ(next, std::size(kMenus));
}

TEST(Catalogue, NamedRows) {
    const struct {
        EffectKind kind;
        const char *button, *caption, *menu, *menuCaption;
    } kRows[] = {
        {kLightKind, "ButtonLight", "&LightA", "MenuLight", "&Light"},
        {kStarKind, "ButtonStar", "S&tar", "MenuStart", "S&tar"},
        {kAmazingKind, "ButtonAmazing", "A&mazing", "MenuAmazing", "&Amazing"},
        {kLightBKind, "ButtonLightB", "Light&B", "", ""},
        {kLightCKind, "ButtonLightC", "Light&C", "", ""},
        {kWaterKind, "ButtonWater", "Wate&r", "MenuWater", "Wate&r"},
    };
    for (const auto& r : kRows) {
        SCOPED_TRACE(r.button);
        const Family* f = FindFamily(r.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->button, r.button);
        EXPECT_EQ(f->buttonCaption, r.caption);
        EXPECT_EQ(f->menu, r.menu);
        EXPECT_EQ(f->menuCaption, r.menuCaption);
    }
    // Kinds outside 1 to 15 have no row.
    EXPECT_EQ(FindFamily(kNoKind), nullptr);
    EXPECT_EQ(FindFamily(kBaseKind), nullptr);
    EXPECT_EQ(FindFamily(16), nullptr);
}

TEST(Catalogue, TemplateFoldersAndRenderers) {
    const struct {
        EffectKind kind;
        Renderer renderer;
        int templates;
        bool masks;
    } kRows[] = {
        {kPresetKind, Renderer::Preset, 10, false},  {kColorKind, Renderer::ColorTint, 0, false},
        {kSketchKind, Renderer::Sketch, 0, false},   {kArtKind, Renderer::Art, 0, false},
        {kLightKind, Renderer::Preset, 10, false},   {kStarKind, Renderer::Preset, 10, false},
        {kAmazingKind, Renderer::Preset, 10, false}, {kDreamKind, Renderer::Preset, 10, false},
        {kWhetherKind, Renderer::Preset, 10, false}, {kTextureKind, Renderer::Texture, 10, false},
        {kEdgeKind, Renderer::Edge, 10, false},      {kFrameKind, Renderer::Frame, 10, true},
        {kWaterKind, Renderer::Preset, 10, false},   {kLightBKind, Renderer::Preset, 10, false},
        {kLightCKind, Renderer::Preset, 10, false},
    };
    for (const auto& r : kRows) {
        SCOPED_TRACE(r.kind);
        const Family* f = FindFamily(r.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->renderer, r.renderer);
        EXPECT_EQ(f->templateCount, r.templates);
        EXPECT_EQ(f->frameMasks, r.masks);
        // The template folder is the kind number written in decimal, e.g. "12".
        EXPECT_EQ(TemplateFolder(*f), std::to_string(r.kind));
    }
}

// Each range gives minimum, maximum and start value. The start values are the ones ApplyEffect
// falls back to when no value was stored.
TEST(Catalogue, OnlySixArtVariantsHaveASlider) {
    const struct {
        int variant;
        std::optional<ArtSliderRange> want;
    } kRows[] = {
        {0, std::nullopt},
        {1, std::nullopt},
        {2, ArtSliderRange{2, 50, 2}},
        {3, std::nullopt},
        {4, ArtSliderRange{1, 30, 2}},
        {5, ArtSliderRange{2, 100, 5}},
        {6, ArtSliderRange{1, 100, 20}},
        {7, ArtSliderRange{-255, 255, 50}},
        {8, ArtSliderRange{1, 1555, 1}},
        {9, std::nullopt},
        {10, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& r : kRows) {
        SCOPED_TRACE("Art variant " + std::to_string(r.variant));
        const auto got = ParameterSlider(kArtKind, r.variant);
        ASSERT_EQ(got.has_value(), r.want.has_value());
        if (!got) continue;
        EXPECT_EQ(got->minimum, r.want->minimum);
        EXPECT_EQ(got->maximum, r.want->maximum);
        EXPECT_EQ(got->start, r.want->start);
    }
    for (const Family& f : kFamilies) {
        if (f.kind == kArtKind) continue;
        // No family other than Art has a slider, for any variant from 0 to 9.
        for (int v = 0; v < 10; ++v) EXPECT_FALSE(ParameterSlider(f.kind, v)) << f.button << " " << v;
    }
}

}  // namespace
}  // namespace pa
