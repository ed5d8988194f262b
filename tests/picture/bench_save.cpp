// Saving from the live view: a 2592 x 1944 picture with 100 shapes burned in, written at
// quality 100 with its Exif thumbnail, beside a bare QImage::save at quality 100 of the
// same picture, and beside the same bare save synced to disk. Reported, not judged.

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"
#include "core/globals.h"
#include "picture/lmdisplaywidget.h"
#include "picture/lmimagewriter.h"
#include "picture/lmmimagewidget.h"
#include "picture/lmpictureexport.h"
#include "metadata/lmexiffile.h"
#include "picture/lmthumbmanager.h"
#include "tests/benchcores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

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
    std::vector<qint64> saveCost, bareCost, syncedCost, thumbCost, memoryThumbCost;
    std::vector<qint64> burnCost, encodeCost, writeCost;
    QElapsedTimer t;
    int burned = 0;
    for (n = 0; n < 5; ++n) {
        addShapes(view.imageWidget->measureWidget);
        burned = view.imageWidget->measureWidget->getExifShapes().size() - 1; // less the frame band
        t.start();
        view.onSaveBtnClicked();
        saveCost.push_back(t.nsecsElapsed());
        view.present(frame.data(), kW, kH);

        t.start();
        const QString bare = dir.filePath(QStringLiteral("bare_%1.jpg").arg(n));
        picture.save(bare, "JPG", 100);
        bareCost.push_back(t.nsecsElapsed());

        // The same bare save made durable: flushed and synced to the disk, as a safe
        // write of a picture must be.
        t.start();
        {
            QFile synced(dir.filePath(QStringLiteral("synced_%1.jpg").arg(n)));
            if (synced.open(QIODevice::WriteOnly) && picture.save(&synced, "JPG", 100) && synced.flush())
                ::fsync(synced.handle());
        }
        syncedCost.push_back(t.nsecsElapsed());

        // The thumbnail alone: it reads the written file back to make it.
        t.start();
        LmThumbManager::instance().setThumbnail(bare);
        thumbCost.push_back(t.nsecsElapsed());

        // As the save does it: from the picture still in memory, into the encoded bytes.
        QByteArray encoded;
        LmExifFile::readAll(bare, &encoded);
        t.start();
        LmThumbManager::instance().addThumbnail(&encoded, picture);
        memoryThumbCost.push_back(t.nsecsElapsed());
    }
    // The parts of the save, one by one, after the saves so as not to disturb them: the
    // picture with the shapes burned in, its encoding, and the safe write of its bytes.
    for (n = 0; n < 5; ++n) {
        addShapes(view.imageWidget->measureWidget);
        t.start();
        const QImage annotated = LmPictureExport::annotated(*view.imageWidget);
        burnCost.push_back(t.nsecsElapsed());
        t.start();
        const QByteArray bytes = LmImageWriter::encode(annotated, QStringLiteral("part.jpg"));
        encodeCost.push_back(t.nsecsElapsed());
        t.start();
        LmImageWriter::writeBytes(bytes, dir.filePath(QStringLiteral("part_%1.jpg").arg(n)));
        writeCost.push_back(t.nsecsElapsed());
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
    std::printf("of the save, the thumbnail made from the picture in memory and put into the encoded "
                "bytes: %.1f ms, bare "
                "QImage::save: %.1f ms, ratio %.2f\n", tm, b, b > 0 ? tm / b : 0.0);
    const double bu = median(burnCost) / 1e6, en = median(encodeCost) / 1e6, wr = median(writeCost) / 1e6;
    std::printf("of the save, the picture copied to 32 bits with the shapes burned in: %.1f ms, bare "
                "QImage::save flushed and synced: %.1f ms, ratio %.2f\n", bu, sy, sy > 0 ? bu / sy : 0.0);
    std::printf("of the save, the burned picture encoded at quality 100 in memory: %.1f ms, bare "
                "QImage::save flushed and synced: %.1f ms, ratio %.2f\n", en, sy, sy > 0 ? en / sy : 0.0);
    std::printf("of the save, the encoded bytes written safely (temporary file, synced, put in place): "
                "%.1f ms, bare QImage::save flushed and synced: %.1f ms, ratio %.2f\n", wr, sy,
                sy > 0 ? wr / sy : 0.0);
    return 0;
}
