/*
 * Loads a text table from XML files in the i18n folder into a map from id to text. init picks a
 * file by language code, then, for any language but English, fills the ids that file lacks from
 * en.xml. Each file must be a regular file and pass a streaming depth check before it is parsed
 * into a tree. Lookups by Latin-1 id return an empty string for unknown ids.
 */
#include "app/maploader.h"

#include "metadata/lmexiffile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

namespace {

// The document tree is built recursively, so a deep enough file overflows the stack.
// A real table nests two levels; anything past this bound is refused before the tree
// is built.
constexpr int kMaxTableDepth = 64;

// Counts open elements while streaming and returns false at the first start element past the
// bound, for example the 65th nested one, without building anything.
bool withinDepth(const QByteArray& content)
{
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxTableDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true; // a malformed file is the tree parser's to refuse
}

} // namespace

MapLoader& MapLoader::instance()
{
    // Built on the first call and shared by every caller for the rest of the program.
    static MapLoader sharedInstance;
    return sharedInstance;
}

QString MapLoader::languageCode(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Catalan: return QStringLiteral("ca");
    // Traditional script for Hong Kong, Macau and Taiwan, simplified for any other Chinese locale.
    case QLocale::Chinese:
        switch (locale.country()) {
        case QLocale::HongKong:
        case QLocale::Macau:
        case QLocale::Taiwan:
            return QStringLiteral("hant");
        default:
            return QStringLiteral("hans");
        }
    case QLocale::Dutch: return QStringLiteral("du");
    case QLocale::French: return QStringLiteral("fr");
    case QLocale::German: return QStringLiteral("de");
    case QLocale::Indonesian: return QStringLiteral("id");
    case QLocale::Italian: return QStringLiteral("it");
    case QLocale::Japanese: return QStringLiteral("ja");
    case QLocale::Korean: return QStringLiteral("ko");
    case QLocale::Polish: return QStringLiteral("pl");
    case QLocale::Portuguese:
        return locale.country() == QLocale::Brazil ? QStringLiteral("ptbr") : QStringLiteral("pt");
    case QLocale::Russian: return QStringLiteral("ru");
    case QLocale::Spanish: return QStringLiteral("es");
    case QLocale::Thai: return QStringLiteral("th");
    case QLocale::Turkish: return QStringLiteral("tr");
    case QLocale::Ukrainian: return QStringLiteral("uk");
    default: return QStringLiteral("en");
    }
}

void MapLoader::init()
{
    init(QCoreApplication::applicationDirPath(), QLocale::system());
}

void MapLoader::init(const QString& appDir, const QLocale& locale)
{
    QDir folder(appDir);
    folder.cd(QStringLiteral("i18n")); // stays on the executable's folder when missing

    const QString code = languageCode(locale);
    // Loaded first with overwriting, so the chosen language wins; the English pass only fills
    // gaps.
    loadXML(folder.filePath(code + QStringLiteral(".xml")), false);
    if (code != QLatin1String("en"))
        loadXML(folder.filePath(QStringLiteral("en.xml")), true);
}

void MapLoader::loadXML(const QString& path, bool onlyMissing)
{
    // Regular files only: a FIFO in the table's place must not stall the start.
    QFile file;
    if (!LmExifFile::openRegular(path, &file))
        return;
    const QByteArray content = file.readAll();
    file.close();
    if (!withinDepth(content)) {
        qDebug().noquote() << "Text table nested too deeply, not read:" << path;
        return;
    }

    QDomDocument doc;
    if (!doc.setContent(content, false))
        return;

    // Only the first string element is read; any later ones are ignored.
    const QDomNodeList tables = doc.elementsByTagName(QStringLiteral("string"));
    if (tables.isEmpty())
        return;

    for (QDomNode node = tables.at(0).firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        // Text, comments and elements other than str are skipped.
        if (element.isNull() || element.tagName() != QLatin1String("str"))
            continue;
        // A missing attribute yields an empty string, so an id can map to empty text.
        insert(element.attribute(QStringLiteral("id")), element.attribute(QStringLiteral("val")),
               onlyMissing);
    }
}

const QString& MapLoader::value(const char* id) const
{
    // Returned by reference, so unknown ids need a value that outlives the call.
    static const QString nullstr;
    const auto it = texts.constFind(QString::fromLatin1(id));
    return it == texts.constEnd() ? nullstr : it.value();
}

void MapLoader::insert(const QString& id, const QString& text, bool onlyMissing)
{
    if (onlyMissing && texts.contains(id))
        return;
    // Within the first file a repeated id keeps its last value; in the English pass the first one
    // wins.
    texts.insert(id, text);
}
