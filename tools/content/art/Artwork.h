// What the drawings produce: named sections (each a picture destined for one
// sheet), the animations that run through them, and the value lists the game
// reads for each unit type. Names are the ones the game asks for.
#pragma once

#include "Image.h"

#include <string>
#include <utility>
#include <vector>

namespace Art {

struct Section {
    std::string name;
    std::string sheet; // base name of the sheet file the section is packed into
    Image image;
};

struct Frame {
    std::string section;
    int milliseconds = 0;
};

struct Animation {
    std::string name;
    std::vector<Frame> frames;
};

struct ValueList {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

struct Artwork {
    std::vector<Section> sections;
    std::vector<Animation> animations;
    std::vector<ValueList> valueLists;

    void Append(Artwork&& other) {
        for (Section& s : other.sections) {
            sections.push_back(std::move(s));
        }
        for (Animation& a : other.animations) {
            animations.push_back(std::move(a));
        }
        for (ValueList& v : other.valueLists) {
            valueLists.push_back(std::move(v));
        }
    }
};

} // namespace Art
