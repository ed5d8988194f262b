#include "picture/lmpicturelister.h"

#include "tests/picture/filetesthelpers.h"
#include "tests/testtime.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {

// The lists a lister delivered, in order.
struct Delivered
{
    explicit Delivered(LmPictureLister* lister)
    {
        QObject::connect(lister, &LmPictureLister::listed, lister,
                         [this](const QList<tagLM_FInfo>& files) { lists.append(files); });
    }
    int size() const { return lists.size(); }
    QStringList namesAt(int i) const { return names(lists.value(i)); }
    QList<QList<tagLM_FInfo>> lists;
};

// Every listing handed to a worker has finished, and what it sent back has arrived.
void drain()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class tst_LmPictureLister : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsLater();
    void latestOnly();
    void cancelled();
    void goneBeforeItsList();
    void missingFolder();

private:
    QString folder(const QString& name) const { return m_home.path() + "/Documents/" + name; }
    QTemporaryDir m_home;
};

void tst_LmPictureLister::initTestCase()
{
    qputenv("HOME", QFile::encodeName(m_home.path()));
    for (const QString& name : {QString("a"), QString("b")})
        QVERIFY(QDir().mkpath(folder(name)));
    int age = 100;
    for (const char* name : {"IMG_1.jpg", "IMG_2.png", "IMG_3.gif", "IMG_4.JPG"}) {
        writeFile(folder("a") + "/" + name, "x");
        setAge(folder("a") + "/" + name, age -= 10);
    }
    writeFile(folder("b") + "/02_blue_cell.jpg", "x");
    writeFile(folder("b") + "/01_red_onion.jpg", "x");
}

// The list comes through the event loop, as the folder lists it: newest first.
void tst_LmPictureLister::listsLater()
{
    LmPictureLister lister(nullptr);
    Delivered listed(&lister);
    lister.list(folder("a"), LmPictureLister::Pictures);
    QVERIFY(lister.isBusy());
    QCOMPARE(listed.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 1, LmTestTime::ms(10000));
    QVERIFY(!lister.isBusy());
    QCOMPARE(listed.namesAt(0), QStringList({"IMG_4", "IMG_2", "IMG_1"}));

    lister.list(folder("b"), LmPictureLister::Samples);
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 2, LmTestTime::ms(10000));
    QCOMPARE(listed.namesAt(1), QStringList({"red onion", "blue cell"}));
}

// A second request before the first is delivered: only the second one's list arrives.
void tst_LmPictureLister::latestOnly()
{
    LmPictureLister lister(nullptr);
    Delivered listed(&lister);
    lister.list(folder("a"), LmPictureLister::Pictures);
    lister.list(folder("b"), LmPictureLister::Samples);
    drain();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.namesAt(0), QStringList({"red onion", "blue cell"}));
}

void tst_LmPictureLister::cancelled()
{
    LmPictureLister lister(nullptr);
    Delivered listed(&lister);
    lister.list(folder("a"), LmPictureLister::Pictures);
    lister.cancel();
    QVERIFY(!lister.isBusy());
    drain();
    QCOMPARE(listed.size(), 0);
}

// The page goes while its folder is listed: the list is dropped, nothing reaches the
// freed lister (the sanitizer build sees it), and a new lister lists as ever.
void tst_LmPictureLister::goneBeforeItsList()
{
    for (int i = 0; i < 20; ++i) {
        auto lister = std::make_unique<LmPictureLister>(nullptr);
        lister->list(folder("a"), LmPictureLister::Pictures);
    }
    drain();
    LmPictureLister lister(nullptr);
    Delivered listed(&lister);
    lister.list(folder("a"), LmPictureLister::Pictures);
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 1, LmTestTime::ms(10000));
    QCOMPARE(listed.lists.at(0).size(), 3);
}

// The picture folder is made where it is missing, inside the home only; a folder that
// cannot be made lists empty. Other folders are only listed.
void tst_LmPictureLister::missingFolder()
{
    LmPictureLister lister(nullptr);
    Delivered listed(&lister);
    lister.list(folder("new/Scopora"), LmPictureLister::SavedPictures);
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 1, LmTestTime::ms(10000));
    QVERIFY(listed.lists.at(0).isEmpty());
    QVERIFY(QFileInfo(folder("new/Scopora")).isDir());

    QTemporaryDir outside;
    lister.list(outside.path() + "/Scopora", LmPictureLister::SavedPictures);
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 2, LmTestTime::ms(10000));
    QVERIFY(listed.lists.at(1).isEmpty());
    QVERIFY(!QFileInfo::exists(outside.path() + "/Scopora"));

    lister.list(folder("other/Scopora"), LmPictureLister::Pictures);
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 3, LmTestTime::ms(10000));
    QVERIFY(listed.lists.at(2).isEmpty());
    QVERIFY(!QFileInfo::exists(folder("other")));
}

QTEST_MAIN(tst_LmPictureLister)
#include "tst_lmpicturelister.moc"
