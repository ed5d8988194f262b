/*
 * Checks the MapLoader singleton, which maps string ids to texts read from XML tables. It covers
 * the language code chosen for a locale and the rules for reading a table. It also covers how init
 * finds the language file in the i18n folder or the program folder, fills missing ids first from
 * en.xml and then from the compiled-in English table, and refuses a damaged or oversized file as a
 * whole. initTestCase reads the compiled-in table alone into builtIn, so the other slots can count
 * and compare against it. init clears the singleton before each slot, so every count starts from
 * nothing, and each slot writes its files into its own subfolder of the one temporary folder.
 */
#include "core/maploader.h"

#include "tests/picture/filetesthelpers.h"

#include <QXmlStreamReader>
#include <QtTest>

#include <sys/stat.h>

class tst_MapLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void languageCode_data();
    void languageCode();
    void loadRules();
    void fillsFromEnglish_data();
    void fillsFromEnglish();
    void otherLanguageReadsEnglish();
    void noTablesAtAll();
    void builtInFillsWhatTheFileLacks_data();
    void builtInFillsWhatTheFileLacks();
    void damagedTable_data();
    void damagedTable();
    void tableSizes_data();
    void tableSizes();
    void unknownIdIsEmpty();

private:
    void write(const QString& path, const QByteArray& content);
    // Shared by all slots and removed after the last one.
    QTemporaryDir dir;
    // The compiled-in English table, read alone.
    QMap<QString, QString> builtIn;
};

void tst_MapLoader::initTestCase()
{
    MapLoader& m = MapLoader::instance();
    // Emptied first, since init only runs before each of the other slots.
    m.clear();
    // Loaded alone, with no file tables, so what remains is exactly the compiled-in entries.
    m.loadXML(QLatin1String(MapLoader::kBuiltInEnglish), false);
    // The ids the tests' own tables use are none of the program's.
    QVERIFY(m.count() > 50);
    QVERIFY(!m.value("id_title").isEmpty());
    // None of the tests' ids is compiled in, so each file id adds exactly one to a count such as 2
    // + builtIn.size().
    QVERIFY(m.value("id_a").isEmpty() && m.value("id_b").isEmpty() && m.value("id_pad").isEmpty());
    QFile file(QLatin1String(MapLoader::kBuiltInEnglish));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("str")) {
            const QString id = reader.attributes().value("id").toString();
            // value takes a char pointer, so the id is passed as Latin-1; the map records the text
            // the loader keeps for each id.
            builtIn.insert(id, m.value(id.toLatin1().constData()));
        }
    }
    // Equal sizes show that the loader counts each distinct id once, just as the map does.
    QCOMPARE(builtIn.size(), m.count());
}

void tst_MapLoader::init()
{
    MapLoader::instance().clear();
    QVERIFY(dir.isValid());
}

void tst_MapLoader::write(const QString& path, const QByteArray& content)
{
    // Creates the parent folders first, since many slots write into i18n folders that do not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, content);
}

void tst_MapLoader::languageCode_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("code");
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << "fr";
    // Taiwan, Hong Kong and Macau map to hant, while mainland China and Singapore map to hans: the
    // region decides, not only the language.
    QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "hant";
    QTest::newRow("zh_HK") << QLocale(QLocale::Chinese, QLocale::HongKong) << "hant";
    QTest::newRow("zh_MO") << QLocale(QLocale::Chinese, QLocale::Macau) << "hant";
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << "hans";
    QTest::newRow("zh_SG") << QLocale(QLocale::Chinese, QLocale::Singapore) << "hans";
    // Brazilian Portuguese has its own code, ptbr; Dutch maps to du.
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "ptbr";
    QTest::newRow("pt_PT") << QLocale(QLocale::Portuguese, QLocale::Portugal) << "pt";
    QTest::newRow("nl_NL") << QLocale(QLocale::Dutch, QLocale::Netherlands) << "du";
    QTest::newRow("ca_ES") << QLocale(QLocale::Catalan, QLocale::Spain) << "ca";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "de";
    QTest::newRow("id_ID") << QLocale(QLocale::Indonesian, QLocale::Indonesia) << "id";
    QTest::newRow("it_IT") << QLocale(QLocale::Italian, QLocale::Italy) << "it";
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << "ja";
    QTest::newRow("ko_KR") << QLocale(QLocale::Korean, QLocale::SouthKorea) << "ko";
    QTest::newRow("pl_PL") << QLocale(QLocale::Polish, QLocale::Poland) << "pl";
    QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << "ru";
    QTest::newRow("es_MX") << QLocale(QLocale::Spanish, QLocale::Mexico) << "es";
    QTest::newRow("th_TH") << QLocale(QLocale::Thai, QLocale::Thailand) << "th";
    QTest::newRow("tr_TR") << QLocale(QLocale::Turkish, QLocale::Turkey) << "tr";
    QTest::newRow("uk_UA") << QLocale(QLocale::Ukrainian, QLocale::Ukraine) << "uk";
    // A language with no code of its own, and the C locale, both map to en.
    QTest::newRow("sv_SE") << QLocale(QLocale::Swedish, QLocale::Sweden) << "en";
    QTest::newRow("C") << QLocale::c() << "en";
}

void tst_MapLoader::languageCode()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, code);
    QCOMPARE(MapLoader::languageCode(locale), code);
}

void tst_MapLoader::loadRules()
{
    const QString path = dir.filePath("rules.xml");
    write(path, "<?xml version=\"1.0\"?>\n"
                "<root><other><str id=\"id_other\" val=\"not read\"/></other>\n"
                "<string>\n"
                "  <str id=\"id_a\" val=\"first\"/>\n"
                "  <str id=\"id_a\" val=\"second\"/>\n"
                "  <!-- comment --> text node\n"
                "  <STR id=\"id_case\" val=\"wrong case\"/>\n"
                "  <str id=\"id_noval\"/>\n"
                "  <str val=\"no id\"/>\n"
                "  <str id=\"id_ent\" val=\"a &amp; b &lt;i&gt;\"/>\n"
                "  <group><str id=\"id_nested\" val=\"too deep\"/></group>\n"
                "</string>\n"
                "<string><str id=\"id_second_table\" val=\"ignored\"/></string></root>\n");
    MapLoader& m = MapLoader::instance();
    // Only the direct str children of the first string element are read, wherever that element
    // sits; other elements, a second table, nested entries and a differently cased tag are
    // skipped.
    m.loadXML(path, false);

    QCOMPARE(m.value("id_a"), QStringLiteral("second")); // last wins in a language file
    QCOMPARE(m.value("id_ent"), QStringLiteral("a & b <i>"));
    // A str without an id is stored under the empty id.
    QCOMPARE(m.value(""), QStringLiteral("no id"));
    // Without val, the id is still stored, with an empty text.
    QVERIFY(m.value("id_noval").isEmpty());
    QVERIFY(m.value("id_case").isEmpty());
    QVERIFY(m.value("id_nested").isEmpty());
    QVERIFY(m.value("id_other").isEmpty());
    QVERIFY(m.value("id_second_table").isEmpty());
    // Four entries: id_a, id_ent, id_noval and the empty id.
    QCOMPARE(m.count(), 4);

    // As a filler the first occurrence wins and present ids are kept.
    m.clear();
    // Entered as present but empty before the file is read as a filler.
    m.insert("id_noval", QString(), false);
    m.loadXML(path, true);
    QCOMPARE(m.value("id_a"), QStringLiteral("first"));
    QVERIFY(m.value("id_noval").isEmpty());
}

void tst_MapLoader::fillsFromEnglish_data()
{
    // How the folder looks; "fr" is the system language.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("expectedA"); // value of id_a
    QTest::addColumn<QString>("expectedB"); // value of id_b (only English has it)

    // English is read as a filler after French, so id_b takes its first value, "en b", and id_a
    // stays French.
    QTest::newRow("french wins, english fills") << "good" << "fr a" << "en b";
    // An empty French text counts as present, and English does not replace it.
    QTest::newRow("empty val not filled") << "emptyval" << "" << "en b";
    // With no i18n folder, or with i18n as a plain file, the tables are looked for in the program
    // folder itself.
    QTest::newRow("no i18n folder: executable folder") << "flat" << "fr a" << "en b";
    QTest::newRow("i18n is a file") << "i18nfile" << "fr a" << "en b";
    // From this row down, the French file is refused whole, so English supplies id_a too.
    QTest::newRow("language file missing") << "missing" << "en a" << "en b";
    QTest::newRow("language file empty") << "empty" << "en a" << "en b";
    QTest::newRow("language file malformed") << "malformed" << "en a" << "en b";
    QTest::newRow("language file has no table") << "notable" << "en a" << "en b";
    QTest::newRow("language file unreadable") << "directory" << "en a" << "en b";
    // A FIFO with no writer must be refused rather than opened, or init would block.
    QTest::newRow("language file is a FIFO") << "fifo" << "en a" << "en b";
    // Forty thousand nested elements are refused rather than read.
    QTest::newRow("language file nested 40000 deep") << "deep" << "en a" << "en b";
    QTest::newRow("table a few levels down: read") << "wrapped" << "fr a" << "en b";
}

void tst_MapLoader::fillsFromEnglish()
{
    QFETCH(QString, layout);
    QFETCH(QString, expectedA);
    QFETCH(QString, expectedB);

    const QString app = dir.filePath(layout);
    QDir().mkpath(app);
    const QByteArray en = "<string><str id=\"id_a\" val=\"en a\"/><str id=\"id_b\" val=\"en b\"/>"
                          "<str id=\"id_b\" val=\"en b later\"/></string>";
    const QByteArray fr = "<string><str id=\"id_a\" val=\"fr a\"/></string>";
    QString folder = app + "/i18n";
    // flat and i18nfile put both tables straight into the program folder.
    if (layout == "flat" || layout == "i18nfile")
        folder = app;
    if (layout == "i18nfile")
        write(app + "/i18n", "not a folder");
    write(folder + "/en.xml", en);
    if (layout == "good" || layout == "flat" || layout == "i18nfile")
        write(folder + "/fr.xml", fr);
    else if (layout == "emptyval")
        write(folder + "/fr.xml", "<string><str id=\"id_a\" val=\"\"/></string>");
    else if (layout == "empty")
        write(folder + "/fr.xml", "");
    else if (layout == "malformed")
        write(folder + "/fr.xml", "<string><str id=\"id_a\" val=\"fr a\"></string>");
    else if (layout == "notable")
        write(folder + "/fr.xml", "<strings><str id=\"id_a\" val=\"fr a\"/></strings>");
    else if (layout == "directory")
        QDir().mkpath(folder + "/fr.xml");
    else if (layout == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(folder + "/fr.xml").constData(), 0600) == 0);
    else if (layout == "deep")
        write(folder + "/fr.xml", "<string><str id=\"id_a\" val=\"fr a\"/>" + QByteArray("<x>").repeated(40000)
                                      + QByteArray("</x>").repeated(40000) + "</string>");
    else if (layout == "wrapped")
        write(folder + "/fr.xml", "<a><b><c><string><str id=\"id_a\" val=\"fr a\"/></string></c></b></a>");

    // The French locale makes fr.xml the language file and en.xml the filler.
    MapLoader::instance().init(app, QLocale(QLocale::French, QLocale::France));
    QCOMPARE(MapLoader::instance().value("id_a"), expectedA);
    QCOMPARE(MapLoader::instance().value("id_b"), expectedB);
    // id_a and id_b on top of every compiled-in id, in every layout.
    QCOMPARE(MapLoader::instance().count(), 2 + builtIn.size());
}

void tst_MapLoader::otherLanguageReadsEnglish()
{
    const QString app = dir.filePath("swedish");
    write(app + "/i18n/en.xml", "<string><str id=\"id_b\" val=\"one\"/>"
                                "<str id=\"id_b\" val=\"two\"/></string>");
    write(app + "/i18n/sv.xml", "<string><str id=\"id_b\" val=\"svenska\"/></string>");
    // Swedish maps to en, so sv.xml is never looked at and en.xml is read as the language file.
    MapLoader::instance().init(app, QLocale(QLocale::Swedish, QLocale::Sweden));
    // English is the language file here, so its last entry wins.
    QCOMPARE(MapLoader::instance().value("id_b"), QStringLiteral("two"));
}

void tst_MapLoader::noTablesAtAll()
{
    const QString app = dir.filePath("nothing");
    QDir().mkpath(app + "/i18n");
    // With neither en.xml nor de.xml, only the compiled-in table is left to fill.
    MapLoader::instance().init(app, QLocale(QLocale::German, QLocale::Germany));
    // The compiled-in English, whole.
    QCOMPARE(MapLoader::instance().count(), builtIn.size());
    for (auto it = builtIn.cbegin(); it != builtIn.cend(); ++it)
        QCOMPARE(MapLoader::instance().value(it.key().toLatin1().constData()), it.value());
}

void tst_MapLoader::builtInFillsWhatTheFileLacks_data()
{
    QTest::addColumn<QByteArray>("enXml");
    QTest::addColumn<QString>("title"); // value of id_title
    QTest::addColumn<bool>("ownEntry"); // id_a of the file is read
    QTest::newRow("sound, without the title")
        << QByteArray("<string><str id=\"id_a\" val=\"a\"/></string>") << builtIn.value("id_title") << true;
    QTest::newRow("sound, its own title")
        << QByteArray("<string><str id=\"id_title\" val=\"Mine\"/><str id=\"id_a\" val=\"a\"/></string>")
        << "Mine" << true;
    QTest::newRow("an empty title stays empty")
        << QByteArray("<string><str id=\"id_title\" val=\"\"/><str id=\"id_a\" val=\"a\"/></string>") << ""
        << true;
    // A file cut off mid-tag is refused whole, so even its complete id_a entry is not taken.
    QTest::newRow("cut short") << QByteArray("<string><str id=\"id_a\" val=\"a\"/><str id=\"id_ti")
                               << builtIn.value("id_title") << false;
    // Bytes that are not XML at all are refused the same way.
    QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n") << builtIn.value("id_title") << false;
}

// An English file beside the program that is damaged, or lacks ids, leaves nothing
// wordless: the compiled-in table fills in, never over what the file says.
void tst_MapLoader::builtInFillsWhatTheFileLacks()
{
    QFETCH(QByteArray, enXml);
    QFETCH(QString, title);
    QFETCH(bool, ownEntry);
    // Each row gets a folder named by its data tag, so rows never see each other's files.
    const QString app = dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    write(app + "/i18n/en.xml", enXml);
    MapLoader::instance().init(app, QLocale(QLocale::Swedish, QLocale::Sweden));
    QCOMPARE(MapLoader::instance().value("id_title"), title);
    QCOMPARE(MapLoader::instance().value("id_a"), QString(ownEntry ? "a" : ""));
    QCOMPARE(MapLoader::instance().value("id_content1"), builtIn.value("id_content1"));
    // id_title is already a compiled-in id, so only id_a can add one.
    QCOMPARE(MapLoader::instance().count(), builtIn.size() + (ownEntry ? 1 : 0));
}

void tst_MapLoader::damagedTable_data()
{
    // What stands in the language file's table, once or under 40000 nested elements.
    QTest::addColumn<QByteArray>("prolog");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("deep");
    QTest::addColumn<bool>("read"); // the file's entries are taken

    const QByteArray plain = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray good = "<str id=\"id_a\" val=\"fr a\"/>";
    const struct
    {
        const char* name;
        QByteArray prolog;
        QByteArray entry;
    } triggers[] = {
        {"undeclared prefix", plain, good + "<x:note/>"},
        {"undeclared entity", plain, "<str id=\"id_a\" val=\"fr&nbsp;a\"/>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"bogus\"?>\n", good},
        {"version 1.1", "<?xml version=\"1.1\"?>\n", good},
        {"duplicate attribute", plain, "<str id=\"id_a\" id=\"id_b\" val=\"fr a\"/>"},
        {"character zero", plain, "<str id=\"id_a\" val=\"fr&#0;a\"/>"},
        {"control character in an attribute", plain, "<str id=\"id_a\" val=\"fr\x01" "a\"/>"},
    };
    for (const auto& t : triggers) {
        for (const bool deep : {false, true})
            QTest::addRow("%s%s", t.name, deep ? ", 40000 deep" : "") << t.prolog << t.entry << deep << false;
    }
    QTest::newRow("sound") << plain << good << false << true;
}

void tst_MapLoader::damagedTable()
{
    QFETCH(QByteArray, prolog);
    QFETCH(QByteArray, entry);
    QFETCH(bool, deep);
    QFETCH(bool, read);

    const QString app = dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    write(app + "/i18n/en.xml", "<string><str id=\"id_a\" val=\"en a\"/><str id=\"id_b\" val=\"en b\"/></string>");
    const QByteArray nest = deep ? QByteArray("<x>").repeated(40000) : QByteArray();
    const QByteArray unnest = deep ? QByteArray("</x>").repeated(40000) : QByteArray();
    write(app + "/i18n/fr.xml", prolog + "<string>" + entry + nest + unnest + "</string>\n");

    // Refused as a whole, as if missing: English fills every text.
    MapLoader::instance().init(app, QLocale(QLocale::French, QLocale::France));
    QCOMPARE(MapLoader::instance().value("id_a"), QString(read ? "fr a" : "en a"));
    QCOMPARE(MapLoader::instance().value("id_b"), QString("en b"));
    QCOMPARE(MapLoader::instance().count(), 2 + builtIn.size());

    // The same file as the English table itself: the compiled-in English alone, no crash.
    MapLoader::instance().clear();
    QVERIFY(QFile::remove(app + "/i18n/en.xml"));
    QVERIFY(QFile::rename(app + "/i18n/fr.xml", app + "/i18n/en.xml"));
    // The C locale maps to en, so the damaged file is now the language file and only the
    // compiled-in table can fill in.
    MapLoader::instance().init(app, QLocale::c());
    // A refused file adds nothing; the sound one adds only id_a.
    QCOMPARE(MapLoader::instance().count(), (read ? 1 : 0) + builtIn.size());
    QCOMPARE(MapLoader::instance().value("id_title"), builtIn.value("id_title"));
}

void tst_MapLoader::tableSizes_data()
{
    QTest::addColumn<qint64>("size"); // bytes of the language file
    QTest::addColumn<bool>("sparse"); // a hole, as truncate makes it, or a table of entries
    QTest::addColumn<bool>("read");

    // The limit lies between 4 MiB and one byte more: 4,194,304 bytes are read, 4,194,305 are not.
    QTest::newRow("3.9 MiB table") << qint64(3900) * 1024 << false << true;
    QTest::newRow("4 MiB table") << qint64(4) * 1024 * 1024 << false << true;
    QTest::newRow("4 MiB and a byte") << qint64(4) * 1024 * 1024 + 1 << false << false;
    QTest::newRow("12 MB table") << qint64(12) * 1000 * 1000 << false << false;
    // A sparse 1.5 GB file takes no disk space, yet its size alone gets it refused like the
    // others.
    QTest::newRow("1.5 GB sparse") << qint64(1500) * 1000 * 1000 << true << false;
}

void tst_MapLoader::tableSizes()
{
    QFETCH(qint64, size);
    QFETCH(bool, sparse);
    QFETCH(bool, read);

    const QString app = dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    write(app + "/i18n/en.xml", "<string><str id=\"id_a\" val=\"en a\"/><str id=\"id_b\" val=\"en b\"/></string>");
    const QString path = app + "/i18n/fr.xml";
    if (sparse) {
        write(path, "<string><str id=\"id_a\" val=\"fr a\"/>");
        // truncate extends the file to the given size with a hole, so the size counts without the
        // bytes being written.
        QCOMPARE(QProcess::execute("truncate", {"-s", QString::number(size), path}), 0);
    } else {
        // Entries up to the size, the closing tag padded with blanks to it exactly.
        const QByteArray head = "<string><str id=\"id_a\" val=\"fr a\"/>";
        const QByteArray tail = "</string>";
        const QByteArray filler = "<str id=\"id_pad\" val=\"0123456789abcdef0123456789abcdef\"/>\n";
        QByteArray content = head;
        content.reserve(int(size));
        // Adds whole filler entries as long as one more still leaves room for the closing tag.
        while (content.size() + filler.size() + tail.size() <= size)
            content += filler;
        // Blanks fill the gap that remains, so for 4 MiB the file comes to exactly 4,194,304
        // bytes.
        content += QByteArray(int(size) - content.size() - tail.size(), ' ') + tail;
        QCOMPARE(qint64(content.size()), size);
        write(path, content);
    }
    QCOMPARE(QFileInfo(path).size(), size);

    MapLoader::instance().init(app, QLocale(QLocale::French, QLocale::France));
    QCOMPARE(MapLoader::instance().value("id_a"), QString(read ? "fr a" : "en a"));
    QCOMPARE(MapLoader::instance().value("id_b"), QString("en b"));
    // A file that is read adds id_a, id_b and id_pad; a refused one leaves only id_a and id_b from
    // English.
    QCOMPARE(MapLoader::instance().count(), (read ? 3 : 2) + builtIn.size());
}

void tst_MapLoader::unknownIdIsEmpty()
{
    MapLoader::instance().insert("id_known", "known", false);
    // An id that was never inserted gives an empty text, not an error.
    const QString& missing = MapLoader::instance().value("id_never_defined");
    QVERIFY(missing.isEmpty());
    QCOMPARE(MapLoader::instance().value("id_known"), QStringLiteral("known"));
}

// No application object is created, since these slots need none.
QTEST_APPLESS_MAIN(tst_MapLoader)
#include "tst_maploader.moc"
