#pragma once
// Inside of TCanvas for the rest of the layer: a QPainter, owned when the
// canvas draws on a bitmap, borrowed when it draws a window being painted.

#include "platform/ui/Graphics.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <memory>
#include <optional>
#include <vector>

struct TCanvas::Impl {
    TBitmap* bitmap = nullptr;       // target of a bitmap canvas
    QImage target;                   // its pixels while a scene draws on them
    QPainter* painter = nullptr;     // active painter, null outside a scene
    std::unique_ptr<QPainter> owned; // painter of a bitmap scene
    int sceneCount = 0;
    int width = 0, height = 0;
    float scale = 1;
    TMatrix matrix;
    QTransform base;  // device transform under the matrix (a window's own)
    // A window's paint: the part of the canvas it redraws, under the matrix.
    std::optional<TRectF> redrawn;
    std::vector<std::unique_ptr<TCanvasSaveState>> states;

    void applyMatrix();
};

// Conversions shared by the layer's painting code.
QColor MoQColor(TAlphaColor color);
QRectF MoQRect(const TRectF& r);
QBrush MoQBrush(const TBrush& brush, const QRectF& area);
QPen MoQPen(const TStrokeBrush& stroke, const QRectF& area);
QFont MoQFont(const TFont& font);
QPainterPath MoQPath(const TPathData& path);
// A canvas drawing through a painter that someone else began and ends,
// redrawing the part `redrawn` of it.
std::unique_ptr<TCanvas> MoCreatePainterCanvas(QPainter* painter, int width, int height, float scale,
                                               const TRectF& redrawn);
