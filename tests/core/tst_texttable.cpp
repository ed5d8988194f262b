/*
 * Scans the program's own sources for string literals shaped like text ids, and checks that each
 * one has a non-blank English text in the table MapLoader loads. stringLiterals() is a small C++
 * lexer: it skips line and block comments, reads raw strings by their delimiter, and honours
 * backslash escapes and digit separators. wholeId() then keeps only the literals that are a whole
 * id. literals() pins the lexer's behaviour on small sources, and everyIdHasEnglish() runs it over
 * the source folders after reloading the table for the C locale.
 */
#include "core/maploader.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace {

bool isIdentifierChar(QChar c)
{
    // An R that follows a letter, digit or underscore belongs to a name, so it is not read as a
    // raw-string prefix unless that character is one of the encoding prefixes u, 8, U or L.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The contents of every string literal of a C++ source, comments skipped, so an id counts
// wherever the program keeps it: passed to value(), to a helper, or held in a table.
QStringList stringLiterals(const QString& source)
{
    QStringList literals;
    const int n = source.size();
    int i = 0;
    while (i < n) {
        const QChar c = source.at(i);
        // QChar() at the very end, so a trailing '/' matches neither comment opener.
        const QChar next = i + 1 < n ? source.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const int end = source.indexOf(QLatin1Char('\n'), i);
            // The newline itself is left for the next pass; with no newline, the rest of the
            // source is comment.
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = source.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment swallows the rest of the source.
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"')
                   && (i == 0 || !isIdentifierChar(source.at(i - 1))
                       || QStringLiteral("u8uUL").contains(source.at(i - 1)))) {
            // R"delimiter( ... )delimiter"
            const int open = source.indexOf(QLatin1Char('('), i + 2);
            // A raw string with no opening parenthesis ends the scan, and the literals found so
            // far are still returned.
            if (open < 0)
                break;
            // For R"x( the delimiter is x, and the literal ends only at )x". A )" inside the body,
            // as in the raw string test row, does not end it.
            const QString close = QLatin1Char(')') + source.mid(i + 2, open - i - 2)
                                  + QLatin1Char('"');
            const int end = source.indexOf(close, open + 1);
            if (end < 0)
                break;
            // Raw bodies are kept verbatim, with no escape handling.
            literals << source.mid(open + 1, end - open - 1);
            i = end + close.size();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote after a digit is a digit separator (1'000), not a character literal.
            if (c == QLatin1Char('\'') && i > 0 && source.at(i - 1).isLetterOrNumber()) {
                // In 1'000 the quote follows 1, so it is stepped over and 000 is not read as a
                // character literal.
                ++i;
                continue;
            }
            int j = i + 1;
            QString text;
            // Reading stops at the matching quote or at a newline, so an unterminated literal
            // cannot run past its line.
            while (j < n && source.at(j) != c && source.at(j) != QLatin1Char('\n')) {
                if (source.at(j) == QLatin1Char('\\') && j + 1 < n)
                    text += source.at(j++);
                text += source.at(j++);
            }
            // Character literals are consumed but never returned.
            if (c == QLatin1Char('"'))
                literals << text;
            // Steps past the closing quote, or past the newline when the literal is unterminated.
            i = j + 1;
        } else {
            ++i;
        }
    }
    return literals;
}

const QRegularExpression& wholeId()
{
    // Anchored at both ends: id_ alone, myid_a, or a literal with a space is not an id.
    static const QRegularExpression pattern(QStringLiteral("^id_[A-Za-z0-9_]+$"));
    return pattern;
}

} // namespace

// Every text id the program can ask for must have an English text in the shipped table.
class tst_TextTable : public QObject
{
    Q_OBJECT
private slots:
    void literals_data();
    void literals();
    void everyIdHasEnglish();
};

void tst_TextTable::literals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("lookup") << "t = loader.value(\"id_a\");" << QStringList{"id_a"};
    QTest::newRow("table") << "const Section k[] = {{\"id_a\", \":x.svg\"}, {\"id_b\", \"\"}};"
                           << QStringList{"id_a", "id_b"};
    QTest::newRow("helper") << "makeRow(\"id_a\", label);\nrow(QStringLiteral(\"id_b\"));"
                            << QStringList{"id_a", "id_b"};
    QTest::newRow("line comment") << "// \"id_a\"\nf(\"id_b\");" << QStringList{"id_b"};
    QTest::newRow("block comment") << "/* \"id_a\"\n \"id_c\" */ f(\"id_b\");"
                                   << QStringList{"id_b"};
    QTest::newRow("escaped quotes") << "s = \"say \\\"id_a\\\"\"; t = \"id_b\";"
                                    << QStringList{"id_b"};
    QTest::newRow("quote as character") << "if (c == '\"') f(\"id_a\", '\\'');"
                                        << QStringList{"id_a"};
    QTest::newRow("digit separator") << "n = 1'000; f(\"id_a\"); m = 2'0;"
                                     << QStringList{"id_a"};
    QTest::newRow("raw string") << "s = R\"x(a \"id_b\" )\")x\"; t = R\"(id_a)\";"
                                << QStringList{"id_a"};
    QTest::newRow("not an id") << "f(\"id_\"); g(\"myid_a\"); h(\"id_a b\");" << QStringList{};
}

void tst_TextTable::literals()
{
    QFETCH(QString, source);
    QFETCH(QStringList, ids);
    // The regex filter keeps matching literals in source order, so each expected list is in source
    // order too.
    const QStringList found = stringLiterals(source).filter(wholeId());
    QCOMPARE(found, ids);
}

void tst_TextTable::everyIdHasEnglish()
{
    // The singleton is cleared and re-initialised, so the texts checked are those loaded from the
    // application directory for the C locale.
    MapLoader::instance().clear();
    MapLoader::instance().init(QCoreApplication::applicationDirPath(), QLocale::c());

    QSet<QString> ids;
    QStringList pieced;
    // Each folder under SCOPORA_SOURCE_DIR is walked recursively for .cpp and .h files.
    for (const char* folder : {"core", "app", "widgets", "camera", "picture", "annotation", "guides"}) {
        QDirIterator it(QStringLiteral(SCOPORA_SOURCE_DIR "/") + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (const QString& literal : stringLiterals(QString::fromUtf8(file.readAll()))) {
                if (wholeId().match(literal).hasMatch())
                    ids.insert(literal);
                else if (literal.startsWith(QLatin1String("id_")))
                    pieced << QFileInfo(file).fileName() + ": \"" + literal + '"';
            }
        }
    }
    // An id put together at run time cannot be checked here.
    QVERIFY2(pieced.isEmpty(), qPrintable("ids not written whole: " + pieced.join(", ")));
    // Ids asked for directly, kept in a table and passed through a helper.
    for (const char* id : {"id_start", "id_microscope", "id_cs_hue"})
        QVERIFY2(ids.contains(QLatin1String(id)), id);

    QStringList missing;
    for (const QString& id : qAsConst(ids)) {
        // value() takes a C string, so the id is converted to Latin-1. A text that is only
        // whitespace counts as missing.
        if (MapLoader::instance().value(id.toLatin1().constData()).trimmed().isEmpty())
            missing << id;
    }
    // QSet iteration order is unspecified, so sorting keeps the failure message stable.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable("no English text for: " + missing.join(", ")));
}

QTEST_GUILESS_MAIN(tst_TextTable)
#include "tst_texttable.moc"
