#pragma once
// The attribute panel over the hero project under the GUI shell (see
// HeroShellScene), shown.

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoKeyValue.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "tests/app/shell/HeroShellScene.h"

#include <memory>

class AttributeRow;
class MoAnime;
class MoCell;
class MoCellMap;
class MoCellRef;
class MoNumberBox;
class MoPart;
class TControl;

class AttributeScene : public HeroShellScene {
protected:
    void SetUp() override;
    void TearDown() override;

    // A cell map of the image size registered in the project, and a cell in it.
    MoCellMap* addCellMap(const char16_t* path, int width, int height);
    MoCell* addCell(MoCellMap* map, const char16_t* name);
    bool hasKey(MoPart* part, MoAttributeKind kind, int frame, MoAnime* anime = nullptr) const;
    float floatAt(MoPart* part, MoAttributeKind kind, int frame) const;
    int intAt(MoPart* part, MoAttributeKind kind, int frame) const;

    // Makes the part and frame current and shows them in the panel; the
    // part's row is selected when no row is.
    void show(MoPart* part, int frame = 0);
    AttributeRow* row(MoAttributeKind kind) const;
    MoNumberBox* valueBox(MoAttributeKind kind) const;
    // Scrolls the panel so that the control is well inside it.
    void reveal(TControl* control);
    // Clicks into the row's value box, replaces its text by typing and
    // leaves it with Tab, as a user does.
    void typeValue(MoAttributeKind kind, const UnicodeString& text);

public:
    MoAnime* setup = nullptr;
    std::unique_ptr<TAttributeFloating> panel;
};
