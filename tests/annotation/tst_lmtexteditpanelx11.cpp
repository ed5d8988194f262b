// The in-place text editor under a real X server: Ctrl+Z and Ctrl+Shift+Z come from the
// server through XTest, as from a keyboard.
#include "canvastesthelpers.h"

#include "annotation/lmtext.h"
#include "core/lmfont.h"
#include "tests/picture/virtualxserver.h"
#include "tests/picture/xtestinput.h"
#include "tests/testtime.h"

#include <QApplication>
#include <QUndoStack>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

class tst_LmTextEditPanelX11 : public QObject
{
    Q_OBJECT
public:
    explicit tst_LmTextEditPanelX11(const QByteArray& display) : display(display) {}

private slots:
    void initTestCase();
    void undoKeysReachTheCanvas();

private:
    // Presses the keys in order and lets them go in reverse.
    void chord(std::initializer_list<XTestInput::Key> keys);
    void openEditor(CanvasWindow& w);

    QByteArray display;
    XTestInput x;
};

void tst_LmTextEditPanelX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY(x.open(display.constData()));
    LmFont::instance().initFonts();
}

void tst_LmTextEditPanelX11::chord(std::initializer_list<XTestInput::Key> keys)
{
    for (XTestInput::Key k : keys)
        x.key(k, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        x.key(*it, false);
}

void tst_LmTextEditPanelX11::openEditor(CanvasWindow& w)
{
    QVERIFY(w.exposed);
    w.canvas.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.canvas, LmTestTime::ms(5000)));
    w.click({800, 600});
    QVERIFY(w.canvas.editPanel());
    QTRY_VERIFY_WITH_TIMEOUT(w.canvas.editPanel()->hasFocus(), LmTestTime::ms(5000));
}

// What is typed is undone in the editor; with nothing of its own left, Ctrl+Z undoes the
// canvas's last step, and Ctrl+Shift+Z in a fresh editor redoes the step waiting.
void tst_LmTextEditPanelX11::undoKeysReachTheCanvas()
{
    CanvasWindow w;
    w.canvas.createShape(eShapeCircle, nullptr);
    w.canvas.createShape(eShapeText, nullptr);
    openEditor(w);
    if (QTest::currentTestFailed())
        return;

    chord({XTestInput::A});
    QTRY_COMPARE_WITH_TIMEOUT(w.canvas.editPanel()->toPlainText(), QString("a"), LmTestTime::ms(5000));
    chord({XTestInput::Control, XTestInput::Z});
    QTRY_COMPARE_WITH_TIMEOUT(w.canvas.editPanel()->toPlainText(), QString(), LmTestTime::ms(5000));
    QCOMPARE(w.canvas.undoStack()->index(), 2);

    chord({XTestInput::Control, XTestInput::Z});
    QTRY_VERIFY_WITH_TIMEOUT(!w.canvas.editPanel(), LmTestTime::ms(5000));
    QCOMPARE(w.canvas.undoStack()->index(), 1);
    QCOMPARE(w.canvas.shapes().size(), 1);

    // The circle's text box again, through a redo the page waits with.
    w.canvas.redo();
    w.canvas.createShape(eShapeSquare, nullptr);
    w.canvas.undo(); // the square waits to be redone
    w.canvas.setCurShape(w.canvas.shapes().at(1));
    openEditor(w);
    if (QTest::currentTestFailed())
        return;
    chord({XTestInput::Control, XTestInput::Shift, XTestInput::Z});
    QTRY_VERIFY_WITH_TIMEOUT(!w.canvas.editPanel(), LmTestTime::ms(5000));
    QCOMPARE(w.canvas.shapes().size(), 3);
    QVERIFY(!w.canvas.undoStack()->canRedo());
}

int main(int argc, char** argv)
{
    VirtualXServer server;
    if (!server.start("1280x1024x24")) {
        std::fprintf(stderr, "tst_lmtexteditpanelx11: the virtual X server (Xvfb) did not start\n");
        return 1;
    }
    qputenv("DISPLAY", server.display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // As the program: no OpenGL, so the X11 platform loads no GL stack for the window.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    int rc = 0;
    {
        QApplication app(argc, argv);
        tst_LmTextEditPanelX11 test(server.display);
        rc = QTest::qExec(&test, argc, argv);
    }
    server.stop();
    return rc;
}

#include "tst_lmtexteditpanelx11.moc"
