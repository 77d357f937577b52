/*
 * Drives a Tavola through a GameFixture whose toolkit records what the game asks of the window
 * instead of showing it: the calls in order, the messages, label texts, enabled flags, focus,
 * title and any failure. Each test builds its own fixture, calls Form_Load, start or Form_Resize,
 * and then reads that record back, so no widget is ever created.
 */
#include "GameFixture.h"
#include "app/EventDelivery.h"

#include <QDir>
#include <QTest>

// Start-up: the name, the greeting, the window's first state.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void greetsThePlayerByName_data();
    void greetsThePlayerByName();
    void asksAndGreetsBeforeTheClockRuns();
    void firstStateAfterLoad();
    void activationPosesTheFirstProblem();
    void minimisingRenamesTheWindow();
    void unusableRecordFolderIsReported();
};

// Each row pairs what the player types at the name prompt with the name the game keeps; an empty
// string covers both a cancelled prompt and an empty answer.
void TestStartup::greetsThePlayerByName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");

    QTest::newRow("name") << "Luca"
                          << "Luca";
    QTest::newRow("cancel or empty") << ""
                                     << "";
    QTest::newRow("blanks kept") << "  Anna "
                                 << "  Anna ";
    // A pasted name stays on one line: each control character becomes a blank.
    QTest::newRow("line breaks and tab") << "Anna\r\nRossi\t"
                                         << "Anna  Rossi ";
    // Traced: NUL, ESC, NEL and the line separator each become one blank, so "Lu", NUL, "ca", ESC,
    // NEL, line separator, "!" gives "Lu ca   !", with one blank and then three.
    QTest::newRow("other control characters") << QStringLiteral("Lu\u0000ca\u001B\u0085\u2028!") << "Lu ca   !";
    // The zero-width joiner after the emoji passes through unchanged, unlike the line separator in
    // the row above.
    QTest::newRow("accents, right-to-left and emoji kept")
        << QStringLiteral("Niccolò \u0633\u0627\u0631\u0629 \U0001F642\u200D")
        << QStringLiteral("Niccolò \u0633\u0627\u0631\u0629 \U0001F642\u200D");
}

void TestStartup::greetsThePlayerByName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);

    GameFixture game;
    // The fake prompt returns this text when Form_Load asks for the name.
    game.toolkit.nameToType = typed;
    game.tavola.Form_Load();

    // The greeting is one message: a blank, the name as kept, then the text with two trailing
    // blanks; with an empty name, two blanks lead.
    QCOMPARE(game.toolkit.messages,
             QStringList{QLatin1Char(' ') + name + QStringLiteral(" vediamo se sei un vero campione  ")});
    QCOMPARE(game.tavola.PlayerName(), name);
    QCOMPARE(game.toolkit.GetLabelText(Control::lblnome1), name);
}

void TestStartup::asksAndGreetsBeforeTheClockRuns()
{
    GameFixture game;
    game.toolkit.nameToType = QStringLiteral("Anna");
    game.tavola.Form_Load();

    // In the expected order, the timer is switched off before the prompt and on again only after
    // the greeting and the name label; the clock label then shows the five minutes that
    // firstStateAfterLoad reads back.
    const QStringList expected{
        QStringLiteral("EnableControl Timer1 off"),
        QStringLiteral("AskText Come ti chiami?"),
        QStringLiteral("ShowMessage  Anna vediamo se sei un vero campione  "),
        QStringLiteral("SetLabelText lblnome1 Anna"),
        QStringLiteral("EnableControl Timer1 on"),
        QStringLiteral("SetLabelText lblpunti "),
        QStringLiteral("SetLabelText lblnome "),
        QStringLiteral("SetLabelText lblconto 00:05:00"),
    };
    QCOMPARE(game.toolkit.calls, expected);
}

void TestStartup::firstStateAfterLoad()
{
    GameFixture game;
    // No name is set here, so only state that does not depend on the name is checked.
    game.tavola.Form_Load();

    QVERIFY(game.toolkit.enabled[Control::Timer1]);
    QCOMPARE(game.tavola.ClockHours(), int16_t(0));
    QCOMPARE(game.tavola.ClockMinutes(), int16_t(5));
    QCOMPARE(game.tavola.ClockSeconds(), 0.0f);
    QCOMPARE(game.tavola.RightCount(), int16_t(0));
    QCOMPARE(game.tavola.WrongCount(), int16_t(0));
    // The fixture's record folder comes back with a trailing slash added.
    QCOMPARE(game.tavola.WindowsDir(), game.folder.path() + QLatin1Char('/'));
    QVERIFY(!game.toolkit.terminated);
}

void TestStartup::activationPosesTheFirstProblem()
{
    GameFixture game;
    // The two numbers given to start lead, through the fixture, to the problem 100 and 26 checked
    // below.
    game.start(QStringLiteral("Anna"), 0.5f, 0.5f);

    QCOMPARE(game.toolkit.GetLabelText(Control::lblNum1), QStringLiteral("100"));
    QCOMPARE(game.toolkit.GetLabelText(Control::lblNum2), QStringLiteral("26"));
    // A fresh problem leaves the new-problem button disabled and puts the focus in the answer box.
    QVERIFY(!game.toolkit.enabled[Control::cmdNext]);
    QCOMPARE(game.toolkit.focused, Control::txtAnswer);
}

void TestStartup::minimisingRenamesTheWindow()
{
    GameFixture game;
    // A resize in the normal state, before any minimising, leaves the title untouched.
    game.tavola.Form_Resize();
    QVERIFY(game.toolkit.title.isEmpty());

    game.toolkit.displayState = DisplayState::Minimised;
    game.tavola.Form_Resize();
    game.toolkit.displayState = DisplayState::Normal;
    game.tavola.Form_Resize();
    // After a minimised resize followed by a normal one, the window carries its later title.
    QCOMPARE(game.toolkit.title, QStringLiteral("Giocare con la tavola pitagorica"));
}

void TestStartup::unusableRecordFolderIsReported()
{
    GameFixture game;
    // A plain file sits where the record folder should be, so the folder can't be used as one.
    const QString blocked = game.folder.filePath(QStringLiteral("occupato"));
    GameFixture::write(blocked, "un file, non una cartella");
    // This Tavola shares the fixture's fakes but gets the blocked path as its record folder.
    Tavola tavola(game.toolkit, game.random, game.sound, [&] { return blocked; });

    // deliverEvent runs Form_Load as an event from the toolkit, and the outcome is then read from
    // the toolkit's terminated flag and failure text.
    deliverEvent(game.toolkit, [&] { tavola.Form_Load(); });

    QVERIFY(game.toolkit.terminated);
    // The report names the folder as the system writes paths.
    QVERIFY2(game.toolkit.failure.contains(QDir::toNativeSeparators(blocked)), qPrintable(game.toolkit.failure));
    // Load stops before the clock is set to five minutes.
    QVERIFY(!game.toolkit.calls.contains(QStringLiteral("SetLabelText lblconto 00:05:00")));
}

// QTEST_GUILESS_MAIN starts only a QCoreApplication, which is enough because the toolkit here only
// records.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
