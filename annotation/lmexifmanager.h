#ifndef LMEXIFMANAGER_H
#define LMEXIFMANAGER_H

#include "annotation/exiv2info.h"
#include "annotation/lmshapelist.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class LmShape;

// Takes annotation shapes out of the program: burns them into a picture's pixels, and
// stores a shape list in a picture's maker-note block and reads it back.
class LmExifManager
{
public:
    static LmExifManager& instance();

    // Paints the shapes' content into image at picture scale, in list order. Handles and
    // labels of selected shapes are never burned in.
    void burn(QImage& image, const QList<LmShape*>& shapes);

    // Stores the shapes in the picture file at path, in place of an earlier shape list.
    // True when the file now holds them. An empty list leaves the file untouched, and a
    // failure leaves it as it was.
    bool save(const QString& path, const QList<LmShape*>& shapes);
    // New shapes read from the picture file at path, owned by the caller; empty when the
    // file holds none or its block is damaged.
    QList<LmShape*> load(const QString& path);

    // Byte length of the shape list for shapes.
    int getMeasureSize(const QList<LmShape*>& shapes);
    // The maker-note block for shapes without its kind signature; its size is
    // getMeasureSize + 36. Empty when the list is too large for a block.
    QByteArray getMeasureData(const QList<LmShape*>& shapes);
    // The shapes of a block without its kind signature.
    QList<LmShape*> extractShapes(const Exiv2Info& info);

    static tagShapeRecord toRecord(const LmShape& shape);
    // A new shape for a record, or null for a kind the factory does not make.
    static LmShape* fromRecord(const tagShapeRecord& record);

private:
    LmExifManager() = default;
    static QList<tagShapeRecord> records(const QList<LmShape*>& shapes);
};

#endif
