// Runs from the program's folder in an installed tree (installtree.cmake copies it there),
// so everything below is looked up exactly where the installed program looks for it.

#include "app/lmstartup.h"
#include "app/mainwindow.h"
#include "camera/lmlibloader.h"
#include "core/maploader.h"
#include "picture/lmpicturefolder.h"
#include "tests/testtime.h"
#include "widgets/lmlaunchwidget.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QtTest>

// Checks an installed tree from inside it: initTestCase reads the folders and desktop id from the
// environment and fails first if they are unusable, so the later tests build paths from these
// fields without checking them again.
class tst_InstalledTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowShowsTheTextTable();
    void sampleLibraryIsFound();
    void cameraLibraryIsFound();
    void iconsShowTheLens_data();
    void iconsShowTheLens();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void desktopEntryNamesTheInstalledCommand();
    void installedCommandStarts();

private:
    // Canonical folder of the installed program; the comparisons below also use canonical paths,
    // so links in the install prefix do not cause mismatches.
    QString appDir;
    // Data folder holding applications/<id>.desktop and icons/hicolor/, taken from the environment
    // as given.
    QString dataDir;
    // Desktop file id; it also names the icon files, since iconsShowTheLens requires the entry's
    // Icon value to equal it.
    QString desktopId;
};

namespace {
// The value of a key in the main group of a desktop entry.
QString desktopEntryValue(const QString& file, const QString& key)
{
    // An entry that cannot be opened reads as an empty value, the same as a key that is not found.
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The '=' in the prefix stops a key from matching a longer key that starts with it, such as
    // Exec against ExecX; the first matching line in the file wins, whatever group it is in.
    const QString prefix = key + QLatin1Char('=');
    while (!entry.atEnd()) {
        // Trimming drops the newline that readLine keeps and any surrounding spaces, so only the
        // text after '=' is returned.
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}
} // namespace

void tst_InstalledTree::initTestCase()
{
    // canonicalFilePath is empty when the variable is unset or names no existing path, and the
    // next check turns that into a clear failure.
    appDir = QFileInfo(qEnvironmentVariable("SCOPORA_INSTALLED_APPDIR")).canonicalFilePath();
    QVERIFY2(!appDir.isEmpty(), "SCOPORA_INSTALLED_APPDIR names no folder; run through installtree.cmake");
    // The test binary itself must sit in that folder, because the lookups below start from the
    // running program's own folder.
    QCOMPARE(QCoreApplication::applicationDirPath(), appDir);
    dataDir = qEnvironmentVariable("SCOPORA_INSTALLED_DATADIR");
    desktopId = qEnvironmentVariable("SCOPORA_DESKTOP_ID");
    QVERIFY(QFileInfo(dataDir).isDir());
    QVERIFY(!desktopId.isEmpty());
}

void tst_InstalledTree::windowShowsTheTextTable()
{
    // LmStartup supplies the ratio the window is built with and then places it; the window must be
    // exposed before its pages are inspected.
    LmStartup startup;
    MainWindow window(startup.geometry().ratio, nullptr);
    startup.place(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.launchPage);
    // findChild returns the first QLabel below the start button, and its caption must match
    // exactly, case included.
    auto* caption = window.launchPage->startButton->findChild<QLabel*>();
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("GET STARTED"));
}

void tst_InstalledTree::sampleLibraryIsFound()
{
    // Samples are expected in a folder directly below the program's folder, and listSamples must
    // find at least one there.
    QCOMPARE(LmPictureFolder::samplePath(), appDir + QStringLiteral("/sample"));
    const QList<tagLM_FInfo> samples = LmPictureFolder::listSamples(LmPictureFolder::samplePath());
    QVERIFY(!samples.isEmpty());
    for (const tagLM_FInfo& sample : samples) {
        // canRead looks at the format and the start of the data without decoding the whole
        // picture, so a sample counts as readable as long as a reader for its format is available.
        QImageReader reader(sample.path);
        QVERIFY2(reader.canRead(), qPrintable(sample.path));
    }
}

void tst_InstalledTree::cameraLibraryIsFound()
{
    // The loader must find the camera library, and enumDevices, given an array of the largest
    // size, must report at least one device.
    QVERIFY(LmLibLoader::libs().isPresent());
    NexicamDevice devices[NEXICAM_MAX_DEVICES];
    QVERIFY(LmLibLoader::libs().enumDevices(devices) > 0);
}

void tst_InstalledTree::iconsShowTheLens_data()
{
    QTest::addColumn<int>("size");
    // One row for each bitmap size the hicolor theme is expected to hold, from 16 to 256 pixels
    // square.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

// Every size of the hicolor theme, and the scalable icon drawn like the largest of them.
void tst_InstalledTree::iconsShowTheLens()
{
    QFETCH(int, size);
    const QString icons = dataDir + QStringLiteral("/icons/hicolor/");
    const QString name = desktopEntryValue(dataDir + QStringLiteral("/applications/%1.desktop").arg(desktopId),
                                           QStringLiteral("Icon"));
    // The entry's Icon value is used as a bare name, and it must equal the desktop id so that both
    // name the same files.
    QCOMPARE(name, desktopId);
    const QImage png(icons + QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
    // A missing or unreadable PNG gives a null image of size 0x0, which fails here.
    QCOMPARE(png.size(), QSize(size, size));

    QSvgRenderer svg(icons + QStringLiteral("scalable/apps/%1.svg").arg(name));
    QVERIFY(svg.isValid());
    // A square view box lets the SVG fill the square image without being squeezed along one side.
    QCOMPARE(svg.viewBoxF().width(), svg.viewBoxF().height());
    QImage drawn(size, size, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    // With no target rectangle the SVG is drawn over the whole image, scaled to size by size.
    svg.render(&painter);
    painter.end();
    const QImage expected = png.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            // A pixel counts as differing when any channel, alpha included, is more than 8 apart.
            if (qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8
                || qAbs(qBlue(a) - qBlue(b)) > 8 || qAbs(qAlpha(a) - qAlpha(b)) > 8)
                ++differing;
        }
    }
    // At most half a percent of pixels may differ, by integer division: 256 gives 65536/200 = 327
    // pixels, while 16 gives 256/200 = 1.
    QVERIFY2(differing <= size * size / 200, qPrintable(QString::number(differing)));
}

void tst_InstalledTree::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The version line ends in the SCOPORA_VERSION value and a newline; outputs are compared as
    // prefixes, so --help only has to start with its usage line.
    const QString version = QStringLiteral("Scopora %1\n").arg(qEnvironmentVariable("SCOPORA_VERSION"));
    const QString xcb = QStringLiteral("xcb");
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << xcb << 0 << version << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << xcb << 0 << version << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << xcb << 0
                            << QStringLiteral("Usage: scopora [options]") << QString();
    // An unknown option exits with 2 and names the option on standard error without its dashes.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << xcb << 2 << QString()
                                    << QStringLiteral("scopora: Unknown option 'frobnicate'.");
    // As from a terminal with no desktop: a line of its own in place of the toolkit's abort.
    QTest::newRow("no display") << QStringList{} << QString() << 1 << QString()
                                << QStringLiteral("scopora: no display");
    // The version answer does not need a display: with no platform named it still prints and exits
    // with 0.
    QTest::newRow("--version, no display") << QStringList{QStringLiteral("--version")} << QString() << 0
                                           << version << QString();
}

// Without any display, and with the X11 platform that would abort the program had it made
// its window (or with no platform named at all): these only print.
void tst_InstalledTree::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All display variables and any inherited platform choice are removed so the child cannot
    // reach the test's own display; an empty platform column leaves QT_QPA_PLATFORM unset.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("SCOPORA_INSTALLED_COMMAND"), arguments);
    // The wait comes from LmTestTime; a program that hangs past it fails here instead of holding
    // up the run.
    QVERIFY(program.waitForFinished(LmTestTime::ms(20000)));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // NormalExit rules out a crash or an abort, where the exit code would carry no meaning.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(stdErr));
    // A zero exit must print only to standard output and a non-zero exit only to standard error,
    // and each expected text only has to be a prefix of what was printed.
    if (exitCode == 0) {
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        QCOMPARE(stdErr, QString());
    } else {
        QCOMPARE(stdOut, QString());
        QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
    }
}

// A desktop starts the entry's command from the path; the installed one is found there.
void tst_InstalledTree::desktopEntryNamesTheInstalledCommand()
{
    const QString entry = dataDir + QStringLiteral("/applications/%1.desktop").arg(desktopId);
    const QString command = qEnvironmentVariable("SCOPORA_INSTALLED_COMMAND");
    // The search path is only the installed command's folder, so a program of the same name
    // elsewhere on the system path cannot satisfy the test.
    const QStringList path{QFileInfo(command).absolutePath()};
    for (const QString& key : {QStringLiteral("Exec"), QStringLiteral("TryExec")}) {
        // Both Exec and TryExec must resolve, after links are followed, to the program in the
        // application folder.
        const QString found = QStandardPaths::findExecutable(desktopEntryValue(entry, key), path);
        QVERIFY2(!found.isEmpty(), qPrintable(key));
        QCOMPARE(QFileInfo(found).canonicalFilePath(), appDir + QStringLiteral("/scopora"));
    }
}

// The command on the path is a link; the program must start through it and stay up.
void tst_InstalledTree::installedCommandStarts()
{
    const QString command = qEnvironmentVariable("SCOPORA_INSTALLED_COMMAND");
    // The command must be a symbolic link whose target resolves to the program in the application
    // folder.
    QVERIFY2(QFileInfo(command).isSymLink(), qPrintable(command));
    QCOMPARE(QFileInfo(command).canonicalFilePath(), appDir + QStringLiteral("/scopora"));

    QProcess program;
    // Forwarded channels pass the program's output straight to the test's own output instead of
    // buffering it.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(command, QStringList());
    QVERIFY(program.waitForStarted());
    // Still running after three seconds counts as started and staying up, so waitForFinished
    // returning false is the passing case here.
    QVERIFY2(!program.waitForFinished(3000), "the installed program ended on its own");
    // terminate asks the program to end, and kill forces it if it has not ended within the wait,
    // so no program outlives the test.
    program.terminate();
    if (!program.waitForFinished(LmTestTime::ms(10000))) {
        program.kill();
        program.waitForFinished();
    }
}

QTEST_MAIN(tst_InstalledTree)
#include "tst_installedtree.moc"
