#ifndef HISTORYTESTHELPERS_H
#define HISTORYTESTHELPERS_H

#include "annotation/lmborder.h"
#include "annotation/lmexifmanager.h"
#include "annotation/lmimagerect.h"
#include "annotation/lmshape.h"

#include <QDataStream>
#include <QUndoStack>

// What the store rounds or leaves out: exact points, label offset, alpha, pasted pictures.
inline QByteArray exactState(const LmShape& shape)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << shape.shapeType << shape.pts << shape.labelOffset << shape.color.rgba()
      << shape.lineStyle << shape.lineWidth << shape.fontFamily << shape.fontSize << shape.text;
    if (shape.shapeType == eShapeImageRect)
        s << static_cast<const LmImageRect&>(shape).image.size();
    return out;
}

// The canvas or document as the shape store writes it, then the exact state of each shape.
template <class Annotations>
QByteArray snapshot(const Annotations& annotations)
{
    QList<LmShape*> all = annotations.shapes();
    all.append(annotations.border());
    QByteArray out = LmExifManager::instance().getMeasureData(all);
    for (const LmShape* shape : qAsConst(all))
        out += exactState(*shape);
    out += QByteArray::number(annotations.border()->borderStyle);
    return out;
}

// The states from the newest step back to the start and forth to the newest again.
template <class Annotations>
QList<QByteArray> historyWalk(Annotations& annotations)
{
    QUndoStack* stack = annotations.undoStack();
    while (stack->canRedo())
        annotations.redo();
    QList<QByteArray> walk = {snapshot(annotations)};
    while (stack->canUndo()) {
        annotations.undo();
        walk.append(snapshot(annotations));
    }
    while (stack->canRedo()) {
        annotations.redo();
        walk.append(snapshot(annotations));
    }
    return walk;
}

#endif
