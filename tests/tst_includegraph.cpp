// The folders of the program stand in floors and include each other downwards only: a
// circle in the folder include graph makes every folder on it depend on all the others,
// and an upward include makes a lower floor need the one above it to link. Inside a
// folder the same holds for its rooms, a class's header and source: two rooms that include
// each other are one class that has not been split, or two that cannot be read apart.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>

namespace {

// The folders of the program from the ground floor up. A folder includes only folders of
// the floors below its own, and each floor's build library links only theirs.
const QList<QStringList> kLayers = {
    {QStringLiteral("core")},
    {QStringLiteral("metadata")},
    {QStringLiteral("widgets")},
    {QStringLiteral("annotation"), QStringLiteral("guides")},
    {QStringLiteral("picture")},
    {QStringLiteral("camera")},
    {QStringLiteral("app"), QStringLiteral("tools")},
};

QStringList allFolders()
{
    QStringList folders;
    for (const QStringList& layer : kLayers)
        folders += layer;
    return folders;
}

const QStringList kFolders = allFolders();

// The floor of a folder, -1 for none.
int layerOf(const QString& folder)
{
    for (int i = 0; i < kLayers.size(); ++i) {
        if (kLayers.at(i).contains(folder))
            return i;
    }
    return -1;
}

QString nodeOf(const QString& path)
{
    return path.section(QLatin1Char('/'), 0, 0);
}

// The path an include line names, in quotes or in angle brackets (the source root is on
// the include path, so <core/globals.h> reaches a project header as "core/globals.h"
// does); empty for any other line. quoted tells which form it was.
QString includedPath(const QString& line, bool* quoted)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*(?:\"([^\"]+)\"|<([^>]+)>)"));
    const QRegularExpressionMatch m = include.match(line);
    if (!m.hasMatch())
        return QString();
    *quoted = m.capturedStart(1) >= 0;
    return *quoted ? m.captured(1) : m.captured(2);
}

struct Graph
{
    // from -> to -> the first file and line that makes the edge
    QHash<QString, QHash<QString, QString>> edges;
    QHash<QString, int> filesPerFolder;
};

Graph readGraph(const QString& rootPath = QStringLiteral(SCOPORA_SOURCE_DIR))
{
    Graph graph;
    const QDir root(rootPath);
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
                bool quoted = false;
                const QString target = includedPath(line, &quoted);
                if (!kFolders.contains(nodeOf(target)))
                    continue;
                const QString to = nodeOf(target);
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

// Every include of a folder on its own floor or a higher one, as "from -> to (file:line)".
QStringList upwardIncludes(const Graph& graph)
{
    QStringList upward;
    for (auto from = graph.edges.cbegin(); from != graph.edges.cend(); ++from) {
        for (auto to = from.value().cbegin(); to != from.value().cend(); ++to) {
            if (layerOf(to.key()) >= layerOf(from.key()))
                upward.append(QStringLiteral("%1 -> %2 (%3)").arg(from.key(), to.key(), to.value()));
        }
    }
    upward.sort();
    return upward;
}

// The Qt modules a folder's sources include headers of ("Core", "Gui", ...): a header
// <QFoo> or <QtFoo/QBar> is the module's whose include folder holds it.
QSet<QString> qtModulesIncluded(const QString& folder)
{
    const QDir root(QStringLiteral(SCOPORA_SOURCE_DIR));
    const QDir qtHeaders(QLibraryInfo::location(QLibraryInfo::HeadersPath));
    const QStringList modules = qtHeaders.entryList({QStringLiteral("Qt*")}, QDir::Dirs);
    QSet<QString> used;
    QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!source.atEnd()) {
            bool quoted = false;
            const QString header = includedPath(QString::fromUtf8(source.readLine()), &quoted);
            if (quoted || !header.startsWith(QLatin1Char('Q')))
                continue;
            for (const QString& module : modules) {
                if (header.section(QLatin1Char('/'), 0, 0) == module || qtHeaders.exists(module + QLatin1Char('/') + header))
                    used.insert(module.mid(2));
            }
        }
    }
    return used;
}

// The Qt modules a folder's library is declared with: scopora_add_folder_library(<name> QT ...).
QSet<QString> qtModulesDeclared(const QString& folder, bool* found)
{
    QFile lists(QDir(QStringLiteral(SCOPORA_SOURCE_DIR)).filePath(folder + QStringLiteral("/CMakeLists.txt")));
    *found = false;
    if (!lists.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression call(
        QStringLiteral("scopora_add_folder_library\\(\\s*\\w+\\s+QT\\s+([\\w\\s]*?)\\s*(?:\\sSOURCES\\s|\\))"));
    const QRegularExpressionMatch m = call.match(QString::fromUtf8(lists.readAll()));
    if (!m.hasMatch())
        return {};
    *found = true;
    const QStringList names = m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return QSet<QString>(names.cbegin(), names.cend());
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
    // The undo commands' constructors that take a canvas only look its document up; the
    // canvas reaches the commands through its editor, the one that makes them.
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
                bool quoted = false;
                QString target = includedPath(line, &quoted);
                if (target.isEmpty())
                    continue;
                // Only the quoted form is looked for beside the including file.
                if (quoted && !kFolders.contains(nodeOf(target)))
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
    void everyFolderHasALayer();
    void noCircle();
    void noRoomCircle();
    void includesOnlyLowerLayers();
    void bothIncludeFormsAreRead();
    void linksTheQtModulesItUses_data();
    void linksTheQtModulesItUses();
};

void tst_IncludeGraph::everyFolderRead()
{
    const Graph graph = readGraph();
    for (const QString& folder : kFolders)
        QVERIFY2(graph.filesPerFolder.value(folder) > 0, qPrintable(folder));
    QVERIFY(!graph.edges.isEmpty());
}

// A new folder of sources takes its place among the floors before it is used.
void tst_IncludeGraph::everyFolderHasALayer()
{
    const QDir root(QStringLiteral(SCOPORA_SOURCE_DIR));
    const QStringList outside = {QStringLiteral("tests"), QStringLiteral("resources"),
                                 QStringLiteral("i18n"), QStringLiteral("packaging"),
                                 QStringLiteral("cmake"), QStringLiteral("scripts")};
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (outside.contains(folder) || root.exists(folder + QStringLiteral("/CMakeCache.txt")))
            continue; // not the program's sources, or a build tree
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            QVERIFY2(kFolders.contains(folder), qPrintable(folder));
    }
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

void tst_IncludeGraph::includesOnlyLowerLayers()
{
    const QStringList upward = upwardIncludes(readGraph());
    QVERIFY2(upward.isEmpty(), qPrintable(upward.join(QLatin1String("; "))));
}

// A project header reached in angle brackets counts as in quotes; system headers, Qt's
// and a commented-out include do not.
void tst_IncludeGraph::bothIncludeFormsAreRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& folder : kFolders)
        QVERIFY(QDir(dir.path()).mkpath(folder));
    QFile source(dir.filePath(QStringLiteral("core/lmsample.cpp")));
    QVERIFY(source.open(QIODevice::WriteOnly | QIODevice::Text));
    source.write("#include \"core/lmsample.h\"\n"
                 "\n"
                 "#include <picture/lmpicturefolder.h>\n"
                 "  #  include\t\"widgets/lmpanel.h\"\n"
                 "#include <QtCore>\n"
                 "#include <sys/stat.h>\n"
                 "// #include <camera/lmcamera.h>\n"
                 "#include <metadata/lmexiffile.h> // no floor is below core\n");
    source.close();

    const QStringList upward = upwardIncludes(readGraph(dir.path()));
    QCOMPARE(upward, QStringList({QStringLiteral("core -> metadata (core/lmsample.cpp:8)"),
                                  QStringLiteral("core -> picture (core/lmsample.cpp:3)"),
                                  QStringLiteral("core -> widgets (core/lmsample.cpp:4)")}));
}

void tst_IncludeGraph::linksTheQtModulesItUses_data()
{
    QTest::addColumn<QString>("folder");
    for (const QString& folder : kFolders) {
        if (folder != QLatin1String("tools")) // the tools are programs of their own
            QTest::newRow(qPrintable(folder)) << folder;
    }
}

// Each folder library links the Qt modules its own code uses and no other, so a module
// a folder gives up stops being linked into everything above it.
void tst_IncludeGraph::linksTheQtModulesItUses()
{
    QFETCH(QString, folder);
    bool found = false;
    QStringList declared = qtModulesDeclared(folder, &found).values();
    QVERIFY2(found, qPrintable(folder + QStringLiteral("/CMakeLists.txt names no QT modules")));
    QStringList used = qtModulesIncluded(folder).values();
    QVERIFY(used.contains(QStringLiteral("Core")));
    declared.sort();
    used.sort();
    QVERIFY2(declared == used, qPrintable(QStringLiteral("declared %1, included %2")
                                              .arg(declared.join(QLatin1Char(' ')), used.join(QLatin1Char(' ')))));
}

QTEST_MAIN(tst_IncludeGraph)
#include "tst_includegraph.moc"
