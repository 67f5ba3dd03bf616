#pragma once
// A developer's aid of the particle editor: the graph of every easing curve
// the effects offer, one below the other in the table's order.

#include "app/effects/MoEasing.h"
#include "app/shell/MoDialog.h"

#include <memory>

class TBitmap;
class TImage;
class TLayout;
class TPanel;
class TVertScrollBox;

// The graph of one curve, w × h on a transparent ground: the curve from
// time 0 (value 1, on the middle line at x 16) as time runs out, the axes,
// and a red outline. The caller owns the bitmap.
std::unique_ptr<TBitmap> drawEasingGraph(Easing::Function function, int width, int height);

class TEasingCatalog : public MoDialog {
    MO_DECLARE_CLASS(TEasingCatalog)
public:
    explicit TEasingCatalog(TComponent* owner);
    ~TEasingCatalog() override;

    // Draws the 25 graphs, 256 × 256 each, into one 256 × 6400 picture.
    void Open();

    // Form resource fields.
    TVertScrollBox* FramedVertScrollBox1 = nullptr;
    TPanel* GraphDrawerBase = nullptr;
    TImage* GraphDrawer = nullptr;
    TLayout* Layout3 = nullptr;
};
