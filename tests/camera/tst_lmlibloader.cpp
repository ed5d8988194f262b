// The binding against libraries that are missing, incomplete or misbehaving.

#include "camera/lmlibloader.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtTest>

// Checks LmLibLoader against library files built into the executable's folder: one complete, one
// missing an entry point, one that reports more devices than a list holds.
class tst_LmLibLoader : public QObject
{
    Q_OBJECT

private slots:
    void completeLibrary();
    void missingOrIncomplete_data();
    void missingOrIncomplete();
    void enumKeptToTheList();

private:
    static QString beside(const char* name)
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    }
};

void tst_LmLibLoader::completeLibrary()
{
    LmLibLoader loader;
    loader.initLoader(beside("nexicam"));
    QVERIFY(loader.isPresent());
    QVERIFY(loader.Nexicam_set_Filter && loader.Nexicam_Snap && loader.Nexicam_Hotplug
            && loader.Nexicam_Stop_Stream && loader.Nexicam_Start_StreamPushMode);
    // The process-wide binding loads the same file from the executable's folder.
    QVERIFY(LmLibLoader::libs().isPresent());
    // libs() hands out the same object on every call.
    QCOMPARE(&LmLibLoader::libs(), &LmLibLoader::libs());
    // Equal function addresses show that both bindings resolve into the same loaded library.
    QVERIFY(LmLibLoader::libs().Nexicam_Open == loader.Nexicam_Open);
}

void tst_LmLibLoader::missingOrIncomplete_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("no such file") << beside("no_such_library");
    // A library that lacks one entry point is treated like a missing file.
    QTest::newRow("PullImage missing") << beside("nexicam_nopull");
}

void tst_LmLibLoader::missingOrIncomplete()
{
    QFETCH(QString, file);
    LmLibLoader loader;
    loader.initLoader(file);
    QVERIFY(!loader.isPresent());
    // Nothing stays bound, not even the names that were found.
    QVERIFY(!loader.Nexicam_Enum && !loader.Nexicam_Open && !loader.Nexicam_set_Filter
            && !loader.Nexicam_Hotplug && !loader.Nexicam_PullImage);
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    // With nothing bound, enumDevices returns 0 and writes no devices.
    QCOMPARE(loader.enumDevices(list), 0u);
}

void tst_LmLibLoader::enumKeptToTheList()
{
    LmLibLoader loader;
    loader.initLoader(beside("nexicam_greedy"));
    QVERIFY(loader.isPresent());
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    // The raw call passes through the library's claim of 40 devices, while enumDevices caps the
    // count at the list's size so callers never read past it.
    QCOMPARE(loader.Nexicam_Enum(list), 40u); // what it claims
    QCOMPARE(loader.enumDevices(list), unsigned(NEXICAM_MAX_DEVICES));
    // Entry 15, the last one in a full list, was still filled by the library.
    QCOMPARE(list[15].deviceId[0], 'p');
}

QTEST_MAIN(tst_LmLibLoader)
#include "tst_lmlibloader.moc"
