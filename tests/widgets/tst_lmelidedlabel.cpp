/*
 * Tests LmElidedLabel, a label that keeps its full text but shows a version cut to its width and
 * ended with an ellipsis. Long text must not widen the label's layout, and markup is shown as
 * plain text.
 */
#include "widgets/lmelidedlabel.h"

#include <QHBoxLayout>
#include <QtTest>

class tst_LmElidedLabel : public QObject
{
    Q_OBJECT
private slots:
    void shownText_data();
    void shownText();
    void neverWidensItsLayout();
    void plainText();
};

void tst_LmElidedLabel::shownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("elided");
    QTest::newRow("fits") << "Onion" << 200 << false;
    QTest::newRow("too long") << "Onion skin cells seen through the school microscope" << 120 << true;
    // An empty text never needs eliding.
    QTest::newRow("empty") << "" << 50 << false;
}

void tst_LmElidedLabel::shownText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, elided);
    LmElidedLabel label(nullptr);
    label.setText(text);
    label.resize(width, 30);
    QCOMPARE(label.text(), text);
    const QString shown = label.shownText();
    // U+2026 is the ellipsis character, and the shown text ends with it exactly when the full text
    // did not fit.
    QCOMPARE(shown.endsWith(QChar(0x2026)), elided);
    QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= width);
    // Once the ellipsis is dropped, the shown text must be a prefix of the full text.
    if (elided)
        QVERIFY(text.startsWith(shown.left(shown.size() - 1)));
    else
        QCOMPARE(shown, text);
}

void tst_LmElidedLabel::neverWidensItsLayout()
{
    QWidget box;
    auto* layout = new QHBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new LmElidedLabel(&box);
    label->setText(QStringLiteral("A very long name that a child typed without ever stopping for breath"));
    layout->addWidget(label);
    // The size hint stays small whatever the text, so the layout follows the window and not the
    // text.
    QVERIFY(box.minimumSizeHint().width() < 60);
    box.resize(150, 40);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(label->width(), 150);
}

void tst_LmElidedLabel::plainText()
{
    LmElidedLabel label(nullptr);
    label.setText(QStringLiteral("<b>bold</b>"));
    // Tags are not rendered, so the shown text keeps them as typed.
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.shownText(), QStringLiteral("<b>bold</b>"));
}

QTEST_MAIN(tst_LmElidedLabel)
#include "tst_lmelidedlabel.moc"
