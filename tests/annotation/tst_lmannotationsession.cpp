/*
 * Tests how the annotation session coordinates an editor's gesture, its text editor and the shared
 * picture record. Most tests drive a DocumentEditor with script steps and listen to the editor's
 * and session's signals, checking order and count: a held drag must end before an open text edit
 * does, and each only once. Others set the picture on a bare session and read back LmMeasureBuffer
 * or the mapping between view and picture. The last compares where placeLabels and painting put a
 * measurement label.
 */
#include "documenttesthelpers.h"

#include "annotation/lmannotationsession.h"
#include "annotation/lmmeasurebuffer.h"
#include "annotation/lmshapefactory.h"
#include "core/lmfont.h"

#include <QPainter>
#include <QSignalSpy>

class tst_LmAnnotationSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gestureEndsBeforeTextEdit_data();
    void gestureEndsBeforeTextEdit();
    void secondGestureReplacesNoOther();
    void announcedOnce();
    void pictureWritesTheSharedRecord();
    void toPicture_data();
    void toPicture();
    void textEditFollowsTheCurrentText();
    void labelsPlacedAsPaintingPlacesThem();
};

void tst_LmAnnotationSession::initTestCase()
{
    // Runs once, before any test creates a text shape.
    LmFont::instance().initFonts();
}

void tst_LmAnnotationSession::gestureEndsBeforeTextEdit_data()
{
    QTest::addColumn<QString>("edit");
    // A text is edited while the button that opened its editor is held; each of these
    // ends both, once each.
    for (const char* edit : {"undo", "new rect", "bs", "sel on", "cur 0", "none"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

void tst_LmAnnotationSession::gestureEndsBeforeTextEdit()
{
    QFETCH(QString, edit);
    DocumentEditor d;
    // The press at 800 600 opens the new text's editor while its button stays held, so the move
    // continues a drag on top of the open edit.
    d.run(QStringLiteral("new circle; new text; press 800 600; move 850 640"));
    auto* text = static_cast<LmText*>(d.curShape());
    QVERIFY(text->editing);
    QVERIFY(d.gesture.pressed());
    QStringList heard;
    QObject::connect(&d.editor, &LmAnnotationEditor::gestureMustEnd, &d.session,
                     [&] { heard << "gesture"; });
    // The text's ending records whether the drag was still pressed at that moment, so the expected
    // list below proves the gesture ended first and that neither was announced twice.
    QObject::connect(&d.session, &LmAnnotationSession::textEditEnded, &d.session,
                     [&](LmText*) { heard << (d.gesture.pressed() ? "text, mid-drag" : "text"); });

    d.run(edit);

    QCOMPARE(heard, QStringList({"gesture", "text"}));
    QVERIFY(!d.gesture.pressed());
    QVERIFY(!text->editing);
}

// A second gesture on the same editor used to take the first one's place in a hook of one
// slot: then an edit no longer ended the first one's drag.
void tst_LmAnnotationSession::secondGestureReplacesNoOther()
{
    DocumentEditor d;
    d.run(QStringLiteral("new rect; press 700 600; move 800 650"));
    // A second gesture attached to the same editor; the first one's drag must still end when an
    // edit comes.
    LmCanvasGesture other(&d.editor);
    // Taken with the rectangle created and the first drag still open.
    const int before = d.undoStack()->index();

    d.run(QStringLiteral("new circle"));

    QVERIFY(!d.gesture.pressed());
    // The drag's move, then the circle.
    QCOMPARE(d.undoStack()->index(), before + 2);
}

// One announcement per edit, however many things it ends.
void tst_LmAnnotationSession::announcedOnce()
{
    DocumentEditor d;
    d.run(QStringLiteral("new rect; new text"));
    QSignalSpy gesture(&d.editor, &LmAnnotationEditor::gestureMustEnd);
    QSignalSpy text(&d.editor, &LmAnnotationEditor::textEditMustEnd);
    // No drag is held here, yet each kind is still announced exactly once.
    d.run(QStringLiteral("undo"));
    QCOMPARE(gesture.count(), 1);
    QCOMPARE(text.count(), 1);
}

void tst_LmAnnotationSession::pictureWritesTheSharedRecord()
{
    LmAnnotationSession session;
    // At scale 0.25, handleRadius must come out as kHandleRadius / 0.25, four times the constant.
    session.setPicture(QSize(640, 480), 0.25);
    const LmMeasureBuffer& buffer = LmMeasureBuffer::instance();
    QCOMPARE(buffer.imgW, 640);
    QCOMPARE(buffer.imgH, 480);
    QCOMPARE(buffer.screen2img, 0.25);
    QCOMPARE(buffer.handleRadius, LmMeasureBuffer::kHandleRadius / 0.25);
    // A scale that is no positive number keeps the sizes derived from the last one.
    session.setPicture(QSize(320, 240), 0.0);
    // The picture size is written even so; only the values derived from the scale keep their old
    // ones.
    QCOMPARE(buffer.imgW, 320);
    QCOMPARE(buffer.screen2img, 0.25);
}

void tst_LmAnnotationSession::toPicture_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("view");
    QTest::addColumn<QPointF>("picture");
    // The picture sits at (100, 50) in the view and, at scale 0.5, its 800 by 600 view rectangle
    // is 1600 by 1200 picture pixels: (150, 75) maps to ((150 - 100) / 0.5, (75 - 50) / 0.5) =
    // (100, 50).
    QTest::newRow("inside") << 0.5 << QPointF(150, 75) << QPointF(100, 50);
    // (20 - 100) / 0.5 = -160, clamped to 0.
    QTest::newRow("left of the picture") << 0.5 << QPointF(20, 75) << QPointF(0, 50);
    // 3800 and 3900 are clamped to the picture's 1600 and 1200.
    QTest::newRow("past the bottom right") << 0.5 << QPointF(2000, 2000) << QPointF(1600, 1200);
    // Scale 0 gives the origin.
    QTest::newRow("no picture") << 0.0 << QPointF(150, 75) << QPointF(0, 0);
}

void tst_LmAnnotationSession::toPicture()
{
    QFETCH(double, scale);
    QFETCH(QPointF, view);
    QFETCH(QPointF, picture);
    LmAnnotationSession session;
    session.setPictureGeometry(scale, QRectF(100, 50, 800, 600));
    QCOMPARE(session.toPicture(view), picture);
    // toView goes the other way, view = offset + picture * scale; skipped for scale 0, which has
    // no mapping back to check.
    if (scale > 0)
        QCOMPARE(session.toView(QRectF(picture, QSizeF(10, 20))).topLeft(),
                 QPointF(100 + picture.x() * scale, 50 + picture.y() * scale));
}

void tst_LmAnnotationSession::textEditFollowsTheCurrentText()
{
    DocumentEditor d;
    QList<LmText*> begun;
    QList<LmText*> ended;
    QObject::connect(&d.session, &LmAnnotationSession::textEditBegun, &d.session,
                     [&](LmText* t) { begun << t; });
    QObject::connect(&d.session, &LmAnnotationSession::textEditEnded, &d.session,
                     [&](LmText* t) { ended << t; });
    QSignalSpy abandoned(&d.session, &LmAnnotationSession::textEditAbandoned);
    d.run(QStringLiteral("new rect"));
    d.session.beginTextEdit(); // not a text: nothing
    QCOMPARE(begun.count(), 0);

    // The click on the new text begins its edit, announced once with that very text.
    d.run(QStringLiteral("new text; click 800 600"));
    auto* text = static_cast<LmText*>(d.curShape());
    QCOMPARE(begun, QList<LmText*>({text}));
    QVERIFY(text->editing);
    d.run(QStringLiteral("edit off"));
    QCOMPARE(ended, QList<LmText*>({text}));
    QVERIFY(!text->editing);

    // A change of the list closes the edit without a step.
    d.run(QStringLiteral("click 800 600"));
    QVERIFY(text->editing);
    const int steps = d.undoStack()->index();
    abandoned.clear();
    // _addShape puts the circle straight into the document; that must abandon the edit with one
    // textEditAbandoned and leave the undo index where it was.
    d.doc._addShape(LmShapeFactory::createShape(eShapeCircle, nullptr));
    QCOMPARE(abandoned.count(), 1);
    QVERIFY(!text->editing);
    QCOMPARE(d.undoStack()->index(), steps);
}

void tst_LmAnnotationSession::labelsPlacedAsPaintingPlacesThem()
{
    DocumentEditor d;
    d.run(QStringLiteral("new circle"));
    LmShape* circle = d.curShape();
    circle->showLabel = true;
    // Cleared first so the check sees only what placeLabels writes.
    circle->labelRect = QRectF();
    d.session.placeLabels();
    const QRectF placed = circle->labelRect;
    QVERIFY(!placed.isEmpty());

    // Painting onto a 1 by 1 image places the label again from scratch; it must land on the same
    // rectangle.
    circle->labelRect = QRectF();
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    circle->paintShape(painter);
    QCOMPARE(circle->labelRect, placed);

    // Not selected: no label shown, none placed.
    d.run(QStringLiteral("none"));
    circle->labelRect = QRectF();
    d.session.placeLabels();
    // isNull, stricter than isEmpty: placeLabels left the cleared rectangle untouched.
    QVERIFY(circle->labelRect.isNull());
}

QTEST_MAIN(tst_LmAnnotationSession)
#include "tst_lmannotationsession.moc"
