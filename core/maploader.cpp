#include "core/maploader.h"

#include "core/lmregularfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QVector>
#include <QXmlStreamReader>

namespace {

// A real table nests two levels; anything deeper is no table of ours.
constexpr int kMaxTableDepth = 64;
// The real table is a few kilobytes; a larger file is refused before it is read, so a
// huge or sparse file cannot take the memory or the time of the start.
constexpr qint64 kMaxTableBytes = 4 * 1024 * 1024;

struct Entry
{
    QString id;
    QString text;
};

// Reads the entries with the stream reader alone, which keeps no tree and recurses
// nowhere. Any error of the reader, anywhere in the file, refuses the whole table.
bool readTable(const QByteArray& content, QVector<Entry>* entries, QString* error)
{
    QXmlStreamReader reader(content);
    int depth = 0;
    // Depth of the first "string" element, 0 before it, -1 after it ended.
    int tableDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxTableDepth) {
                *error = QStringLiteral("nested too deeply");
                return false;
            }
            if (tableDepth == 0 && reader.qualifiedName() == QLatin1String("string")) {
                tableDepth = depth;
            } else if (tableDepth > 0 && depth == tableDepth + 1
                       && reader.qualifiedName() == QLatin1String("str")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                entries->append(Entry{attributes.value(QLatin1String("id")).toString(),
                                      attributes.value(QLatin1String("val")).toString()});
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == tableDepth)
                tableDepth = -1;
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        *error = reader.errorString();
        return false;
    }
    return true;
}

} // namespace

MapLoader& MapLoader::instance()
{
    static MapLoader sharedInstance;
    return sharedInstance;
}

QString MapLoader::languageCode(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Catalan: return QStringLiteral("ca");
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
    loadXML(folder.filePath(code + QStringLiteral(".xml")), false);
    if (code != QLatin1String("en"))
        loadXML(folder.filePath(QStringLiteral("en.xml")), true);
    // Whatever the files beside the program lack, all of it when they are missing or
    // refused, comes from the table built with the program.
    loadXML(QLatin1String(kBuiltInEnglish), true);
}

void MapLoader::loadXML(const QString& path, bool onlyMissing)
{
    // Regular files only: a FIFO in the table's place must not stall the start.
    QFile file;
    if (!LmRegularFile::open(path, &file))
        return;
    if (file.size() > kMaxTableBytes) {
        qDebug().noquote() << "Text table too large, not read:" << path << file.size() << "bytes";
        return;
    }
    // Read within the limit, in case the file grows meanwhile.
    const QByteArray content = file.read(kMaxTableBytes + 1);
    file.close();
    if (content.size() > kMaxTableBytes) {
        qDebug().noquote() << "Text table too large, not read:" << path;
        return;
    }

    QVector<Entry> entries;
    QString error;
    if (!readTable(content, &entries, &error)) {
        qDebug().noquote() << "Text table not read:" << path << error;
        return;
    }
    for (const Entry& entry : qAsConst(entries))
        insert(entry.id, entry.text, onlyMissing);
}

const QString& MapLoader::value(const char* id) const
{
    static const QString nullstr;
    const auto it = texts.constFind(QString::fromLatin1(id));
    return it == texts.constEnd() ? nullstr : it.value();
}

void MapLoader::insert(const QString& id, const QString& text, bool onlyMissing)
{
    if (onlyMissing && texts.contains(id))
        return;
    texts.insert(id, text);
}
