#ifndef LMSTAMP_H
#define LMSTAMP_H

#include "annotation/lmsquare.h"

class QSvgRenderer;

// A square showing one of the program's own sticker pictures; text holds its path.
class LmStamp : public LmSquare
{
public:
    LmStamp();
    ~LmStamp() override;

    void resize(int index, const QPointF& p) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;

    // Keeps path as the sticker's text; loads the picture only from the program's
    // sticker resources, since stored shapes come from files.
    void setImage(const QString& path);
    // The one check of LmStickerPath, which the shape store shares.
    static bool isStickerPath(const QString& path);

    QSvgRenderer* renderer;
};

#endif
