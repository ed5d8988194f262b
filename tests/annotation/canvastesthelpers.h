#ifndef CANVASTESTHELPERS_H
#define CANVASTESTHELPERS_H

// Mouse events go through the window system's path, as real ones do: moves included,
// with the buttons held.
#ifndef QTEST_QPA_MOUSE_HANDLING
#define QTEST_QPA_MOUSE_HANDLING
#endif

#include "annotation/lmborder.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmpen.h"
#include "annotation/lmselection.h"
#include "annotation/lmshape.h"

#include <QtTest>

// A canvas in a window of its own over a 1600 x 1200 picture drawn at half size at
// (100, 50): picture point p lies at widget point (100, 50) + p / 2.
struct CanvasWindow
{
    static constexpr int kPictureW = 1600;
    static constexpr int kPictureH = 1200;
    static constexpr double kScale = 0.5;

    CanvasWindow()
    {
        LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
        buffer.imgW = kPictureW;
        buffer.imgH = kPictureH;
        buffer.setScreen2img(kScale);
        canvas.displayRect = QRectF(100, 50, kPictureW * kScale, kPictureH * kScale);
        canvas.scale = kScale;
        canvas.resize(1000, 700);
        canvas.show();
        exposed = QTest::qWaitForWindowExposed(&canvas);
    }

    QPoint at(const QPointF& p) const
    {
        return (canvas.displayRect.topLeft() + p * canvas.scale).toPoint();
    }
    void press(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(&canvas, b, Qt::NoModifier, at(p));
    }
    void move(const QPointF& p) { QTest::mouseMove(&canvas, at(p)); }
    void release(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(&canvas, b, Qt::NoModifier, at(p));
    }
    void click(const QPointF& p)
    {
        press(p);
        release(p);
    }
    // Press, a few moves on the way, release.
    void drag(const QPointF& from, const QPointF& to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        release(to);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(&canvas, k, mods);
    }

    // Where the current shape is: its list index, or what else it is.
    QString current() const
    {
        const LmShape* s = canvas.curShape;
        if (!s)
            return QStringLiteral("none");
        if (s == static_cast<const LmShape*>(canvas.border))
            return QStringLiteral("border");
        if (s == static_cast<const LmShape*>(canvas.pen))
            return QStringLiteral("pen");
        if (s == static_cast<const LmShape*>(canvas.selection))
            return QStringLiteral("selection");
        const int i = canvas.shapes.indexOf(const_cast<LmShape*>(s));
        return i < 0 ? QStringLiteral("stray") : QString::number(i);
    }

    LmMeasureWidget canvas;
    bool exposed = false;
};

#endif
