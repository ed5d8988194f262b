/*
 * Reads the artwork manifest into a list of LmArtEntry, one per non-blank line of collection,
 * alias, source, width, height and optional key=value fields. parse checks each line in turn
 * through parseLine, which appends an entry only when every field passes. The first bad line
 * clears the whole list and leaves a "file:line: message" text in error, so a caller gets every
 * entry or none. find looks an alias up among entries already read, which parseLine also uses to
 * reject duplicates.
 */
#include "tools/artgen/lmartmanifest.h"

#include "tools/artgen/lmartoutline.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Large enough for any screen picture, small enough that a typo cannot ask for gigabytes.
constexpr int kMaxSide = 8192;

const QStringList& collections()
{
    static const QStringList names = {QStringLiteral("main"), QStringLiteral("microscope"),
                                      QStringLiteral("slide"),
                                      // Installed beside the program, not compiled in.
                                      QStringLiteral("sample")};
    return names;
}

// Relative, without "." or ".." steps, empty steps or backslashes, so nothing is
// read or written outside the folders given to the tool.
bool isCleanRelativePath(const QString& path)
{
    // A colon is rejected along with leading slashes and backslashes, which also excludes
    // drive-letter forms such as "C:x".
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char(':')))
        return false;
    const QStringList steps = path.split(QLatin1Char('/'));
    for (const QString& step : steps) {
        // "a//b", "./a" and "a/../b" each fail here through an empty, "." or ".." step.
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    }
    return true;
}

// Fields are split at blanks, so a blank inside an alias is written "%20"; any other
// "%" is a typo, not an escape.
bool decodeBlanks(const QString& field, QString* decoded)
{
    QString out = field;
    // "my%20logo.png" decodes to "my logo.png", while "50%.png" keeps its "%" and fails.
    out.replace(QLatin1String("%20"), QLatin1String(" "));
    if (out.contains(QLatin1Char('%')))
        return false;
    *decoded = out;
    return true;
}

bool parseSide(const QString& text, int* value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // A leading "+" is refused, so a side is plain digits. "0", "-3" and "8193" fall outside the
    // range and fail.
    if (!ok || v < 1 || v > kMaxSide || text.startsWith(QLatin1Char('+')))
        return false;
    *value = v;
    return true;
}

} // namespace

bool LmArtManifest::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Clearing here matches parse, so a failed load never leaves entries from an earlier
        // manifest.
        list.clear();
        error = QStringLiteral("%1: cannot read the manifest: %2").arg(path, file.errorString());
        return false;
    }
    return parse(file.readAll(), path);
}

bool LmArtManifest::parse(const QByteArray& text, const QString& fileName)
{
    list.clear();
    error.clear();
    // Line numbers count from 1. A "\r" left by CRLF endings is dropped as a blank in parseLine.
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (!parseLine(lines.at(i), i + 1, fileName)) {
            // Entries from earlier good lines are dropped too, so a failed parse leaves list
            // empty.
            list.clear();
            return false;
        }
    }
    return true;
}

// A linear scan that returns the first entry whose alias matches exactly, or null.
const LmArtEntry* LmArtManifest::find(const QString& alias) const
{
    for (const LmArtEntry& entry : list) {
        if (entry.alias == alias)
            return &entry;
    }
    return nullptr;
}

bool LmArtManifest::fail(const QString& fileName, int line, const QString& message)
{
    // Always returns false, so each check can end with return fail(...).
    error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message);
    return false;
}

bool LmArtManifest::parseLine(const QString& text, int line, const QString& fileName)
{
    QString content = text;
    // A "#" starts a comment wherever it appears, even inside a field.
    const int hash = content.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        content.truncate(hash);
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r]+"));
    const QStringList fields = content.split(blanks, Qt::SkipEmptyParts);
    // Blank and comment-only lines are skipped and count only toward line numbers.
    if (fields.isEmpty())
        return true;
    // CMake reads the same file as a list, where a semicolon would split a field.
    if (content.contains(QLatin1Char(';')))
        return fail(fileName, line, QStringLiteral("a semicolon is not allowed"));
    // Fields beyond the fifth are options, handled after the size.
    if (fields.size() < 5)
        return fail(fileName, line,
                    QStringLiteral("expected \"collection alias source width height\", found %1 field(s)")
                        .arg(fields.size()));

    LmArtEntry entry;
    entry.line = line;
    entry.collection = fields.at(0);
    entry.source = fields.at(2);
    // The alias is decoded first, so the path and duplicate checks below see real blanks, not
    // "%20".
    if (!decodeBlanks(fields.at(1), &entry.alias))
        return fail(fileName, line,
                    QStringLiteral("alias \"%1\": a \"%\" may only start \"%20\", a blank").arg(fields.at(1)));

    if (!collections().contains(entry.collection))
        return fail(fileName, line,
                    QStringLiteral("unknown collection \"%1\" (main, microscope, slide or sample)").arg(entry.collection));
    if (!isCleanRelativePath(entry.alias))
        return fail(fileName, line, QStringLiteral("alias \"%1\" is not a clean relative path").arg(entry.alias));
    const QString suffix = LmArtEntry::suffixOf(entry.alias);
    if (suffix != QLatin1String("png") && !entry.isJpeg())
        return fail(fileName, line, QStringLiteral("alias \"%1\" must end in .png, .jpg or .jpeg").arg(entry.alias));
    // find sees only entries from earlier lines, since this one is appended last.
    if (find(entry.alias))
        return fail(fileName, line, QStringLiteral("alias \"%1\" is listed twice").arg(entry.alias));
    // Sources get no "%20" decoding, so a source path cannot contain a blank.
    if (!isCleanRelativePath(entry.source) || LmArtEntry::suffixOf(entry.source) != QLatin1String("svg"))
        return fail(fileName, line,
                    QStringLiteral("source \"%1\" must be a relative path to an .svg file").arg(entry.source));

    int width = 0;
    int height = 0;
    if (!parseSide(fields.at(3), &width) || !parseSide(fields.at(4), &height))
        return fail(fileName, line,
                    QStringLiteral("size \"%1 %2\" must be two whole numbers from 1 to %3")
                        .arg(fields.at(3), fields.at(4))
                        .arg(kMaxSide));
    entry.size = QSize(width, height);

    for (int i = 5; i < fields.size(); ++i) {
        const QString& field = fields.at(i);
        const int eq = field.indexOf(QLatin1Char('='));
        // eq <= 0 catches both a missing "=" and an empty key. eq at the last index means an empty
        // value.
        if (eq <= 0 || eq == field.size() - 1)
            return fail(fileName, line, QStringLiteral("option \"%1\" is not key=value").arg(field));
        const QString key = field.left(eq);
        const QString value = field.mid(eq + 1);
        if (entry.options.contains(key))
            return fail(fileName, line, QStringLiteral("option \"%1\" is given twice").arg(key));
        // For example, "quality=90" passes on a .jpg alias but fails on a .png alias, even though
        // 90 lies within 0 to 100.
        if (key == QLatin1String("quality")) {
            bool ok = false;
            const int q = value.toInt(&ok, 10);
            if (!ok || q < 0 || q > 100)
                return fail(fileName, line, QStringLiteral("quality \"%1\" must be 0 to 100").arg(value));
            if (!entry.isJpeg())
                return fail(fileName, line, QStringLiteral("quality applies to JPEG pictures only"));
        } else if (LmArtOutline::isOption(key)) {
            QString message;
            if (!LmArtOutline::checkOption(key, value, &message))
                return fail(fileName, line, message);
        } else {
            return fail(fileName, line, QStringLiteral("unknown option \"%1\"").arg(key));
        }
        // Only options that passed their check are stored, so quality() reads the value without
        // checking it again.
        entry.options.insert(key, value);
    }

    // Reached only when every field has passed.
    list.append(entry);
    return true;
}
