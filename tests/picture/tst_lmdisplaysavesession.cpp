#include "core/maploader.h"
#include "picture/lmdisplaysavesession.h"
#include "tests/picture/exiv2testlog.h"
#include "tests/testtime.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace {

const QString kPageCaption = QStringLiteral("Onion skin");

// A small camera picture: a colour ramp.
QImage cameraPicture()
{
    QImage picture(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, (y * 2) % 256, 90));
    return picture;
}

// What a failed save logs: the writer's reason, then that the drawing stays.
void expectFailureLog()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Picture not written")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Save failed")));
}

} // namespace

class tst_LmDisplaySaveSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void freezeKeepsItsTime();
    void failureText_data();
    void failureText();
    void saveAsTheModeWants_data();
    void saveAsTheModeWants();
    void failureCaptionUntilNextAction();
    void pageCaptionShownMeanwhile();
};

void tst_LmDisplaySaveSession::initTestCase()
{
    MapLoader::instance().insert(QStringLiteral("id_save_failed"), QStringLiteral("Not saved"), false);
    MapLoader::instance().insert(QStringLiteral("id_save_failed_full"), QStringLiteral("Disk full"), false);
    MapLoader::instance().insert(QStringLiteral("id_save_failed_readonly"), QStringLiteral("Read-only"), false);
}

// The first freeze of an edit stamps the time the picture was taken; later freezes keep
// it, and only a change of state is told.
void tst_LmDisplaySaveSession::freezeKeepsItsTime()
{
    LmDisplaySaveSession session(true);
    QSignalSpy changed(&session, &LmDisplaySaveSession::frozenChanged);
    QVERIFY(!session.isFrozen());
    QVERIFY(!session.frozenAt().isValid());
    const QDateTime before = QDateTime::currentDateTime();
    session.freeze();
    QVERIFY(session.isFrozen());
    const QDateTime frozen = session.frozenAt();
    QVERIFY(frozen >= before && frozen <= QDateTime::currentDateTime());
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime() > frozen, LmTestTime::ms(5000));
    session.freeze();
    QCOMPARE(session.frozenAt(), frozen);
    session.unfreeze();
    QVERIFY(!session.isFrozen());
    QVERIFY(!session.frozenAt().isValid());
    session.unfreeze();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

void tst_LmDisplaySaveSession::failureText_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("saved") << int(LmPictureExport::SaveResult::Saved) << QString();
    QTest::newRow("failed") << int(LmPictureExport::SaveResult::Failed) << QStringLiteral("Not saved");
    QTest::newRow("read-only") << int(LmPictureExport::SaveResult::FolderReadOnly) << QStringLiteral("Read-only");
    QTest::newRow("disk full") << int(LmPictureExport::SaveResult::DiskFull) << QStringLiteral("Disk full");
}

void tst_LmDisplaySaveSession::failureText()
{
    QFETCH(int, result);
    QFETCH(QString, text);
    QCOMPARE(LmDisplaySaveSession::failureText(LmPictureExport::SaveResult(result)), text);
}

void tst_LmDisplaySaveSession::saveAsTheModeWants_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("camera picture") << true;
    QTest::newRow("opened picture") << false;
}

// A camera picture is saved with its thumbnail; a picture saved over gets none. Either
// leaves the caption alone.
void tst_LmDisplaySaveSession::saveAsTheModeWants()
{
    QFETCH(bool, live);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("IMG_1.JPG"));
    LmDisplaySaveSession session(live);
    QSignalSpy caption(&session, &LmDisplaySaveSession::captionAsked);
    session.freeze();
    QVERIFY(session.save(cameraPicture(), path, kPageCaption));
    QCOMPARE(QImageReader(path).size(), QSize(320, 240));
    QCOMPARE(storedThumbnail(path).isNull(), !live);
    QVERIFY(caption.isEmpty());
    QVERIFY(!session.failureShown());
    // The view unfreezes once the saved picture is shown.
    QVERIFY(session.isFrozen());
}

// A save that did not reach the disk says why in place of the page's caption, which
// comes back with the next action.
void tst_LmDisplaySaveSession::failureCaptionUntilNextAction()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // A folder that is a file cannot be written into, not even by the administrator.
    const QString path = dir.filePath(QStringLiteral("blocker/IMG_2.JPG"));
    LmDisplaySaveSession session(true);
    QSignalSpy caption(&session, &LmDisplaySaveSession::captionAsked);
    session.freeze();
    expectFailureLog();
    QVERIFY(!session.save(cameraPicture(), path, kPageCaption));
    QVERIFY(!QFile::exists(path));
    QVERIFY(session.isFrozen());
    QVERIFY(session.failureShown());
    QCOMPARE(caption.count(), 1);
    QCOMPARE(caption.at(0).at(0).toString(), QStringLiteral("Not saved"));
    QCOMPARE(session.pageCaption(QStringLiteral("Not saved")), kPageCaption);

    // Tried again, it still fails: the page's caption stays the one to come back.
    expectFailureLog();
    QVERIFY(!session.save(cameraPicture(), path, QStringLiteral("Not saved")));
    session.endFailure(QStringLiteral("Not saved"));
    QCOMPARE(caption.count(), 3);
    QCOMPARE(caption.at(2).at(0).toString(), kPageCaption);
    QVERIFY(!session.failureShown());
    QCOMPARE(session.pageCaption(QStringLiteral("Next")), QStringLiteral("Next"));
    session.endFailure(kPageCaption);
    QCOMPARE(caption.count(), 3);
}

// A caption the page showed while the failure was shown is the page's, and stays.
void tst_LmDisplaySaveSession::pageCaptionShownMeanwhile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gone/IMG_3.JPG"));
    LmDisplaySaveSession session(false);
    QSignalSpy caption(&session, &LmDisplaySaveSession::captionAsked);
    expectFailureLog();
    QVERIFY(!session.save(cameraPicture(), path, kPageCaption));
    QCOMPARE(caption.count(), 1);
    session.endFailure(QStringLiteral("Another picture"));
    QCOMPARE(caption.count(), 1);
    QVERIFY(!session.failureShown());
}

QTEST_MAIN(tst_LmDisplaySaveSession)
#include "tst_lmdisplaysavesession.moc"
