/*
 * Checks where the program keeps its records and how a game ends, played on the real window. The
 * two folder tests set XDG variables, call standardRecordFolder or recordPlace, and put the
 * variables back through scope guards that also run when a comparison returns early. gameEnds
 * fills a temporary folder with the record files and starts a GameSession whose ending callback
 * only collects exit statuses. It feeds the row's steps to play, then compares the judgements
 * pressEnter collected, the boxes BoxAnswerer answered and the record files' bytes. cleanup
 * destroys the session after every row.
 */
#include "BoxAnswerer.h"
#include "GameFixture.h"
#include "PupilArithmetic.h"
#include "program/ApplicationSetup.h"
#include "program/GameSession.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>

namespace {

// Dialog texts are compared verbatim with what BoxAnswerer collects, so their leading and trailing
// blanks matter.
const QString askName = QStringLiteral("Come ti chiami?");
const QString farewell = QStringLiteral("Ciao, alla prossima sfida. ");
const QString recordSaved = QStringLiteral("Ok! Ho registrato il tuo record, C A M P I O N E");
// Matched by index with recordsBefore and recordsAfter: in every row the first file holds the
// score and the second the name, each ending in CR LF, and a row with no entries leaves the folder
// empty.
const QStringList recordFiles{QStringLiteral("quarzel.txt"), QStringLiteral("nquarzel.txt")};

// The greeting that follows the name dialog.
QString greeting(const QString &name)
{
    // For example greeting("Luca") is " Luca vediamo se sei un vero campione  ", with one blank
    // before the name and two at the end; an empty name leaves two blanks before "vediamo".
    return QStringLiteral(" ") + name + QStringLiteral(" vediamo se sei un vero campione  ");
}

} // namespace

// Whole games on the real window, offscreen, played through key presses: a
// player answers the dialogs, the clock moves only by its own timer's ticks,
// and the end of the program is the ending the game asks for.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first row of any test, so every session here starts after
    // setUpApplication.
    void initTestCase() { setUpApplication(); }
    void recordFolderIsTheUsersOwn_data();
    void recordFolderIsTheUsersOwn();
    void technicianSetsOneFolderForEveryone_data();
    void technicianSetsOneFolderForEveryone();
    // Runs after every test function and every row, so no window or timer from one gameEnds row is
    // left when the next row makes its session.
    void cleanup() { m_session.reset(); }
    void gameEnds_data();
    void gameEnds();

private:
    // One step of a game on the window: "type TEXT", "enter", "right" or
    // "wrong" (type such an answer to the problem on screen, then Enter),
    // "alt+n", "alt+x", or "time-up" (the clock's timer ticks until it ends
    // the game).
    void play(const QString &step);
    void pressEnter();
    void tickUntilTheEnd();
    QString textOf(Control label) const { return m_session->window().label(label)->text(); }
    QString rightAnswer() const;

    std::unique_ptr<GameSession> m_session;
    // Every status the session's ending callback receives; gameEnds requires exactly one entry,
    // EXIT_SUCCESS, so a game that ends twice fails.
    QList<int> m_endings;
    // "right" or "wrong" for every answer judged, in order.
    QStringList m_judgements;
};

// The user's own data directory; a relative XDG_DATA_HOME does not count.
void TestEndToEnd::recordFolderIsTheUsersOwn_data()
{
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QString>("folder");

    // An absolute XDG_DATA_HOME gets the folder tavola appended; the relative "dati" is ignored
    // and the folder falls back to ~/.local/share/tavola.
    QTest::newRow("absolute") << QByteArray("/srv/dati") << QStringLiteral("/srv/dati/tavola");
    QTest::newRow("relative") << QByteArray("dati") << QDir::homePath() + QStringLiteral("/.local/share/tavola");
}

void TestEndToEnd::recordFolderIsTheUsersOwn()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps application data in %APPDATA%, whatever XDG_DATA_HOME says.");
#endif
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, folder);

    // qgetenv gives a null array for an unset variable, which the guard uses to unset it again
    // rather than leave it set to an empty value.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([&before] {
        if (before.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", before);
    });
    qputenv("XDG_DATA_HOME", dataHome);
    QCOMPARE(standardRecordFolder(), folder);
}

// The system's configuration folders, in order; a user's own do not count.
void TestEndToEnd::technicianSetsOneFolderForEveryone_data()
{
    QTest::addColumn<QByteArray>("systemSetting");
    QTest::addColumn<QByteArray>("userSetting");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("shared");

    // The folder expected when no system setting applies, following from the
    // XDG_DATA_HOME=/srv/dati set below.
    const QString own = QStringLiteral("/srv/dati/tavola");
    QTest::newRow("not set") << QByteArray() << QByteArray() << own << false;
    QTest::newRow("left commented out") << QByteArray("#RecordFolder=/srv/aula\n") << QByteArray() << own << false;
    QTest::newRow("set") << QByteArray("RecordFolder=/srv/aula/tavola\n") << QByteArray()
                         << QStringLiteral("/srv/aula/tavola") << true;
    // A conf file found only under XDG_CONFIG_HOME is not read for the shared folder: the result
    // stays own and not shared.
    QTest::newRow("set by a user only") << QByteArray() << QByteArray("RecordFolder=/home/furbo\n") << own << false;
}

void TestEndToEnd::technicianSetsOneFolderForEveryone()
{
#ifdef Q_OS_WIN
    QSKIP("Windows reads the setting from HKEY_LOCAL_MACHINE.");
#endif
    QFETCH(QByteArray, systemSetting);
    QFETCH(QByteArray, userSetting);
    QFETCH(QString, folder);
    QFETCH(bool, shared);

    QTemporaryDir config;
    const QString empty = config.filePath(QStringLiteral("vuota"));
    const QString system = config.filePath(QStringLiteral("sistema"));
    const QString user = config.filePath(QStringLiteral("utente"));
    // Each root gets a tavola subfolder; empty comes first in XDG_CONFIG_DIRS and has no conf
    // file, so the "set" row passes only if the search goes on past a folder that lacks one.
    for (const QString &dir : {empty, system, user})
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/tavola")));
    // A null array in a row means no file is written at all, not a file with an empty section.
    if (!systemSetting.isNull())
        GameFixture::write(system + QStringLiteral("/tavola/tavola.conf"), "[General]\n" + systemSetting);
    if (!userSetting.isNull())
        GameFixture::write(user + QStringLiteral("/tavola/tavola.conf"), "[General]\n" + userSetting);
    const QList<QByteArray> names{"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    QList<QByteArray> before;
    for (const QByteArray &name : names)
        before << qgetenv(name.constData());
    const auto restore = qScopeGuard([&] {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (before.at(i).isNull())
                qunsetenv(names.at(i).constData());
            else
                qputenv(names.at(i).constData(), before.at(i));
        }
    });
    // XDG_CONFIG_DIRS is a colon-separated list searched in order; encodeName turns the paths into
    // the local 8-bit encoding that environment variables hold.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(empty + QLatin1Char(':') + system));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user));
    qputenv("XDG_DATA_HOME", "/srv/dati");

    const Tavola::RecordPlace place = recordPlace();

    QCOMPARE(place.folder, folder);
    QCOMPARE(place.shared, shared);
}

// Each row gives the record files' bytes before the game, the name typed into the name box, the
// steps for play, the judgements pressEnter must collect, the box texts in order, and the record
// files' bytes afterwards.
void TestEndToEnd::gameEnds_data()
{
    QTest::addColumn<QByteArrayList>("recordsBefore");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("judgements");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArrayList>("recordsAfter");

    const QByteArrayList annaWithTwo{"2\r\n", "Anna\r\n"};
    const QByteArrayList firstStart;

    // Traced: "type x." is filtered out of the answer box, so the right answer that follows is
    // judged right; "type 0" then "enter" is judged wrong; two right answers make 2, which beats
    // the stored 1, so Luca and 2 are written.
    QTest::newRow("exit beats the record")
        << QByteArrayList{"1\r\n", "Anna\r\n"} << "Luca"
        << QStringList{"type x.", "right", "alt+n", "wrong", "alt+n", "type 0", "enter", "alt+n", "right", "alt+x"}
        << QStringList{"right", "wrong", "wrong", "right"} << QStringList{askName, greeting("Luca"), recordSaved}
        << QByteArrayList{"2\r\n", "Luca\r\n"};
    // With no record files, one right answer is enough: the end of the time says farewell and then
    // saves score 1 for Anna.
    QTest::newRow("time up on a first start makes the first record")
        << firstStart << "Anna" << QStringList{"right", "time-up"} << QStringList{"right"}
        << QStringList{askName, greeting("Anna"), farewell, recordSaved} << QByteArrayList{"1\r\n", "Anna\r\n"};
    // Two right answers equal the stored 2, so no record box appears and both files keep their
    // bytes.
    QTest::newRow("exit with an equal score stores nothing")
        << annaWithTwo << "Luca" << QStringList{"right", "alt+n", "wrong", "alt+n", "right", "alt+x"}
        << QStringList{"right", "wrong", "right"} << QStringList{askName, greeting("Luca")} << annaWithTwo;
    QTest::newRow("time up with an equal score says only goodbye")
        << annaWithTwo << "Luca" << QStringList{"right", "alt+n", "right", "time-up"} << QStringList{"right", "right"}
        << QStringList{askName, greeting("Luca"), farewell} << annaWithTwo;
    // The window's close button, Alt+F4 and the window menu all ask the
    // window to close.
    QTest::newRow("closing the window beats the record as exit does")
        << QByteArrayList{"1\r\n", "Anna\r\n"} << "Luca" << QStringList{"right", "alt+n", "right", "close"}
        << QStringList{"right", "right"} << QStringList{askName, greeting("Luca"), recordSaved}
        << QByteArrayList{"2\r\n", "Luca\r\n"};
    QTest::newRow("closing the window with an equal score stores nothing")
        << annaWithTwo << "Luca" << QStringList{"right", "alt+n", "right", "close"} << QStringList{"right", "right"}
        << QStringList{askName, greeting("Luca")} << annaWithTwo;
    // The cancelled name box gives an empty name; the greeting still appears and the saved name
    // line is only CR LF.
    QTest::newRow("cancelled name stores an empty name")
        << firstStart << QString() << QStringList{"right", "alt+x"} << QStringList{"right"}
        << QStringList{askName, greeting(QString()), recordSaved} << QByteArrayList{"1\r\n", "\r\n"};
}

void TestEndToEnd::gameEnds()
{
    QFETCH(QByteArrayList, recordsBefore);
    QFETCH(QString, name);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, judgements);
    QFETCH(QStringList, boxes);
    QFETCH(QByteArrayList, recordsAfter);

    QTemporaryDir records;
    QVERIFY(records.isValid());
    for (qsizetype i = 0; i < recordsBefore.size(); ++i)
        GameFixture::write(records.filePath(recordFiles.at(i)), recordsBefore.at(i));
    // Made before start, because the name box and the greeting are answered during it, before the
    // window shows.
    BoxAnswerer answerer(name);
    if (name.isEmpty())
        answerer.cancelName();
    m_endings.clear();
    m_judgements.clear();
    // The ending callback only records the status, so the test process goes on; the folder
    // callback points the session at the temporary records.
    m_session = std::make_unique<GameSession>([this](int status) { m_endings << status; },
                                              [&records] { return records.path(); });
    // No tick but the ones this test gives.
    m_session->window().timer()->setInterval(std::numeric_limits<int>::max());
    m_session->start();
    QVERIFY(QTest::qWaitForWindowActive(&m_session->window()));
    // Waits until the first problem is posed, so the first step types into it.
    QTRY_VERIFY(!textOf(Control::lblNum2).isEmpty());

    for (const QString &step : std::as_const(steps)) {
        play(step);
        // QVERIFY and QFAIL inside play return only from play, so a failed step is caught here and
        // no later step runs.
        if (QTest::currentTestFailed())
            return;
    }

    QCOMPARE(m_endings, QList<int>{EXIT_SUCCESS});
    QCOMPARE(m_judgements, judgements);
    // Every box answered is titled Tavola, and there are as many boxes as expected texts.
    QCOMPARE(answerer.titles, QStringList(boxes.size(), QStringLiteral("Tavola")));
    QStringList answered;
    for (const BoxAnswerer::Box &box : std::as_const(answerer.boxes)) {
        answered << box.text;
        // The name and the greeting come before the window.
        QCOMPARE(box.windowShown, answered.size() > 2);
    }
    QCOMPARE(answered, boxes);
    QByteArrayList recordsNow;
    // Read in recordFiles order so the list lines up with recordsAfter.
    for (const QString &file : recordFiles)
        recordsNow << GameFixture::bytesOf(records.filePath(file));
    QCOMPARE(recordsNow, recordsAfter);
}

void TestEndToEnd::play(const QString &step)
{
    QWidget *window = &m_session->window();
    // No step may follow the end of the game.
    QVERIFY(m_endings.isEmpty());
    if (step.startsWith(QLatin1String("type "))) {
        // Skips the five characters of "type " and sends the rest to whatever control has the
        // keyboard, as a player would.
        QTest::keyClicks(QApplication::focusWidget(), step.mid(5));
    } else if (step == QLatin1String("enter")) {
        pressEnter();
    } else if (step == QLatin1String("right") || step == QLatin1String("wrong")) {
        // For example a right answer 12,5 becomes 12,6 and 9 becomes 0, since the last digit wraps
        // modulo 10.
        QString answer = rightAnswer();
        // The right product with its last digit changed: as long as the right one.
        if (step == QLatin1String("wrong"))
            answer.back() = QLatin1Char(char('0' + (answer.back().digitValue() + 1) % 10));
        QTest::keyClicks(QApplication::focusWidget(), answer);
        pressEnter();
    } else if (step == QLatin1String("alt+n")) {
        QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
        // A button pressed by its Alt key acts when it comes up again.
        QTRY_VERIFY(textOf(Control::lblMessage).isEmpty());
    } else if (step == QLatin1String("alt+x")) {
        QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!m_endings.isEmpty());
    } else if (step == QLatin1String("close")) {
        // QWidget::close returns false when the close event is ignored: the window stays, and the
        // ending comes through the session's callback instead.
        QVERIFY(!window->close());
        QTRY_VERIFY(!m_endings.isEmpty());
    } else if (step == QLatin1String("time-up")) {
        tickUntilTheEnd();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// Reads the message label right after the key, since judging happens within the key event; text
// that is neither feedback is collected as it stands, so an unexpected message shows up in the
// failed comparison.
void TestEndToEnd::pressEnter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString feedback = textOf(Control::lblMessage);
    if (feedback.startsWith(QLatin1String("Esatto! ")))
        m_judgements << QStringLiteral("right");
    else if (feedback.startsWith(QLatin1String("Sbagliato!! ")))
        m_judgements << QStringLiteral("wrong");
    else
        m_judgements << feedback;
}

// From the 00:05:00 the game starts with, 300 ticks bring the clock to 00:00:00, one second each,
// without ending the game.
void TestEndToEnd::tickUntilTheEnd()
{
    QTimer *timer = m_session->window().timer();
    QVERIFY(timer->isActive());
    for (int tick = 1; tick <= 300; ++tick)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(textOf(Control::lblconto), QStringLiteral("00:00:00"));
    QVERIFY(m_endings.isEmpty());
    // The 301st tick finds the clock at zero and ends the game.
    QMetaObject::invokeMethod(timer, "timeout");
    // The clock stays at zero after the ending rather than going below it.
    QCOMPARE(textOf(Control::lblconto), QStringLiteral("00:00:00"));
}

// Worked out from the two factor labels by the test's own arithmetic, not read from the game.
QString TestEndToEnd::rightAnswer() const
{
    return productByMovingTheComma(textOf(Control::lblNum1), textOf(Control::lblNum2));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
