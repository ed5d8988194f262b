/*
 * Takes annotation shapes out of the program in two ways: it paints them into a picture's pixels,
 * or turns them into flat records and stores them in one metadata value. Saving goes from shapes
 * to records, then to shape-list bytes and a maker-note body, and writes the signature plus the
 * body. Loading reads the value, checks and strips the signature, splits the body and rebuilds
 * each shape through the factory, dropping records of unknown kinds.
 */
#include "annotation/lmexifmanager.h"

#include "annotation/lmborder.h"
#include "annotation/lmshape.h"
#include "annotation/lmshapefactory.h"
#include "annotation/lmstamp.h"
#include "metadata/lmmakernote.h"
#include "metadata/lmexiffile.h"

#include <QPainter>

LmExifManager& LmExifManager::instance()
{
    static LmExifManager sharedInstance;
    return sharedInstance;
}

void LmExifManager::burn(QImage& image, const QList<LmShape*>& shapes)
{
    if (image.isNull() || shapes.isEmpty())
        return;
    // The painter cannot draw into indexed or one-bit pictures.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (LmShape* shape : shapes) {
        if (!shape)
            continue;
        // The selection flag is restored after each shape, so the view's selection is unchanged
        // when burn returns.
        const bool selected = shape->selected;
        shape->selected = false;
        shape->paintShape(painter);
        shape->selected = selected;
    }
    painter.end();
}

tagShapeRecord LmExifManager::toRecord(const LmShape& shape)
{
    tagShapeRecord r;
    r.kind = shape.shapeType;
    // Text shapes reuse the style and width fields for font family and size, and other kinds use
    // them for line style and width, so fromRecord must read them back by kind in the same way.
    const bool text = shape.shapeType == eShapeText;
    r.style = text ? shape.fontFamily : shape.lineStyle;
    r.width = text ? shape.fontSize : shape.lineWidth;
    r.red = quint8(shape.color.red());
    r.green = quint8(shape.color.green());
    r.blue = quint8(shape.color.blue());
    r.points = shape.pts;
    // Only text and stamp shapes carry a string; for a stamp it is what setImage is given back on
    // load.
    if (text || shape.shapeType == eShapeStamp)
        r.text = shape.text;
    if (shape.shapeType == eShapeBorder)
        r.pattern = static_cast<const LmBorder&>(shape).borderStyle;
    return r;
}

LmShape* LmExifManager::fromRecord(const tagShapeRecord& r)
{
    // Any kind outside the enum range from line to border gives null before the factory is asked.
    if (r.kind < eShapeLine || r.kind > eShapeBorder)
        return nullptr;
    LmShape* shape = LmShapeFactory::createShape(eShapeType(r.kind), nullptr);
    if (!shape)
        return nullptr;
    shape->setPts(r.points);
    shape->color = QColor(r.red, r.green, r.blue);
    if (r.kind == eShapeText) {
        shape->fontFamily = r.style;
        shape->fontSize = r.width;
        shape->text = r.text;
        // Text returns early so its style and width are not overwritten as line settings.
        return shape;
    }
    shape->lineStyle = r.style;
    shape->lineWidth = r.width;
    if (r.kind == eShapeBorder)
        static_cast<LmBorder*>(shape)->setBorderStyle(eBorderStyle(r.pattern));
    else if (r.kind == eShapeStamp)
        static_cast<LmStamp*>(shape)->setImage(r.text);
    return shape;
}

QList<tagShapeRecord> LmExifManager::records(const QList<LmShape*>& shapes)
{
    QList<tagShapeRecord> out;
    for (const LmShape* shape : shapes) {
        if (shape)
            out.append(toRecord(*shape));
    }
    return out;
}

int LmExifManager::getMeasureSize(const QList<LmShape*>& shapes)
{
    // The byte count is clamped to INT_MAX so that a huge list cannot overflow the int result.
    return int(qMin<qint64>(LmShapeList::dataSize(records(shapes)), INT_MAX));
}

QByteArray LmExifManager::getMeasureData(const QList<LmShape*>& shapes)
{
    const QList<tagShapeRecord> list = records(shapes);
    // A list over the maker-note limit gives an empty block, which save treats as failure.
    if (LmShapeList::dataSize(list) > LmMakerNote::kMaxDataSize)
        return QByteArray();
    return LmMakerNote::buildBody(LmShapeList::toData(list));
}

QList<LmShape*> LmExifManager::extractShapes(const Exiv2Info& info)
{
    QByteArray section;
    QList<tagShapeRecord> list;
    // A bad block or an unreadable section yields no shapes at all, never a partial list.
    if (!LmMakerNote::splitBody(info.data, &section) || !LmShapeList::fromData(section, &list))
        return {};
    QList<LmShape*> shapes;
    for (const tagShapeRecord& r : list) {
        if (LmShape* shape = fromRecord(r))
            shapes.append(shape);
    }
    return shapes;
}

bool LmExifManager::save(const QString& path, const QList<LmShape*>& shapes)
{
    if (shapes.isEmpty())
        return false;
    const QByteArray body = getMeasureData(shapes);
    if (body.isEmpty())
        return false;
    // The stored value is the kind signature followed by the body, which is the form load checks
    // with isOwn.
    return LmExifFile::writeValue(path, LmMakerNote::kExifKey, LmMakerNote::kindSignature() + body);
}

QList<LmShape*> LmExifManager::load(const QString& path)
{
    // A file that is not there is the library's "cannot open" error, and logged as such.
    const QByteArray value =
        LmExifFile::readValue(path, LmMakerNote::kExifKey, LmExifFile::Missing::Log);
    if (!LmMakerNote::isOwn(value))
        return {};
    // The first kSignatureSize bytes, the signature, are cut off before the body is parsed.
    return extractShapes(Exiv2Info{value.mid(LmMakerNote::kSignatureSize)});
}
