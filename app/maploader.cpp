#include "app/maploader.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>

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
}

void MapLoader::loadXML(const QString& path, bool onlyMissing)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;

    QDomDocument doc;
    const bool parsed = doc.setContent(&file, false);
    file.close();
    if (!parsed)
        return;

    const QDomNodeList tables = doc.elementsByTagName(QStringLiteral("string"));
    if (tables.isEmpty())
        return;

    for (QDomNode node = tables.at(0).firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != QLatin1String("str"))
            continue;
        insert(element.attribute(QStringLiteral("id")), element.attribute(QStringLiteral("val")),
               onlyMissing);
    }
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
