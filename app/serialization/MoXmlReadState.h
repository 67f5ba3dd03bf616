#pragma once
// Where a reader walking one element's children by position has got to, kept
// in the element's handle so that it lasts while the reader holds it:
// reading the children in order costs one step per child.

#include <pugixml.hpp>

#include <cstdint>

struct MoXmlReadState {
    pugi::xml_node_struct* cursor = nullptr;
    std::int32_t cursorIndex = -1;
    // -1 until counted.
    std::int32_t childCount = -1;
};
