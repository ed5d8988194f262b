#include "app/lmpixmappreloader.h"

#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

class tst_LmPixmapPreloader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void loadFindsPreloaded_data();
    void loadFindsPreloaded();
    void undecodableLeftToLoad();
    void finishesWhenANamingWidgetIsPolished();

private:
    QTemporaryDir dir;
};

void tst_LmPixmapPreloader::init()
{
    QPixmapCache::clear();
}

void tst_LmPixmapPreloader::loadFindsPreloaded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("compiled-in picture") << ":/images/main/insert_people.png"
                                         << QImage::Format_ARGB32;
    QTest::newRow("opaque file") << "opaque.png" << QImage::Format_RGB32;
    QTest::newRow("translucent file") << "translucent.png" << QImage::Format_ARGB32;
}

void tst_LmPixmapPreloader::loadFindsPreloaded()
{
    QFETCH(QString, path);
    QFETCH(QImage::Format, format);
    if (!path.startsWith(QLatin1Char(':'))) {
        QImage picture(37, 21, format);
        picture.fill(QColor(200, 30, 90, format == QImage::Format_RGB32 ? 255 : 120));
        path = dir.filePath(path);
        QVERIFY(picture.save(path));
    }

    LmPixmapPreloader preloader({path});
    QVERIFY(!preloader.isFinished());
    preloader.finish();
    QVERIFY(preloader.isFinished());
    QPixmap preloaded;
    QVERIFY(QPixmapCache::find(LmPixmapPreloader::cacheKey(path), &preloaded));

    // Loading by name hands out the preloaded pixmap, not a new decode, and it is the
    // pixmap a load of its own would have made.
    const QPixmap loaded(path);
    QCOMPARE(loaded.cacheKey(), preloaded.cacheKey());
    QPixmapCache::clear();
    const QPixmap fresh(path);
    QVERIFY(fresh.cacheKey() != preloaded.cacheKey());
    QCOMPARE(loaded.toImage(), fresh.toImage());
    QCOMPARE(loaded.hasAlphaChannel(), fresh.hasAlphaChannel());
}

void tst_LmPixmapPreloader::undecodableLeftToLoad()
{
    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    {
        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(bytes.size() / 3));
    }
    const QString missing = dir.filePath(QStringLiteral("missing.png"));

    LmPixmapPreloader preloader({cut, missing});
    preloader.finish();
    QPixmap found;
    QVERIFY(!QPixmapCache::find(LmPixmapPreloader::cacheKey(cut), &found));
    QVERIFY(!QPixmapCache::find(LmPixmapPreloader::cacheKey(missing), &found));
    QVERIFY(QPixmap(missing).isNull());
    preloader.finish(); // a second call does nothing
}

void tst_LmPixmapPreloader::finishesWhenANamingWidgetIsPolished()
{
    const QString path = dir.filePath(QStringLiteral("named.png"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(path));

    LmPixmapPreloader preloader({path});
    QWidget other;
    other.setStyleSheet(QStringLiteral("background:red"));
    other.ensurePolished();
    QVERIFY(!preloader.isFinished());

    QWidget naming;
    naming.setStyleSheet(QStringLiteral("border-image:url(%1)").arg(path));
    naming.ensurePolished();
    QVERIFY(preloader.isFinished());
    QPixmap found;
    QVERIFY(QPixmapCache::find(LmPixmapPreloader::cacheKey(path), &found));
}

QTEST_MAIN(tst_LmPixmapPreloader)
#include "tst_lmpixmappreloader.moc"
