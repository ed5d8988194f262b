// Saving from the live view: a 2592 x 1944 picture with 100 shapes burned in, written at
// quality 100 with its Exif thumbnail, beside a bare QImage::save at quality 100 of the
// same picture, and beside the same bare save synced to disk; then the parts of the same
// kind of save, measured inside it, and whether they add up to it; and the burn's two
// halves timed again apart (the copy widened to 32 bits, the shapes painted into it).
// Reported, not judged.

#include "annotation/lmexifmanager.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"
#include "core/globals.h"
#include "core/lmregularfile.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmimagewriter.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpictureexport.h"
#include "picture/lmthumbmanager.h"
#include "tests/benchcores.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kW = 2592;
constexpr int kH = 1944;
constexpr int kShapes = 100;

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : double(v[v.size() / 2]);
}

// A picture with detail everywhere, so the encoder has real work.
std::vector<unsigned char> makeFrame()
{
    std::vector<unsigned char> frame(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            unsigned char* p = &frame[(size_t(y) * kW + x) * 3];
            p[0] = static_cast<unsigned char>((x * 7 + y) & 0xff);
            p[1] = static_cast<unsigned char>((x ^ y) & 0xff);
            p[2] = static_cast<unsigned char>((y * 3) & 0xff);
        }
    return frame;
}

void addShapes(LmMeasureWidget* canvas)
{
    const eShapeType kinds[] = {eShapeLine, eShapeArrow, eShapeCircle, eShapeRect, eShapeStar,
                                eShapeEllipse, eShapeTriangle, eShapePentagon, eShapeRoundRect, eShapeSquare};
    for (int i = 0; i < kShapes; ++i) {
        canvas->createShape(kinds[i % 10], nullptr);
        if (LmShape* s = canvas->curShape())
            s->move(QPointF((i % 10) * 200.0 - 900.0, (i / 10) * 150.0 - 700.0));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int both = benchcores::runOnAllAndTwoCores(argv);
    if (both >= 0)
        return both;
    QApplication app(argc, argv);
    g_windowRatio = 1.0f;
    QTemporaryDir dir;
    qputenv("HOME", QFile::encodeName(dir.path())); // the picture folder goes under Documents

    LmDisplayWidget view(true, nullptr);
    view.resize(1920, 1080);
    view.show();
    std::vector<unsigned char> frame = makeFrame();
    view.present(frame.data(), kW, kH);
    const QImage picture = view.imageWidget->fullImage(); // the 32-bit picture that is saved

    int n = 0;
    view.askSaveName = [&](QWidget*, const QString&) {
        return dir.filePath(QStringLiteral("IMG_%1.JPG").arg(n));
    };
    // Nothing the benchmark wrote itself is left for a timed sync to flush: a file
    // system's sync may write out every file's pending data, not only the synced file's.
    const QByteArray dirName = QFile::encodeName(dir.path());
    const auto settle = [&dirName] {
        const int fd = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    };
    constexpr int kRuns = 7;
    std::vector<qint64> saveCost, bareCost, syncedCost, thumbCost, memoryThumbCost;
    std::vector<qint64> burnCost, encodeCost, metadataCost, waitCost, spliceCost, writeCost, wholeCost, partsCost;
    std::vector<qint64> widenCost, paintCost;
    QElapsedTimer t;
    int burned = 0;
    for (n = 0; n < kRuns; ++n) {
        addShapes(view.imageWidget->measureWidget);
        burned = view.imageWidget->measureWidget->getExifShapes().size() - 1; // less the frame band
        settle();
        t.start();
        view.onSaveBtnClicked();
        saveCost.push_back(t.nsecsElapsed());
        view.present(frame.data(), kW, kH);

        settle();
        t.start();
        const QString bare = dir.filePath(QStringLiteral("bare_%1.jpg").arg(n));
        picture.save(bare, "JPG", 100);
        bareCost.push_back(t.nsecsElapsed());

        // The same bare save made durable: flushed and synced to the disk, as a safe
        // write of a picture must be.
        settle();
        t.start();
        {
            QFile synced(dir.filePath(QStringLiteral("synced_%1.jpg").arg(n)));
            if (synced.open(QIODevice::WriteOnly) && picture.save(&synced, "JPG", 100) && synced.flush())
                ::fsync(synced.handle());
        }
        syncedCost.push_back(t.nsecsElapsed());

        // The thumbnail alone: it reads the written file back to make it.
        settle();
        t.start();
        LmThumbManager::instance().setThumbnail(bare);
        thumbCost.push_back(t.nsecsElapsed());

        // From the picture still in memory, into encoded bytes through the library.
        QByteArray encoded;
        LmRegularFile::readAll(bare, &encoded);
        t.start();
        LmThumbManager::instance().addThumbnail(&encoded, picture);
        memoryThumbCost.push_back(t.nsecsElapsed());
    }
    // The parts of saves made as the save button makes them, each measured inside the
    // same save: the picture with the shapes burned in, its encoding, the metadata and
    // thumbnail made beside it on a second thread (and how long the save waited for them
    // after encoding), their splicing into the bytes, and the safe write.
    for (n = 0; n < kRuns; ++n) {
        addShapes(view.imageWidget->measureWidget);
        settle();
        t.start();
        // New files, as the button's saves make.
        const QString name = LmPictureExport::askSaveName(&view, [&](QWidget*, const QString&) {
            return dir.filePath(QStringLiteral("PART_%1.JPG").arg(n));
        });
        QElapsedTimer part;
        part.start();
        const QImage annotated = LmPictureExport::annotated(*view.imageWidget);
        burnCost.push_back(part.nsecsElapsed());
        LmPictureExport::SaveOptions options;
        options.thumbnail = true;
        options.frozen = QDateTime::currentDateTime();
        LmPictureExport::SaveOptions::Parts parts;
        options.parts = &parts;
        LmPictureExport::save(annotated, name, options);
        wholeCost.push_back(t.nsecsElapsed());
        encodeCost.push_back(parts.encode);
        metadataCost.push_back(parts.metadata);
        waitCost.push_back(parts.waited);
        spliceCost.push_back(parts.splice);
        writeCost.push_back(parts.write);
        partsCost.push_back(burnCost.back() + parts.encode + parts.waited + parts.splice + parts.write);
        // The burn's two halves again, apart: the shown picture widened to 32 bits, then
        // the shapes painted into that copy.
        part.start();
        QImage copy = view.imageWidget->fullImage();
        widenCost.push_back(part.nsecsElapsed());
        part.start();
        LmExifManager::instance().burn(copy, view.imageWidget->measureWidget->getExifShapes());
        paintCost.push_back(part.nsecsElapsed());
        view.imageWidget->measureWidget->reset(eResetRemoveAll);
    }
    const double s = median(saveCost) / 1e6, b = median(bareCost) / 1e6;
    std::printf("save %dx%d with %d shapes burned, quality 100 and a 216-px thumbnail: %.1f ms, "
                "bare QImage::save at quality 100: %.1f ms, ratio %.2f\n",
                kW, kH, burned, s, b, b > 0 ? s / b : 0.0);
    const double sy = median(syncedCost) / 1e6;
    std::printf("save %dx%d with %d shapes burned, quality 100 and a 216-px thumbnail, written "
                "safely: %.1f ms, bare QImage::save at quality 100 flushed and synced to disk: "
                "%.1f ms, ratio %.2f\n", kW, kH, burned, s, sy, sy > 0 ? s / sy : 0.0);
    const double th = median(thumbCost) / 1e6;
    std::printf("embedding the thumbnail into a written file, read back from it: %.1f ms, bare "
                "QImage::save: %.1f ms, ratio %.2f\n", th, b, b > 0 ? th / b : 0.0);
    const double tm = median(memoryThumbCost) / 1e6;
    std::printf("the thumbnail made from the picture in memory and put into encoded bytes through "
                "the Exif library's memory I/O: %.1f ms, bare "
                "QImage::save: %.1f ms, ratio %.2f\n", tm, b, b > 0 ? tm / b : 0.0);
    const auto partLine = [sy](const char* what, const std::vector<qint64>& cost) {
        const double ms = median(cost) / 1e6;
        std::printf("of the save, %s: %.1f ms, bare QImage::save flushed and synced: %.1f ms, ratio %.2f\n",
                    what, ms, sy, sy > 0 ? ms / sy : 0.0);
    };
    partLine("the picture copied to 32 bits with the shapes burned in", burnCost);
    partLine("(again apart) the picture copied to 32 bits alone", widenCost);
    partLine("(again apart) the shapes painted into that copy alone", paintCost);
    partLine("the burned picture encoded at quality 100 in memory", encodeCost);
    partLine("the metadata and the thumbnail, made on a second thread while the picture encodes", metadataCost);
    partLine("the wait for that thread once the picture is encoded", waitCost);
    partLine("the metadata spliced into the encoded bytes and read back", spliceCost);
    partLine("the encoded bytes written safely (temporary file, synced, put in place)", writeCost);
    const double whole = median(wholeCost) / 1e6, sum = median(partsCost) / 1e6;
    std::printf("the same saves whole (name, burn, save): %.1f ms, bare QImage::save flushed and synced: "
                "%.1f ms, ratio %.2f\n", whole, sy, sy > 0 ? whole / sy : 0.0);
    std::printf("the same saves' parts on their path added up: %.1f ms, the saves whole: %.1f ms, "
                "ratio %.2f\n", sum, whole, whole > 0 ? sum / whole : 0.0);
    return 0;
}
