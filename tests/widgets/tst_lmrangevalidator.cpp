/*
 * Data-driven tests of LmRangeValidator. validate_data lists ranges, input texts and the
 * QValidator state each should get. fixup_data lists texts and the text that fixup should leave.
 * Each validate row builds a fresh validator, and fixup always uses the range 8 to 50. Both use
 * the C locale, so digits and signs read the same on every machine.
 */
#include "widgets/lmrangevalidator.h"

#include <QtTest>

class tst_LmRangeValidator : public QObject
{
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
    void fixup_data();
    void fixup();
};

void tst_LmRangeValidator::validate_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // The states are stored as int, and validate casts the validator's result to int to compare
    // them.
    const int invalid = QValidator::Invalid;
    const int unfinished = QValidator::Intermediate;
    const int acceptable = QValidator::Acceptable;
    QTest::newRow("in range") << -180 << 180 << "-45" << acceptable;
    QTest::newRow("above the top, as many digits") << -180 << 180 << "999" << invalid;
    QTest::newRow("below a negative bottom") << -180 << 180 << "-999" << invalid;
    QTest::newRow("beyond int") << -180 << 180 << "2147483648" << invalid;
    QTest::newRow("empty") << -180 << 180 << "" << unfinished;
    QTest::newRow("lone minus") << -180 << 180 << "-" << unfinished;
    QTest::newRow("lone plus") << -180 << 180 << "+" << unfinished;
    // "5" may still grow into "50", which lies inside 8 to 50, so it is only Intermediate. "-5" in
    // the next row may likewise grow into "-50".
    QTest::newRow("below a positive bottom, may grow") << 8 << 50 << "5" << unfinished;
    QTest::newRow("above a negative top, may grow") << -50 << -10 << "-5" << unfinished;
    // No digits added after "5" can make it negative, so it is Invalid outright.
    QTest::newRow("positive beside a negative range") << -50 << -10 << "5" << invalid;
    QTest::newRow("above a positive top") << 1 << 20 << "21" << invalid;
}

void tst_LmRangeValidator::validate()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, text);
    QFETCH(int, state);
    LmRangeValidator validator(min, max, nullptr);
    validator.setLocale(QLocale::c());
    // The cursor sits after the last character, as if the text had just been typed.
    int pos = text.size();
    QCOMPARE(int(validator.validate(text, pos)), state);
}

void tst_LmRangeValidator::fixup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withFallback");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("empty, fallback") << "" << true << "12";
    QTest::newRow("lone minus, fallback") << "-" << true << "12";
    QTest::newRow("below the bottom, fallback") << "3" << true << "12";
    QTest::newRow("acceptable stays") << "40" << true << "40";
    // Without a fallback, fixup leaves the empty text unchanged.
    QTest::newRow("empty, no fallback") << "" << false << "";
}

void tst_LmRangeValidator::fixup()
{
    QFETCH(QString, text);
    QFETCH(bool, withFallback);
    QFETCH(QString, fixed);
    LmRangeValidator validator(8, 50, nullptr);
    validator.setLocale(QLocale::c());
    if (withFallback)
        validator.fallback = [] { return 12; };
    validator.fixup(text);
    QCOMPARE(text, fixed);
}

QTEST_MAIN(tst_LmRangeValidator)
#include "tst_lmrangevalidator.moc"
