/*
 * Renders the border chooser's previews through LmBorderPattern's own drawing. Each preview is
 * written under its alias through LmArtRenderer.
 */
#include "tools/artgen/lmartborder.h"

#include "core/lmborderpattern.h"
#include "tools/artgen/lmartentry.h"
#include "tools/artgen/lmartrenderer.h"

#include <QDir>

QColor LmArtBorder::pictureColor()
{
    return LmBorderPattern::previewPictureColor();
}

QColor LmArtBorder::frameColor()
{
    return LmBorderPattern::previewFrameColor();
}

QString LmArtBorder::alias(int pattern)
{
    return QStringLiteral("images/main/measure/border/%1.png").arg(pattern);
}

QImage LmArtBorder::render(int pattern)
{
    return LmBorderPattern::preview(pattern, kSide);
}

bool LmArtBorder::write(int pattern, const QString& outputDir, QString* error)
{
    const QImage image = render(pattern);
    // preview gives a null image for a number outside 0 to kCount - 1. That case is reported here
    // instead of being written.
    if (image.isNull()) {
        *error = QStringLiteral("%1 is not a frame pattern (0 to %2)")
                     .arg(pattern)
                     .arg(LmBorderPattern::kCount - 1);
        return false;
    }
    LmArtEntry entry;
    entry.alias = alias(pattern);
    entry.size = image.size();
    // The entry carries only the alias and size. The file lands at outputDir joined with the
    // alias, e.g. images/main/measure/border/3.png.
    return LmArtRenderer::write(entry, image, QDir(outputDir).filePath(entry.alias), error);
}
