#ifndef SLIDETESTHELPERS_H
#define SLIDETESTHELPERS_H

#include <QColor>
#include <QDir>
#include <QFile>
#include <QString>

// Fixtures shared by the slide guide's tests.
namespace SlideTest {

// One step picture painted all over in colour, so a test can tell the pictures apart.
inline bool writeStepPicture(const QString& path, const QColor& colour)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString svg = QStringLiteral(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"260\" height=\"325\" "
                            "viewBox=\"0 0 260 325\"><rect width=\"260\" height=\"325\" fill=\"%1\"/></svg>")
                            .arg(colour.name());
    return file.write(svg.toUtf8()) > 0;
}

// The fill of step picture i of a fixture folder.
inline QColor pictureColour(int i)
{
    return QColor::fromHsv((i * 47) % 360, 200, 220);
}

// A folder of count step pictures named "1.svg", "2.svg", ...
inline bool writeStepFolder(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!writeStepPicture(QDir(folder).filePath(QStringLiteral("%1.svg").arg(i + 1)), pictureColour(i)))
            return false;
    }
    return true;
}

inline bool isBlack(QRgb c)
{
    return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40 && qAlpha(c) > 200;
}

inline bool near(QColor a, QColor b, int tol = 12)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol
           && qAbs(a.blue() - b.blue()) <= tol && a.alpha() > 240;
}

} // namespace SlideTest

#endif
