/*
 * Collects every id passed as a string literal to value(...) in the program's source folders, and
 * checks that the text table loaded for the C locale gives each one non-blank text. The scan
 * matches only that literal call form. Ids built at run time are not seen.
 */
#include "app/maploader.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Every text id the program asks for must have an English text in the shipped table.
class tst_TextTable : public QObject
{
    Q_OBJECT
private slots:
    void everyIdHasEnglish();
};

void tst_TextTable::everyIdHasEnglish()
{
    // Clearing first means only the table read by init is checked, with nothing left over from
    // earlier inserts.
    MapLoader::instance().clear();
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());

    const QRegularExpression use(QStringLiteral("value\\(\\s*\"(id_[A-Za-z0-9_]+)\"\\s*\\)"));
    QSet<QString> ids;
    for (const char* folder : {"app", "widgets", "camera", "picture", "annotation", "guides"}) {
        QDirIterator it(QStringLiteral(SCOPORA_SOURCE_DIR "/") + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            auto match = use.globalMatch(QString::fromUtf8(file.readAll()));
            while (match.hasNext())
                ids.insert(match.next().captured(1));
        }
    }
    // Guards against a scan that found nothing, which would otherwise pass with an empty list.
    QVERIFY2(ids.contains(QStringLiteral("id_start")), "the scan found the launch screen's ids");

    QStringList missing;
    for (const QString& id : qAsConst(ids)) {
        // Text made only of whitespace counts as missing.
        if (MapLoader::instance().value(id.toLatin1().constData()).trimmed().isEmpty())
            missing << id;
    }
    // Sorting keeps the failure message in a stable order.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable("no English text for: " + missing.join(", ")));
}

QTEST_APPLESS_MAIN(tst_TextTable)
#include "tst_texttable.moc"
