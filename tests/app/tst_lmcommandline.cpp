#include "app/lmbuildinfo.h"
#include "app/lmcommandline.h"

#include <QtTest>

class tst_LmCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void readsTheAction_data();
    void readsTheAction();
    void helpNamesTheOptions();
};

void tst_LmCommandLine::readsTheAction_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    using A = LmCommandLine::Action;
    const QString version = QStringLiteral("Scopora %1\n").arg(get__APP_VERSION());
    const QString hint = QStringLiteral("\nTry 'scopora --help' for more information.\n");
    QTest::newRow("nothing") << QStringList{} << int(A::Run) << QString();
    QTest::newRow("help") << QStringList{"--help"} << int(A::Help) << QStringLiteral("Usage: scopora");
    QTest::newRow("-h") << QStringList{"-h"} << int(A::Help) << QStringLiteral("Usage: scopora");
    QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << int(A::Help)
                                            << QStringLiteral("Usage: scopora");
    QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << version;
    QTest::newRow("-v") << QStringList{"-v"} << int(A::Version) << version;
    // The toolkit's own options go on to the application object.
    QTest::newRow("-platform value") << QStringList{"-platform", "offscreen"} << int(A::Run) << QString();
    QTest::newRow("--style=value") << QStringList{"--style=fusion"} << int(A::Run) << QString();
    QTest::newRow("-session value") << QStringList{"-session", "1a2b_3"} << int(A::Run) << QString();
    QTest::newRow("-reverse") << QStringList{"-reverse"} << int(A::Run) << QString();
    QTest::newRow("unknown") << QStringList{"--frobnicate"} << int(A::Error)
                             << QStringLiteral("scopora: Unknown option 'frobnicate'.") + hint;
    QTest::newRow("unknown short") << QStringList{"-x"} << int(A::Error)
                                   << QStringLiteral("scopora: Unknown option 'x'.") + hint;
    QTest::newRow("unknown beside help") << QStringList{"--help", "--frobnicate"} << int(A::Error)
                                         << QStringLiteral("scopora: Unknown option 'frobnicate'.") + hint;
    QTest::newRow("missing value") << QStringList{"-platform"} << int(A::Error)
                                   << QStringLiteral("scopora: Missing value after '-platform'.") + hint;
    QTest::newRow("value to a flag") << QStringList{"--version=2"} << int(A::Error)
                                     << QStringLiteral("scopora: Unexpected value after '--version'.") + hint;
    QTest::newRow("stray word") << QStringList{"help"} << int(A::Error)
                                << QStringLiteral("scopora: Unexpected argument 'help'.") + hint;
}

void tst_LmCommandLine::readsTheAction()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, text);
    arguments.prepend(QStringLiteral("/usr/bin/scopora"));
    const LmCommandLine commandLine(arguments);
    QCOMPARE(int(commandLine.action()), action);
    if (commandLine.action() == LmCommandLine::Action::Help)
        QVERIFY2(commandLine.text().startsWith(text), qPrintable(commandLine.text()));
    else
        QCOMPARE(commandLine.text(), text);
}

void tst_LmCommandLine::helpNamesTheOptions()
{
    const QString help = LmCommandLine({QStringLiteral("scopora"), QStringLiteral("--help")}).text();
    QVERIFY2(help.startsWith(QStringLiteral("Usage: scopora [options]\n")), qPrintable(help));
    QVERIFY(help.contains(QStringLiteral("-h, --help")));
    QVERIFY(help.contains(QStringLiteral("-v, --version")));
    // The toolkit's options are accepted, not offered.
    QVERIFY(!help.contains(QStringLiteral("platform")));
}

QTEST_MAIN(tst_LmCommandLine)
#include "tst_lmcommandline.moc"
