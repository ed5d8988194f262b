// Runs from the program's folder in an installed tree (installtree.cmake copies it there),
// so everything below is looked up exactly where the installed program looks for it.

#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "app/maploader.h"
#include "camera/lmlibloader.h"
#include "picture/lmpicturefolder.h"
#include "widgets/lmlaunchwidget.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

class tst_InstalledTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowShowsTheTextTable();
    void sampleLibraryIsFound();
    void cameraLibraryIsFound();
    void installedCommandStarts();

private:
    QString appDir;
};

void tst_InstalledTree::initTestCase()
{
    appDir = QFileInfo(qEnvironmentVariable("SCOPORA_INSTALLED_APPDIR")).canonicalFilePath();
    QVERIFY2(!appDir.isEmpty(), "SCOPORA_INSTALLED_APPDIR names no folder; run through installtree.cmake");
    QCOMPARE(QCoreApplication::applicationDirPath(), appDir);
}

void tst_InstalledTree::windowShowsTheTextTable()
{
    LmStartup startup;
    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.launchPage);
    auto* caption = window.launchPage->startButton->findChild<QLabel*>();
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("GET STARTED"));
}

void tst_InstalledTree::sampleLibraryIsFound()
{
    QCOMPARE(LmPictureFolder::samplePath(), appDir + QStringLiteral("/sample"));
    const QList<tagLM_FInfo> samples = LmPictureFolder::listSamples(LmPictureFolder::samplePath());
    QVERIFY(!samples.isEmpty());
    for (const tagLM_FInfo& sample : samples) {
        QImageReader reader(sample.path);
        QVERIFY2(reader.canRead(), qPrintable(sample.path));
    }
}

void tst_InstalledTree::cameraLibraryIsFound()
{
    QVERIFY(LmLibLoader::libs().isPresent());
    NexicamDevice devices[NEXICAM_MAX_DEVICES];
    QVERIFY(LmLibLoader::libs().enumDevices(devices) > 0);
}

// The command on the path is a link; the program must start through it and stay up.
void tst_InstalledTree::installedCommandStarts()
{
    const QString command = qEnvironmentVariable("SCOPORA_INSTALLED_COMMAND");
    QVERIFY2(QFileInfo(command).isSymLink(), qPrintable(command));
    QCOMPARE(QFileInfo(command).canonicalFilePath(), appDir + QStringLiteral("/scopora"));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(command, QStringList());
    QVERIFY(program.waitForStarted());
    QVERIFY2(!program.waitForFinished(3000), "the installed program ended on its own");
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }
}

QTEST_MAIN(tst_InstalledTree)
#include "tst_installedtree.moc"
