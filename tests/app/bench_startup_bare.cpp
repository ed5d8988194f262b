// The start-up benchmark's baseline: a bare Qt Widgets window of the given size, linked
// against nothing but the toolkit, reporting once its first paint is over. With
// "--raster-only" its window asks for no GL-capable surface, as the program's do; with
// "--text FONT" after that it also shows one line of text in that font file, as any
// program does before its first frame, so that it pays for the font set-up too.

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

#include <cstdio>

namespace {
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget* watched) : watched(watched) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched && event->type() == QEvent::Paint && !reported) {
            reported = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::printf("painted %d %d %s\n", watched->width(), watched->height(),
                                qPrintable(QGuiApplication::platformName()));
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* watched;
    bool reported = false;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && qstrcmp(argv[3], "--raster-only") == 0)
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    QWidget window;
    window.setFixedSize(arguments.at(1).toInt(), arguments.at(2).toInt());
    if (arguments.size() > 5 && arguments.at(4) == QLatin1String("--text")) {
        const int id = QFontDatabase::addApplicationFont(arguments.at(5));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            return 3;
        QFont font(families.first());
        font.setPixelSize(30);
        auto* line = new QLabel(QStringLiteral("Look closer and discover a hidden world all around you!"), &window);
        line->setFont(font);
        line->move(40, 40);
        line->adjustSize();
    }
    PaintWatcher watcher(&window);
    window.show();
    return app.exec();
}
