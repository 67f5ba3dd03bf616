/*
 * Draws the curves of Easing::easingtable as graphs stacked in one tall picture. Open sizes the
 * image and its base for the whole stack, renders each curve into a bitmap of its own with
 * drawEasingGraph, and copies these top to bottom onto a white sheet that becomes the image's
 * picture. drawEasingGraph uses no dialog state, so it can be called without the window.
 */
#include "app/dialogs/TEasingCatalog.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

MO_DEFINE_CLASS(TEasingCatalog, MoDialog)

namespace {

constexpr int kGraphSize = 256;
// Open reads this many entries of Easing::easingtable, which must hold at least as many.
constexpr int kCurveCount = 25;
constexpr float kLeftMargin = 16;

}  // namespace

std::unique_ptr<TBitmap> drawEasingGraph(Easing::Function function, int width, int height) {
    auto bitmap = std::make_unique<TBitmap>(width, height);
    TCanvas* canvas = MoBitmapCanvas(*bitmap);
    canvas->BeginScene();
    canvas->Clear(0x00000000);
    const float h = static_cast<float>(height);
    TPointF previous;
    for (int i = 0; i < width; ++i) {
        const double v = function(i, width, 0.0, 1.0);
        // A value is scaled to half the height, with y growing downwards: at height 256, 0 lies on
        // the top edge and 1 at 1 * 256 * 0.5 = 128, on the horizontal axis.
        const TPointF point(static_cast<float>(i) + kLeftMargin, static_cast<float>(v) * h * 0.5f);
        if (i > 0) canvas->DrawLine(previous, point, 1.0f);
        previous = point;
    }
    canvas->DrawLine(TPointF(kLeftMargin, 0), TPointF(kLeftMargin, h), 1.0f);
    canvas->DrawLine(TPointF(0, h * 0.5f), TPointF(static_cast<float>(width), h * 0.5f), 1.0f);
    // Set after the curve and axes are drawn, so the red goes to the outline alone.
    canvas->Stroke()->SetColor(0xFFFF0000);
    canvas->DrawRect(TRectF(0, 0, static_cast<float>(width), h), 0, 0, TCanvas::AllCorners, 1.0f);
    canvas->EndScene();
    return bitmap;
}

TEasingCatalog::TEasingCatalog(TComponent* owner) : MoDialog(owner) {
    BindField(u"FramedVertScrollBox1", FramedVertScrollBox1);
    BindField(u"GraphDrawerBase", GraphDrawerBase);
    BindField(u"GraphDrawer", GraphDrawer);
    BindField(u"Layout3", Layout3);
    LoadResource(u"EasingCatalog");
}

TEasingCatalog::~TEasingCatalog() = default;

void TEasingCatalog::Open() {
    const float total = static_cast<float>(kGraphSize * kCurveCount);
    GraphDrawer->SetHeight(total);
    GraphDrawerBase->SetHeight(total);
    TBitmap sheet(kGraphSize, kGraphSize * kCurveCount);
    TCanvas* canvas = MoBitmapCanvas(sheet);
    canvas->BeginScene();
    canvas->Clear(0xFFFFFFFF);
    for (int i = 0; i < kCurveCount; ++i) {
        const std::unique_ptr<TBitmap> graph = drawEasingGraph(Easing::easingtable[i], kGraphSize, kGraphSize);
        // The third graph, i = 2, covers y 512 to 768.
        const float top = static_cast<float>(kGraphSize * i);
        canvas->DrawBitmap(graph.get(), graph->BoundsF(), TRectF(0, top, kGraphSize, top + kGraphSize), 1.0f, true);
    }
    canvas->EndScene();
    GraphDrawer->SetBitmap(&sheet);
}
