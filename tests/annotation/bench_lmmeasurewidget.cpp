// Paints a 1920 x 1080 picture's 500 mixed annotation shapes through the canvas at
// 1280 x 720 and reports it beside replaying the same drawing recorded in advance (the
// floor for this drawing), and the cost of one mouse move over those shapes. Reported,
// not judged.

#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmpen.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmstamp.h"
#include "annotation/shapeproperty.h"
#include "core/lmfont.h"
#include "tests/benchcores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPictureW = 1920;
constexpr int kPictureH = 1080;
constexpr int kShownW = 1280;
constexpr int kShownH = 720;
constexpr int kShapes = 500;
constexpr int kRounds = 40;

double medianUs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return ns.empty() ? 0.0 : ns[ns.size() / 2] / 1000.0;
}

// All kinds the factory makes but the frame band, spread over the picture; every third
// dashed or dotted, every seventh with its measurement label.
QList<LmShape*> makeShapes()
{
    static const eShapeType kinds[] = {eShapeLine,     eShapeArrow,     eShapeCircle,
                                       eShapeSquare,   eShapeRect,      eShapeTriangle,
                                       eShapePentagon, eShapeStar,      eShapeEllipse,
                                       eShapeRoundRect, eShapeText,     eShapePen,
                                       eShapeStamp};
    QRandomGenerator random(20261216);
    QList<LmShape*> shapes;
    for (int i = 0; i < kShapes; ++i) {
        const eShapeType kind = kinds[i % (sizeof kinds / sizeof kinds[0])];
        ShapeProperty prop;
        prop.color = QColor::fromHsv(random.bounded(360), 200, 220);
        prop.lineStyle = i % 3 == 0 ? (i % 2 ? eLineDashed : eLineDotted) : eLineSolid;
        prop.lineWidth = 1 + random.bounded(6);
        prop.fontSize = 12 + random.bounded(20);
        prop.path = QStringLiteral(":/images/main/measure/stamp/08_heart.svg");
        LmShape* s = LmShapeFactory::createShape(kind, &prop);
        const QPointF d(random.bounded(kPictureW) - kPictureW / 2.0,
                        random.bounded(kPictureH) - kPictureH / 2.0);
        if (kind == eShapePen) {
            for (int k = 0; k < 40; ++k)
                static_cast<LmPen*>(s)->appendPt(
                    {kPictureW / 2.0 + 3 * k, kPictureH / 2.0 + 20 * std::sin(k / 4.0)});
        }
        if (kind == eShapeText)
            s->text = QStringLiteral("Onion cells %1").arg(i);
        s->move(d);
        s->showLabel = i % 7 == 0;
        shapes.append(s);
    }
    return shapes;
}

struct PaintCounter : QObject
{
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;
    QApplication app(argc, argv);
    LmFont::instance().initFonts();
    const double scale = double(kShownW) / kPictureW;
    LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    buffer.imgW = kPictureW;
    buffer.imgH = kPictureH;
    buffer.setScreen2img(scale);

    LmMeasureWidget canvas;
    canvas.resize(kShownW, kShownH);
    canvas.setPictureGeometry(scale, QRectF(0, 0, kShownW, kShownH));
    canvas.addExifShapes(makeShapes());

    QImage target(kShownW, kShownH, QImage::Format_ARGB32_Premultiplied);
    auto paintCanvas = [&] {
        target.fill(Qt::transparent);
        canvas.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    };

    // The floor: the very drawing the shapes make, recorded once and replayed.
    QPicture recorded;
    {
        QPainter p(&recorded);
        // Recorded with the canvas's own smoothing: a picture keeps the hints it was
        // recorded with, and replays unsmoothed (much cheaper, other pixels) without it.
        p.setRenderHint(QPainter::Antialiasing, true);
        for (LmShape* s : qAsConst(canvas.shapes()))
            s->paintShape(p);
    }
    auto paintFloor = [&] {
        target.fill(Qt::transparent);
        QPainter p(&target);
        p.setClipRect(canvas.displayRect());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(scale, scale);
        p.drawPicture(0, 0, recorded);
    };

    paintCanvas(); // warm caches (glyphs, sticker picture)
    paintFloor();
    std::vector<qint64> canvasNs, floorNs;
    QElapsedTimer t;
    for (int i = 0; i < kRounds; ++i) {
        t.start();
        paintCanvas();
        canvasNs.push_back(t.nsecsElapsed());
        t.start();
        paintFloor();
        floorNs.push_back(t.nsecsElapsed());
    }
    const double canvasUs = medianUs(canvasNs);
    const double floorUs = medianUs(floorNs);
    std::printf("paint of %d shapes, %dx%d picture at %dx%d: canvas %.0f us, "
                "replay of the same drawing recorded in advance %.0f us, ratio %.2f\n",
                kShapes, kPictureW, kPictureH, kShownW, kShownH, canvasUs, floorUs,
                floorUs > 0 ? canvasUs / floorUs : 0.0);

    // One mouse move while dragging the bottom shape: the hit test at the press runs
    // through all 500, each move moves it and asks for the repaint that follows.
    LmShape* bottom = canvas.shapes().at(1); // near the bottom, without a label
    const QPointF grip = bottom->pts.first() * scale;
    auto send = [&](QEvent::Type type, const QPointF& p, Qt::MouseButtons held) {
        QMouseEvent e(type, p, canvas.mapToGlobal(p.toPoint()), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&canvas, &e);
    };
    // A press on a spot no shape covers tests every one of them, topmost first.
    QPointF empty(-1, -1);
    for (int y = 40; y < kPictureH - 40 && empty.x() < 0; y += 7) {
        for (int x = 40; x < kPictureW - 40; x += 7) {
            bool covered = false;
            for (LmShape* s : qAsConst(canvas.shapes()))
                covered = covered || s->isMoved(QPointF(x, y));
            if (!covered) {
                empty = QPointF(x, y);
                break;
            }
        }
    }
    std::vector<qint64> hitNs, moveNs, rectNs;
    for (int i = 0; i < kRounds && empty.x() >= 0; ++i) {
        canvas.setCurShape(nullptr);
        t.start();
        send(QEvent::MouseButtonPress, empty * scale, Qt::LeftButton);
        hitNs.push_back(t.nsecsElapsed());
        send(QEvent::MouseButtonRelease, empty * scale, Qt::NoButton);

        // The same scan testing bounding boxes only.
        t.start();
        int hits = 0;
        for (int k = canvas.shapes().size() - 1; k >= 0; --k)
            hits += canvas.shapes().at(k)->boundingRect().contains(empty);
        rectNs.push_back(t.nsecsElapsed() + (hits < 0));
    }
    // Shown, so the repaint goes through the window's own backing store.
    canvas.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    PaintCounter painted;
    canvas.installEventFilter(&painted);
    canvas.setCurShape(bottom);
    QApplication::processEvents();
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    for (int i = 0; i < kRounds; ++i) {
        const QPointF to = grip + QPointF(i % 2 ? 3 : -3, 2);
        const int paintsBefore = painted.count;
        t.start();
        send(QEvent::MouseMove, to, Qt::LeftButton);
        QApplication::processEvents(); // the repaint the move asked for
        moveNs.push_back(t.nsecsElapsed());
        if (painted.count == paintsBefore)
            std::printf("a mouse move was not repainted\n");
    }
    send(QEvent::MouseButtonRelease, grip, Qt::NoButton);

    // One mouse move while drawing a free-hand stroke over the 500 shapes.
    std::vector<qint64> penNs;
    canvas.setPening(true);
    const QPointF start(200, 200);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    QApplication::processEvents();
    for (int i = 1; i <= kRounds; ++i) {
        t.start();
        send(QEvent::MouseMove, start + QPointF(6 * i, 3 * i), Qt::LeftButton);
        QApplication::processEvents();
        penNs.push_back(t.nsecsElapsed());
    }
    send(QEvent::MouseButtonRelease, start + QPointF(6 * kRounds, 3 * kRounds), Qt::NoButton);
    canvas.setPening(false);
    const double penUs = medianUs(penNs);
    const double hitUs = medianUs(hitNs);
    const double rectUs = medianUs(rectNs);
    const double moveUs = medianUs(moveNs);
    std::printf("press on an empty spot, hit test through %d shapes: %.1f us, "
                "their bounding boxes alone %.1f us, ratio %.2f\n",
                kShapes, hitUs, rectUs, rectUs > 0 ? hitUs / rectUs : 0.0);
    std::printf("one mouse move dragging an arrow's end (resize plus the repaint it asks for): %.0f us, "
                "repainting the whole canvas %.0f us (one 60-Hz frame is 16667 us), ratio %.2f\n",
                moveUs, canvasUs, canvasUs > 0 ? moveUs / canvasUs : 0.0);
    std::printf("one mouse move drawing a free-hand stroke (point plus the repaint it asks for): "
                "%.0f us, repainting the whole canvas %.0f us, ratio %.2f\n",
                penUs, canvasUs, canvasUs > 0 ? penUs / canvasUs : 0.0);
    return 0;
}
