/*
 * Drives an LmThumbLabel caption, a QLabel with a QLineEdit laid over it, through its editing
 * cycle. A double click on an editable caption, or setEditState(true), shows and enables the field
 * holding the caption's text. Return hides the field again and copies its text into the caption.
 * It emits textChanged with that text unless the text equals the old caption. The last two tests
 * check that a second editingFinished after Return never brings a second signal, whether it comes
 * from the focus leaving or follows an owner putting the old text back.
 */
#include "core/globals.h"
#include "core/lmfont.h"
#include "picture/lmthumblabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class tst_LmThumbLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void doubleClick_data();
    void doubleClick();
    void rename_data();
    void rename();
    void returnThenFocusOutEmitsOnce();
    void ownerResetDuringRenameEmitsOnce();
};

void tst_LmThumbLabel::initTestCase()
{
    // A window ratio of 1 and loaded fonts are set before any caption exists, which the pixel
    // sizes checked in construction rely on.
    g_windowRatio = 1.0f;
    LmFont::instance().initFonts();
}

void tst_LmThumbLabel::construction()
{
    // With no double click yet, the field already exists but stays hidden, disabled and read-only.
    LmThumbLabel caption(nullptr);
    QVERIFY(!caption.editable);
    QCOMPARE(caption.label->parent(), &caption);
    QCOMPARE(caption.label->alignment(), Qt::AlignCenter);
    QCOMPARE(caption.label->font().pixelSize(), 18);
    QCOMPARE(caption.lineEdit->font().pixelSize(), 18);
    // The edit field lies over the caption.
    QCOMPARE(caption.lineEdit->parentWidget(), caption.label);
    QVERIFY(caption.lineEdit->isHidden());
    QVERIFY(!caption.lineEdit->isEnabled());
    QVERIFY(caption.lineEdit->isReadOnly());
}

void tst_LmThumbLabel::doubleClick_data()
{
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable") << true;
    QTest::newRow("not editable") << false;
}

void tst_LmThumbLabel::doubleClick()
{
    QFETCH(bool, editable);
    LmThumbLabel caption(nullptr);
    // The double click lands at the widget's centre by default, so the caption needs a size to be
    // hit.
    caption.resize(200, 45);
    caption.editable = editable;
    caption.label->setText(QStringLiteral("IMG_1"));
    QTest::mouseDClick(&caption, Qt::LeftButton);
    QCOMPARE(caption.lineEdit->isHidden(), !editable);
    QCOMPARE(caption.lineEdit->isEnabled(), editable);
    QCOMPARE(caption.lineEdit->isReadOnly(), !editable);
    // A caption that is not editable leaves the field's text empty, so the text is copied in only
    // when editing opens.
    QCOMPARE(caption.lineEdit->text(), editable ? QStringLiteral("IMG_1") : QString());
}

void tst_LmThumbLabel::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("emitted");
    // The comparison with the old caption is case-sensitive, so img_1 against IMG_1 counts as a
    // change.
    QTest::newRow("same text") << QStringLiteral("IMG_1") << 0;
    QTest::newRow("other text") << QStringLiteral("Leaf") << 1;
    QTest::newRow("other case") << QStringLiteral("img_1") << 1;
    // The owner decides about empty names.
    QTest::newRow("empty") << QString() << 1;
}

void tst_LmThumbLabel::rename()
{
    QFETCH(QString, typed);
    QFETCH(int, emitted);
    LmThumbLabel caption(nullptr);
    caption.editable = true;
    caption.label->setText(QStringLiteral("IMG_1"));
    QSignalSpy changed(&caption, &LmThumbLabel::textChanged);
    // setEditState opens the field directly, as the double click does in doubleClick.
    caption.setEditState(true);
    caption.lineEdit->setText(typed);
    QTest::keyClick(caption.lineEdit, Qt::Key_Return);
    QCOMPARE(changed.count(), emitted);
    if (emitted)
        QCOMPARE(changed.first().first().toString(), typed);
    // The caption takes the typed text in every row, even when nothing is emitted.
    QCOMPARE(caption.label->text(), typed);
    QVERIFY(caption.lineEdit->isHidden());
}

void tst_LmThumbLabel::returnThenFocusOutEmitsOnce()
{
    // A real window that is shown and active, since focus moves only there; the second line edit
    // gives the focus somewhere to go.
    QWidget window;
    auto* caption = new LmThumbLabel(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 60);
    caption->resize(200, 45);
    caption->editable = true;
    caption->label->setText(QStringLiteral("IMG_1"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy changed(caption, &LmThumbLabel::textChanged);
    QTest::mouseDClick(caption, Qt::LeftButton);
    QTRY_VERIFY(caption->lineEdit->hasFocus());
    caption->lineEdit->setText(QStringLiteral("Leaf"));
    QTest::keyClick(caption->lineEdit, Qt::Key_Return);
    // Moving the focus away makes the field finish editing again after Return already did.
    other->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(caption->label->text(), QStringLiteral("Leaf"));
}

void tst_LmThumbLabel::ownerResetDuringRenameEmitsOnce()
{
    LmThumbLabel caption(nullptr);
    caption.editable = true;
    caption.label->setText(QStringLiteral("IMG_1"));
    // An owner that refuses the name puts the old caption back.
    connect(&caption, &LmThumbLabel::textChanged, this,
            [&] { caption.label->setText(QStringLiteral("IMG_1")); });
    QSignalSpy changed(&caption, &LmThumbLabel::textChanged);
    caption.setEditState(true);
    caption.lineEdit->setText(QStringLiteral("taken"));
    QTest::keyClick(caption.lineEdit, Qt::Key_Return);
    // The field losing the focus afterwards finishes editing once more.
    emit caption.lineEdit->editingFinished();
    // At the second finish the label reads IMG_1 while the field still holds taken, so something
    // beyond a text comparison holds the second signal back.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(caption.label->text(), QStringLiteral("IMG_1"));
}

QTEST_MAIN(tst_LmThumbLabel)
#include "tst_lmthumblabel.moc"
