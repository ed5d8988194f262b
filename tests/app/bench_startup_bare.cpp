// The start-up benchmark's baseline: a bare Qt Widgets window of the given size, linked
// against nothing but the toolkit, reporting once its first paint is over. With
// "--raster-only" its window asks for no GL-capable surface, as the program's do.

#include <QApplication>
#include <QEvent>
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
    PaintWatcher watcher(&window);
    window.show();
    return app.exec();
}
