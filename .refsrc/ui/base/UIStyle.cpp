/*
 * Reads the interface's look from JSON over the built-in defaults and gives out the shared style.
 * FromJson goes through the optional groups and passes their entries to ReadColor and ReadSize,
 * which leave a field as it was when its key is absent and throw std::invalid_argument with the
 * field's name when its value is bad. Fields are written as they are read, so those before a bad
 * entry have already changed when the exception leaves.
 */
#include "ui/base/UIStyle.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"

namespace Orrindale::Kestova {

namespace {

// "#RRGGBB" or "#RRGGBBAA".
engine::Color ParseColor(const nlohmann::json& value, const std::string& field) {
    if (!value.is_string())
        throw std::invalid_argument(field + " must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    const std::string text = value.get<std::string>();
    // The length is tested first, so text[0] is read only from a string of 7 or 9 characters.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::invalid_argument(field + " must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text +
                                    "\"");
    // Alpha starts at 1, so a colour of six digits is opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Pair i sits at characters 1 + 2i and 2 + 2i, giving three rounds for "#RRGGBB" and four with
    // alpha. In "#FF8000", i = 1 reads '8' and '0': 8 * 16 + 0 = 128, and 128 / 255 is about 0.502
    // for green.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int byte = 0;
        for (std::size_t k = 1 + 2 * i; k < 3 + 2 * i; ++k) {
            const char c = text[k];
            // Stays -1 for a character that is no hex digit, which the check below turns into an
            // exception.
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0)
                throw std::invalid_argument(field + " must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" +
                                            text + "\"");
            byte = byte * 16 + digit;
        }
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

void ReadColor(const nlohmann::json& group, const char* name, engine::Color& out) {
    if (const auto found = group.find(name); found != group.end())
        out = ParseColor(*found, std::string("Palette.") + name);
}

void ReadSize(const nlohmann::json& group, const char* groupName, const char* name, float& out, float lo,
              float hi) {
    const auto found = group.find(name);
    // A missing key is no error: the field keeps the value it had, so a style asset may list only
    // what it changes.
    if (found == group.end()) return;
    const std::string field = std::string(groupName) + "." + name;
    if (!found->is_number()) throw std::invalid_argument(field + " must be a number");
    const double value = found->get<double>();
    // Both limits are allowed. The test is written as a negation so that a NaN, which fails every
    // comparison, is refused too.
    if (!(value >= lo && value <= hi))
        throw std::invalid_argument(field + " must lie in " + std::to_string(lo) + " .. " +
                                    std::to_string(hi));
    out = static_cast<float>(value);
}

}  // namespace

const UIStyle& UIStyle::Current() {
    // The asset is asked for on each call, while the defaults are built once, on the first call
    // that finds no asset.
    if (const UIStyle* loaded = engine::Resources::Load<UIStyle>(kPath)) return *loaded;
    static const UIStyle defaults;
    return defaults;
}

void UIStyle::FromJson(const nlohmann::json& json) {
    ScriptableObject::FromJson(json);
    if (const auto found = json.find("ReferenceResolution"); found != json.end()) {
        // The array and size tests must come before the elements are indexed.
        if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() || !(*found)[1].is_number())
            throw std::invalid_argument("ReferenceResolution must be [width, height]");
        const double w = (*found)[0].get<double>();
        const double h = (*found)[1].get<double>();
        // Both limits are inclusive: 1280 x 720 passes, while 300 x 720 throws because of its
        // width.
        if (!(w >= 320.0 && w <= 7680.0 && h >= 320.0 && h <= 7680.0))
            throw std::invalid_argument("ReferenceResolution must lie in 320 .. 7680 each way");
        ReferenceResolution = {static_cast<float>(w), static_cast<float>(h)};
    }
    if (const auto palette = json.find("Palette"); palette != json.end()) {
        ReadColor(*palette, "Panel", Panel);
        ReadColor(*palette, "PanelEdge", PanelEdge);
        ReadColor(*palette, "Scrim", Scrim);
        ReadColor(*palette, "Accent", Accent);
        ReadColor(*palette, "AccentText", AccentText);
        ReadColor(*palette, "Button", Button);
        ReadColor(*palette, "Text", Text);
        ReadColor(*palette, "TextDim", TextDim);
        ReadColor(*palette, "Outline", Outline);
        ReadColor(*palette, "Good", Good);
        ReadColor(*palette, "Warning", Warning);
        ReadColor(*palette, "Danger", Danger);
        if (const auto score = palette->find("Score"); score != palette->end()) {
            // The list cannot be given in part: three colours throw instead of leaving the fourth
            // at its default.
            if (!score->is_array() || score->size() != Score.size())
                throw std::invalid_argument("Palette.Score must list 4 colours, lowest multiplier first");
            for (std::size_t i = 0; i < Score.size(); ++i)
                Score[i] = ParseColor((*score)[i], "Palette.Score[" + std::to_string(i) + "]");
        }
    }
    if (const auto radii = json.find("Radii"); radii != json.end()) {
        // The same key means different things by group: "Panel" here sets PanelRadius, in the
        // palette the panel colour.
        ReadSize(*radii, "Radii", "Panel", PanelRadius, 0.0f, 200.0f);
        ReadSize(*radii, "Radii", "Button", ButtonRadius, 0.0f, 200.0f);
        ReadSize(*radii, "Radii", "Small", SmallRadius, 0.0f, 200.0f);
    }
    if (const auto fonts = json.find("FontSizes"); fonts != json.end()) {
        ReadSize(*fonts, "FontSizes", "Caption", CaptionSize, 8.0f, 200.0f);
        ReadSize(*fonts, "FontSizes", "Body", BodySize, 8.0f, 200.0f);
        ReadSize(*fonts, "FontSizes", "Title", TitleSize, 8.0f, 200.0f);
        ReadSize(*fonts, "FontSizes", "Number", NumberSize, 8.0f, 200.0f);
        ReadSize(*fonts, "FontSizes", "BigNumber", BigNumberSize, 8.0f, 200.0f);
        // The outline's width is read from the font group but has its own range: 0 is allowed,
        // where the text sizes start at 8.
        ReadSize(*fonts, "FontSizes", "Outline", OutlineWidth, 0.0f, 10.0f);
    }
    if (const auto spacing = json.find("Spacing"); spacing != json.end()) {
        ReadSize(*spacing, "Spacing", "Margin", Margin, 0.0f, 400.0f);
        ReadSize(*spacing, "Spacing", "Gap", Gap, 0.0f, 400.0f);
        // A touch target or button height under 40 is refused, not raised: 30 throws.
        ReadSize(*spacing, "Spacing", "TouchTarget", TouchTarget, 40.0f, 400.0f);
        ReadSize(*spacing, "Spacing", "ButtonHeight", ButtonHeight, 40.0f, 400.0f);
    }
}

}  // namespace Orrindale::Kestova
