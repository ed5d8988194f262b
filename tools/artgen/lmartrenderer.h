#ifndef LMARTRENDERER_H
#define LMARTRENDERER_H

#include <QImage>
#include <QString>

struct LmArtEntry;

// Renders one manifest entry from its SVG source into a picture file.
class LmArtRenderer
{
public:
    // The SVG must load without a single complaint of the SVG module (so an element
    // the renderer would silently drop is caught here) and have the entry's aspect.
    static QImage render(const LmArtEntry& entry, const QString& sourcePath, QString* error);
    // Writes atomically, creating folders; the format follows the alias's suffix.
    static bool write(const LmArtEntry& entry, const QImage& image, const QString& outputPath,
                      QString* error);
};

#endif
