// The folders of the program include each other along one direction only: a circle in
// the folder include graph makes every folder on it depend on all the others. Inside a
// folder the same holds for its rooms, a class's header and source: two rooms that include
// each other are one class that has not been split, or two that cannot be read apart.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>

namespace {

const QStringList kFolders = {QStringLiteral("app"),      QStringLiteral("widgets"),
                              QStringLiteral("camera"),   QStringLiteral("picture"),
                              QStringLiteral("annotation"), QStringLiteral("guides"),
                              QStringLiteral("metadata"), QStringLiteral("tools")};

// The process-wide services every folder uses live in app beside the composition root;
// they count as a node of their own, which may include nothing but itself and the
// metadata codecs, which include no other folder.
const QString kServices = QStringLiteral("app services");
const QStringList kServiceFiles = {
    QStringLiteral("app/globals.h"),    QStringLiteral("app/lmfont.h"),
    QStringLiteral("app/lmfont.cpp"),   QStringLiteral("app/maploader.h"),
    QStringLiteral("app/maploader.cpp"), QStringLiteral("app/lmpalette.h")};

QString nodeOf(const QString& path)
{
    if (kServiceFiles.contains(path))
        return kServices;
    return path.section(QLatin1Char('/'), 0, 0);
}

struct Graph
{
    // from -> to -> the first file and line that makes the edge
    QHash<QString, QHash<QString, QString>> edges;
    QHash<QString, int> filesPerFolder;
};

Graph readGraph()
{
    Graph graph;
    const QDir root(QStringLiteral(SCOPORA_SOURCE_DIR));
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    for (const QString& folder : kFolders) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = root.relativeFilePath(it.next());
            ++graph.filesPerFolder[folder];
            QFile source(root.filePath(file));
            if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const QString from = nodeOf(file);
            int lineNumber = 0;
            while (!source.atEnd()) {
                const QString line = QString::fromUtf8(source.readLine());
                ++lineNumber;
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch() || !kFolders.contains(m.captured(1).section(QLatin1Char('/'), 0, 0)))
                    continue;
                const QString to = nodeOf(m.captured(1));
                if (to != from && !graph.edges[from].contains(to))
                    graph.edges[from].insert(to, QStringLiteral("%1:%2").arg(file).arg(lineNumber));
            }
        }
    }
    return graph;
}

// One circle as "a -> b (file:line) -> a (file:line)", or empty.
QString findCircle(const QHash<QString, QHash<QString, QString>>& edges)
{
    QHash<QString, int> state; // 1 on the path, 2 done
    QStringList path;
    std::function<QString(const QString&)> visit = [&](const QString& node) -> QString {
        state[node] = 1;
        path.append(node);
        const QHash<QString, QString> out = edges.value(node);
        QStringList targets = out.keys();
        targets.sort();
        for (const QString& next : qAsConst(targets)) {
            if (state.value(next) == 1) {
                QString text;
                for (int i = path.indexOf(next); i < path.size(); ++i) {
                    const QString& to = i + 1 < path.size() ? path.at(i + 1) : next;
                    text += QStringLiteral("%1 -> %2 (%3); ").arg(path.at(i), to, edges[path.at(i)][to]);
                }
                return text;
            }
            if (state.value(next) == 0) {
                const QString found = visit(next);
                if (!found.isEmpty())
                    return found;
            }
        }
        path.removeLast();
        state[node] = 2;
        return QString();
    };
    QStringList nodes = edges.keys();
    nodes.sort();
    for (const QString& node : qAsConst(nodes)) {
        if (state.value(node) == 0) {
            const QString found = visit(node);
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

// A room is a header and its source: the path without the suffix.
QString roomOf(const QString& file)
{
    return file.left(file.lastIndexOf(QLatin1Char('.')));
}

// Edges between rooms of one folder that may close a circle, each for its reason.
bool isAllowedRoomEdge(const QString& from, const QString& to)
{
    if (from.section(QLatin1Char('/'), 0, -2) != QLatin1String("annotation"))
        return false;
    const QString name = from.section(QLatin1Char('/'), -1);
    // The undo commands' constructors take the canvas they change, and the canvas makes them.
    if ((name.startsWith(QLatin1String("command")) || name == QLatin1String("lmundocommand"))
        && to == QLatin1String("annotation/lmmeasurewidget"))
        return true;
    return false;
}

// Rooms -> rooms of the same folder they include -> the first file and line that does.
// An include names a path from the source root or, without a folder, a file beside the
// including one; includes of files that do not exist (generated ones) are left out.
QHash<QString, QHash<QString, QString>> readRooms()
{
    QHash<QString, QHash<QString, QString>> edges;
    const QDir root(QStringLiteral(SCOPORA_SOURCE_DIR));
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    for (const QString& folder : kFolders) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = root.relativeFilePath(it.next());
            QFile source(root.filePath(file));
            if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const QString from = roomOf(file);
            const QString besideDir = QFileInfo(file).path();
            int lineNumber = 0;
            while (!source.atEnd()) {
                const QString line = QString::fromUtf8(source.readLine());
                ++lineNumber;
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                QString target = m.captured(1);
                if (!kFolders.contains(target.section(QLatin1Char('/'), 0, 0)))
                    target = QDir::cleanPath(besideDir + QLatin1Char('/') + target);
                if (target.section(QLatin1Char('/'), 0, 0) != folder || !QFile::exists(root.filePath(target)))
                    continue;
                const QString to = roomOf(target);
                if (to != from && !isAllowedRoomEdge(from, to) && !edges[from].contains(to))
                    edges[from].insert(to, QStringLiteral("%1:%2").arg(file).arg(lineNumber));
            }
        }
    }
    return edges;
}

} // namespace

class tst_IncludeGraph : public QObject
{
    Q_OBJECT
private slots:
    void everyFolderRead();
    void noCircle();
    void noRoomCircle();
    void servicesIncludeOnlyThemselves();
};

void tst_IncludeGraph::everyFolderRead()
{
    const Graph graph = readGraph();
    for (const QString& folder : kFolders)
        QVERIFY2(graph.filesPerFolder.value(folder) > 0, qPrintable(folder));
    QVERIFY(!graph.edges.isEmpty());
}

void tst_IncludeGraph::noCircle()
{
    const Graph graph = readGraph();
    const QString circle = findCircle(graph.edges);
    QVERIFY2(circle.isEmpty(), qPrintable(QStringLiteral("folder circle: ") + circle));
}

void tst_IncludeGraph::noRoomCircle()
{
    const QHash<QString, QHash<QString, QString>> rooms = readRooms();
    QVERIFY(rooms.contains(QStringLiteral("picture/lmdisplaywidget")));
    const QString circle = findCircle(rooms);
    QVERIFY2(circle.isEmpty(), qPrintable(QStringLiteral("room circle: ") + circle));
}

void tst_IncludeGraph::servicesIncludeOnlyThemselves()
{
    const Graph graph = readGraph();
    QHash<QString, QString> out = graph.edges.value(kServices);
    out.remove(QStringLiteral("metadata"));
    QVERIFY2(out.isEmpty(), qPrintable(QStringList(out.values()).join(QLatin1String(", "))));
    const QHash<QString, QString> fromMetadata = graph.edges.value(QStringLiteral("metadata"));
    QVERIFY2(fromMetadata.isEmpty(),
             qPrintable(QStringList(fromMetadata.values()).join(QLatin1String(", "))));
}

QTEST_MAIN(tst_IncludeGraph)
#include "tst_includegraph.moc"
