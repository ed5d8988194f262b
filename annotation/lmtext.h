#ifndef LMTEXT_H
#define LMTEXT_H

#include "annotation/lmrect.h"

// One line of text in a rectangle, edited in place by the canvas.
class LmText : public LmRect
{
public:
    LmText();

    bool isMoved(const QPointF& p) override;
    void move(const QPointF& delta) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;
    QPointF labelRoot() override;
    QStringList labelStringList() override;

    // A press at p on the selected box opens the editor.
    bool canEdit(const QPointF& p);
    // The box shrunk by the tolerance on every side.
    QRectF textArea() const;

    static QString placeholder();

    bool editing = false;
};

#endif
