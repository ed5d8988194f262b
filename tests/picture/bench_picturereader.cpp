// Reads damaged PNGs as the picture pages do (opened large, then as a tile): a valid
// 1 x 1 PNG with a chunk inserted that declares about 1 GiB (tEXt, zTXt, iTXt, pCAL,
// sCAL, sPLT). Reports the largest peak memory and the largest time any of them costs,
// each beside a valid PNG of the same size. Each file is read in a process of its own,
// so peaks do not mix. Reported, not judged.

#include "picture/lmpicturefolder.h"
#include "picture/lmthumbmanager.h"
#include "tests/picture/picturefixtures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

struct Cost
{
    double peakMb = 0;
    double ms = 0;
};

QByteArray onePixelPng(const QByteArray& chunk)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixel.save(&buffer, "PNG");
    png.insert(8 + 25, chunk);
    return png;
}

// In the child: reads path both ways and prints its peak memory and the time taken.
int readOne(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const QImage large = LmPictureFolder::readPicture(path);
    const QImage tile = LmThumbManager::instance().getThumbnail(path);
    const double ms = timer.nsecsElapsed() / 1e6;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.3f %d\n", usage.ru_maxrss / 1024.0, ms, int(large.isNull() && tile.isNull()));
    return 0;
}

Cost measure(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "reading %s failed\n", qPrintable(path));
        std::exit(1);
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    Cost cost;
    if (fields.size() == 3) {
        cost.peakMb = fields.at(0).toDouble();
        cost.ms = fields.at(1).toDouble();
    }
    return cost;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--one")
        return readOne(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Cost worst;
    int damagedSize = 0;
    for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT"}) {
        const QByteArray png = onePixelPng(PictureFixtures::pngChunk(type, QByteArray("k\0v", 3), 0x40000000));
        damagedSize = png.size();
        const QString path = dir.filePath(QStringLiteral("damaged_%1.png").arg(QLatin1String(type)));
        write(path, png);
        const Cost cost = measure(path);
        worst.peakMb = qMax(worst.peakMb, cost.peakMb);
        worst.ms = qMax(worst.ms, cost.ms);
    }
    // As large, with an honest chunk of the same length.
    const QString validPath = dir.filePath(QStringLiteral("valid.png"));
    write(validPath, onePixelPng(PictureFixtures::pngChunk("tEXt", QByteArray("k\0v", 3))));
    if (QFile(validPath).size() != damagedSize)
        return 1;
    const Cost valid = measure(validPath);

    std::printf("damaged PNG, chunk declaring 1 GiB, largest peak memory of a process opening it large "
                "and as a tile: %.1f MB; valid PNG of the same size: %.1f MB; ratio %.2f\n",
                worst.peakMb, valid.peakMb, worst.peakMb / qMax(0.1, valid.peakMb));
    std::printf("damaged PNG, chunk declaring 1 GiB, largest time to open it large and as a tile: "
                "%.3f ms; valid PNG of the same size: %.3f ms; ratio %.2f\n",
                worst.ms, valid.ms, worst.ms / qMax(0.001, valid.ms));
    return 0;
}
