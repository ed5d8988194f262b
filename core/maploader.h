#ifndef MAPLOADER_H
#define MAPLOADER_H

#include <QLocale>
#include <QMap>
#include <QString>

// Process-wide text tables: text id -> text, filled once at start-up from the XML
// files in "i18n" beside the executable, read-only afterwards. The English table is
// compiled in as well and fills every id those files leave out, so a missing or damaged
// file never leaves the window without words.
class MapLoader
{
public:
    // The compiled-in copy of "en.xml".
    static constexpr const char* kBuiltInEnglish = ":/i18n/en.xml";

    static MapLoader& instance();

    // Fills the table for the system language, then from the compiled-in English.
    void init();
    // Same, for a given executable folder and locale.
    void init(const QString& appDir, const QLocale& locale);

    void loadXML(const QString& path, bool onlyMissing);
    const QString& value(const char* id) const;
    void insert(const QString& id, const QString& text, bool onlyMissing);

    // File code ("fr", "hant", "ptbr", "du", ...) of a locale; "en" when unknown.
    static QString languageCode(const QLocale& locale);

    // Empties the table (tests only; the program fills it once).
    void clear() { texts.clear(); }
    int count() const { return texts.size(); }

private:
    MapLoader() = default;
    MapLoader(const MapLoader&) = delete;
    MapLoader& operator=(const MapLoader&) = delete;

    QMap<QString, QString> texts;
};

#endif
