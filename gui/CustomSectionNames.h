#pragma once

// The names under which documents and the GUI asset group name custom
// sections, and the slot each fills. A component's own element may name the
// first COMPONENT_CUSTOM_SECTIONS of them; the GUI's defaults may name all.

#include <cstddef>

namespace GUI {

struct CustomSectionName {
    const char* name;
    int slot;
};

inline constexpr CustomSectionName CUSTOM_SECTION_NAMES[] = {
    {"CustomSection.Button", 10},
    {"CustomSection.ButtonMouseOver", 11},
    {"CustomSection.ButtonPushed", 12},
    {"CustomSection.ButtonDisabled", 16},
    {"CustomSection.ToggleMinus", 4},
    {"CustomSection.TogglePlus", 5},
    {"CustomSection.ArrowUp", 0},
    {"CustomSection.ArrowUpMouseOver", 17},
    {"CustomSection.ArrowUpPushed", 18},
    {"CustomSection.ArrowUpDisabled", 19},
    {"CustomSection.ArrowDown", 1},
    {"CustomSection.ArrowDownMouseOver", 20},
    {"CustomSection.ArrowDownPushed", 21},
    {"CustomSection.ArrowDownDisabled", 22},
    {"CustomSection.CheckboxChecked", 7},
    {"CustomSection.CheckboxUnchecked", 6},
    {"CustomSection.CheckboxCheck", 8},
    {"CustomSection.RadioChecked", 15},
    {"CustomSection.RadioUnchecked", 14},
    {"CustomSection.ArrowLeft", 2},
    {"CustomSection.ArrowLeftMouseOver", 23},
    {"CustomSection.ArrowLeftPushed", 24},
    {"CustomSection.ArrowLeftDisabled", 25},
    {"CustomSection.ArrowRight", 3},
    {"CustomSection.ArrowRightMouseOver", 26},
    {"CustomSection.ArrowRightPushed", 27},
    {"CustomSection.ArrowRightDisabled", 28},
    {"CustomSection.Slider", 9},
    {"CustomSection.Slider.Top", 29},
    {"CustomSection.Slider.VCenter", 30},
    {"CustomSection.Slider.Bottom", 31},
    {"CustomSection.Slider.Left", 32},
    {"CustomSection.Slider.HCenter", 33},
    {"CustomSection.Slider.Right", 34},
};

inline constexpr std::size_t COMPONENT_CUSTOM_SECTIONS = 19;

} // namespace GUI
