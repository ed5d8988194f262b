// Reads damaged PNGs as the picture pages do (opened large, then as a tile, then its
// metadata): a valid 1 x 1 PNG with a chunk inserted that declares about 1 GiB (tEXt,
// zTXt, iTXt, pCAL, sCAL, sPLT), and a 640 x 480 PNG with 100 small compressed chunks
// that inflate to 7 MB each (zTXt, compressed iTXt, iCCP), with 10 of 100 KB (just
// within what is read) or with 8 MB of plain tEXt. Reports the largest peak memory and
// the largest time any of them costs, each beside a valid PNG of the same pixels. Each
// file is read in a process of its own, so peaks do not mix. Also times a 24-megapixel
// camera JPEG opened large beside libjpeg-turbo's own decode of the same bytes. Reported,
// not judged.

#include "metadata/lmexiffile.h"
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

#include <functional>
#include <memory>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <turbojpeg.h>

namespace {

struct Cost
{
    double peakMb = 0;
    double ms = 0;
    double readerMs = 0; // the longest of the three readers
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

// A picture of noise, so its PNG is not all text.
QByteArray noisePng(const QByteArray& chunks)
{
    QImage picture(640, 480, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = qRgb(int(seed >> 24), int(seed >> 16) & 0xff, x & 0xff);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    png.insert(8 + 25, chunks);
    return png;
}

// In the child: reads path large, as a tile and for its metadata, and prints its peak
// memory, the time taken and the longest of the three readers.
int readOne(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const QImage large = LmPictureFolder::readPicture(path);
    const qint64 largeNs = timer.nsecsElapsed();
    const QImage tile = LmThumbManager::instance().getThumbnail(path);
    const qint64 tileNs = timer.nsecsElapsed() - largeNs;
    LmExifFile::Metadata metadata;
    LmExifFile::readMetadata(path, &metadata);
    const qint64 allNs = timer.nsecsElapsed();
    const qint64 longestNs = qMax(qMax(largeNs, tileNs), allNs - largeNs - tileNs);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.3f %.3f %d\n", usage.ru_maxrss / 1024.0, allNs / 1e6, longestNs / 1e6,
                int(large.isNull() && tile.isNull()));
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
    if (fields.size() == 4) {
        cost.peakMb = fields.at(0).toDouble();
        cost.ms = fields.at(1).toDouble();
        cost.readerMs = fields.at(2).toDouble();
    }
    return cost;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(1);
}

// A 24-megapixel picture with a camera's noise, as a JPEG.
QByteArray cameraJpeg()
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    quint32 seed = 11;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28);
            line[x] = ((x / 40 + y / 30) % 3) ? qRgb(x * 255 / 6000 + n, y * 255 / 4000, 120 + n) : qRgb(210, 60 + n, 90);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 92);
    return jpeg;
}

// The median time of each piece of work, run in turns, so a load that comes and goes
// on a shared machine weighs on each alike.
std::vector<double> medianMs(int runs, const std::vector<std::function<void()>>& works)
{
    std::vector<std::vector<double>> times(works.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t w = 0; w < works.size(); ++w) {
            QElapsedTimer timer;
            timer.start();
            works[w]();
            times[w].push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

void timeLargeJpeg(const QTemporaryDir& dir)
{
    const QByteArray jpeg = cameraJpeg();
    const QString path = dir.filePath(QStringLiteral("camera24mp.jpg"));
    write(path, jpeg);
    constexpr int kRuns = 7;
    bool whole = true;
    tjhandle handle = tjInitDecompress();
    std::vector<unsigned char> warm(size_t(6000) * 4000 * 4);
    const std::vector<double> ms = medianMs(kRuns, {
        [&] { whole = whole && LmPictureFolder::readPicture(path).size() == QSize(6000, 4000); },
        // Into a buffer of its own each time, as every picture opened needs one.
        [&] {
            const std::unique_ptr<unsigned char[]> pixels(new unsigned char[size_t(6000) * 4000 * 4]);
            whole = whole && tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                           static_cast<unsigned long>(jpeg.size()), pixels.get(), 6000, 6000 * 4,
                                           4000, TJPF_BGRX, 0) == 0;
        },
        [&] { whole = whole && !QImage(path).isNull(); },
        // Its floor: a buffer already in memory, which no newly opened picture has.
        [&] {
            whole = whole && tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                           static_cast<unsigned long>(jpeg.size()), warm.data(), 6000, 6000 * 4,
                                           4000, TJPF_BGRX, 0) == 0;
        },
    });
    tjDestroy(handle);
    const double openedMs = ms[0];
    const double ownMs = ms[1];
    const double toolkitMs = ms[2];
    const double warmMs = ms[3];
    if (!whole) {
        std::fprintf(stderr, "the 24-megapixel JPEG was not decoded whole\n");
        std::exit(1);
    }
    std::printf("JPEG of 6000 x 4000 (24 MP, 4:2:0) opened large from its file, median of %d taken in turns: %.1f ms; "
                "libjpeg-turbo's own decode of the same bytes in memory into a new buffer: %.1f ms (into a buffer used before: "
                "%.1f ms; the toolkit's reader: %.1f ms); ratio %.2f\n",
                kRuns, openedMs, ownMs, warmMs, toolkitMs, openedMs / qMax(0.001, ownMs));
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

    std::printf("damaged PNG, chunk declaring 1 GiB, largest peak memory of a process opening it large, "
                "as a tile and for its metadata: %.1f MB; valid PNG of the same size: %.1f MB; ratio %.2f\n",
                worst.peakMb, valid.peakMb, worst.peakMb / qMax(0.1, valid.peakMb));
    std::printf("damaged PNG, chunk declaring 1 GiB, largest time to open it large, as a tile and for its "
                "metadata: %.3f ms; valid PNG of the same size: %.3f ms; ratio %.2f\n",
                worst.ms, valid.ms, worst.ms / qMax(0.001, valid.ms));

    // Compressed chunks that inflate far beyond their size in the file.
    Cost worstBomb;
    QString worstName;
    qint64 bombBytes = 0;
    const struct
    {
        const char* type;
        int count;
        int inflated;
    } bombs[] = {{"zTXt", 100, 7000000}, {"iTXt", 100, 7000000}, {"iCCP", 100, 7000000},
                 {"zTXt", 10, 100000}, {"iTXt", 10, 100000}, {"iCCP", 10, 100000}, {"tEXt", 100, 79000}};
    for (const auto& bomb : bombs) {
        const QByteArray chunk = qstrcmp(bomb.type, "tEXt") == 0
            ? PictureFixtures::pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(bomb.inflated, 'a'))
            : PictureFixtures::compressedChunk(bomb.type, bomb.inflated);
        const QByteArray png = noisePng(chunk.repeated(bomb.count));
        const QString name = QStringLiteral("%1 x %2 %3 bytes").arg(bomb.count).arg(QLatin1String(bomb.type)).arg(bomb.inflated);
        const QString path = dir.filePath(name + QStringLiteral(".png"));
        write(path, png);
        const Cost cost = measure(path);
        if (cost.peakMb > worstBomb.peakMb) {
            worstName = name;
            bombBytes = png.size();
        }
        worstBomb.peakMb = qMax(worstBomb.peakMb, cost.peakMb);
        worstBomb.readerMs = qMax(worstBomb.readerMs, cost.readerMs);
    }
    const QString plainPath = dir.filePath(QStringLiteral("noise.png"));
    write(plainPath, noisePng(QByteArray()));
    const Cost plain = measure(plainPath);
    std::printf("PNG of 640 x 480 with 100 compressed chunks (zTXt, iTXt, iCCP) inflating to 7 MB each, 10 to "
                "100 KB, or 100 tEXt of 79 KB, largest peak memory of a process opening it large, as a tile and for its metadata: "
                "%.1f MB (%s, %lld bytes), %.1f MB more than the same pixels without them: %.1f MB; ratio %.2f\n",
                worstBomb.peakMb, qPrintable(worstName), bombBytes, worstBomb.peakMb - plain.peakMb, plain.peakMb,
                worstBomb.peakMb / qMax(0.1, plain.peakMb));
    std::printf("PNG of 640 x 480 with 100 compressed chunks (zTXt, iTXt, iCCP) inflating to 7 MB each, 10 to "
                "100 KB, or 100 tEXt of 79 KB, longest time of one reader (opened large, as a tile or for its metadata): %.3f ms; "
                "the same pixels without them: %.3f ms; ratio %.2f\n",
                worstBomb.readerMs, plain.readerMs, worstBomb.readerMs / qMax(0.001, plain.readerMs));
    timeLargeJpeg(dir);
    return 0;
}
