/*
 * Drives the real window of a GameSession with key and mouse events, offscreen. Before each test,
 * init starts a session with a BoxAnswerer that types Anna and waits until the first problem is
 * posed. Through the answerer's callback it also records whether the window had its central widget
 * when the first box was answered. The tests then check the answer box's filter, the keypad's
 * decimal key, judging with Enter, and posing with Alt+N or with Enter on the button. They also
 * check how EnterGuard counts held, repeated and misdirected Enter events. After each test,
 * cleanup destroys the session and then the answerer.
 */
#include "BoxAnswerer.h"
#include "PupilArithmetic.h"
#include "widgets/AnswerBox.h"
#include "program/GameSession.h"
#include "ui/EnterGuard.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

// A game on the real window, offscreen, played through real key events.
class TestGameUi : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so each one starts on a freshly posed problem
    // with an empty answer box.
    void init();
    void cleanup();
    void startShowsTheWindowWithTheName();
    void nameBoxComesBeforeTheControls();
    void answerBoxFilter_data();
    void answerBoxFilter();
    void keypadDecimalTypesTheComma_data();
    void keypadDecimalTypesTheComma();
    void enterJudgesAndAltNPosesTheNext();
    void enterOnTheButtonPosesTheNext();
    void heldEnterJudgesOnce_data();
    void heldEnterJudgesOnce();

private:
    QString textOf(Control label) const { return m_session->window().label(label)->text(); }
    AnswerBox *box() const { return m_session->window().answerBox(); }
    QString rightAnswer() const;

    // One folder for the whole test object, shared by every session this class makes.
    QTemporaryDir m_records;
    std::unique_ptr<BoxAnswerer> m_answerer;
    std::unique_ptr<GameSession> m_session;
    QList<int> m_endings;
    // Whether the window had made its controls when the name box was answered.
    std::optional<bool> m_controlsAtNameBox;
};

void TestGameUi::init()
{
    m_endings.clear();
    m_answerer = std::make_unique<BoxAnswerer>(QStringLiteral("Anna"));
    m_controlsAtNameBox.reset();
    // Only the first box answered counts; later calls return as soon as a value is held. A
    // TavolaWindow without a central widget has not made its controls yet.
    m_answerer->answered = [this](const BoxAnswerer::Box &) {
        if (m_controlsAtNameBox)
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (const auto *tavola = qobject_cast<TavolaWindow *>(window))
                m_controlsAtNameBox = tavola->centralWidget() != nullptr;
        }
    };
    m_session = std::make_unique<GameSession>([this](int status) { m_endings << status; },
                                              [this] { return m_records.path(); });
    m_session->start();
    QVERIFY(QTest::qWaitForWindowActive(&m_session->window()));
    // Waits until the first problem is posed before any test types.
    QTRY_VERIFY(!textOf(Control::lblNum2).isEmpty());
}

void TestGameUi::cleanup()
{
    // The session goes first, the reverse of the order in which init made them.
    m_session.reset();
    m_answerer.reset();
}

QString TestGameUi::rightAnswer() const
{
    return productByMovingTheComma(textOf(Control::lblNum1), textOf(Control::lblNum2));
}

// The name box waits for nothing the window alone needs.
void TestGameUi::nameBoxComesBeforeTheControls()
{
    // Holds false only if the callback ran while a TavolaWindow existed and found it without its
    // central widget; nullopt would mean no box was answered with the window there.
    QCOMPARE(m_controlsAtNameBox, std::optional<bool>(false));
}

void TestGameUi::startShowsTheWindowWithTheName()
{
    // One message, the greeting, but two titles: the name box is titled Tavola too, yet it is not
    // among the messages.
    QCOMPARE(m_answerer->messages, QStringList{QStringLiteral(" Anna vediamo se sei un vero campione  ")});
    QCOMPARE(m_answerer->titles, (QStringList{QStringLiteral("Tavola"), QStringLiteral("Tavola")}));
    QCOMPARE(textOf(Control::lblnome1), QStringLiteral("Anna"));
    // The full five minutes with the timer running, the next button off until a judgement, and the
    // keyboard in the answer box.
    QCOMPARE(textOf(Control::lblconto), QStringLiteral("00:05:00"));
    QVERIFY(m_session->window().timer()->isActive());
    QVERIFY(!m_session->window().button(Control::cmdNext)->isEnabled());
    QVERIFY(box()->hasFocus());
    QVERIFY(m_endings.isEmpty());
}

void TestGameUi::answerBoxFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Commas pass each time, so "1,5,2" stays as typed; every character of the second row is
    // dropped; of ten digits only the first eight are kept.
    QTest::newRow("digits and commas") << "1,5,2"
                                       << "1,5,2";
    QTest::newRow("letters, point, minus, blank") << "a.- x"
                                                  << "";
    QTest::newRow("at most 8 characters") << "1234567890"
                                          << "12345678";
}

void TestGameUi::answerBoxFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    // keyClicks sends one key event per character, so the filter judges each character on its own.
    QTest::keyClicks(box(), typed);
    QCOMPARE(box()->text(), shown);
}

void TestGameUi::keypadDecimalTypesTheComma_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Only the keypad's point becomes a comma; the main keyboard's point is dropped, and so are
    // keypad plus, minus and slash.
    QTest::newRow("keypad decimal point") << int(Qt::Key_Period) << keypad << "."
                                          << ",";
    QTest::newRow("keypad decimal comma") << int(Qt::Key_Comma) << keypad << ","
                                          << ",";
    QTest::newRow("main keyboard point") << int(Qt::Key_Period) << none << "."
                                         << "";
    QTest::newRow("main keyboard comma") << int(Qt::Key_Comma) << none << ","
                                         << ",";
    QTest::newRow("keypad digit") << int(Qt::Key_7) << keypad << "7"
                                  << "7";
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << keypad << "+"
                                 << "";
    QTest::newRow("keypad minus") << int(Qt::Key_Minus) << keypad << "-"
                                  << "";
    QTest::newRow("keypad slash") << int(Qt::Key_Slash) << keypad << "/"
                                  << "";
}

void TestGameUi::keypadDecimalTypesTheComma()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    // Typing 12 first shows whether the key adds its own character, a comma or nothing.
    QTest::keyClicks(box(), QStringLiteral("12"));
    // Built by hand so that key code, modifiers and text are exactly the row's, then sent straight
    // to the box.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(box(), &press);
    QCOMPARE(box()->text(), QStringLiteral("12") + shown);
}

void TestGameUi::enterJudgesAndAltNPosesTheNext()
{
    // Pasting 999 with Ctrl+V leaves the box empty, and Backspace takes off the last digit typed.
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box()->text(), QString());
    QTest::keyClicks(box(), QStringLiteral("12"));
    QTest::keyClick(box(), Qt::Key_Backspace);
    QCOMPARE(box()->text(), QStringLiteral("1"));

    const QString answer = rightAnswer();
    // Emptied so the right answer is all the box holds when Enter judges it.
    box()->clear();
    QTest::keyClicks(box(), answer);
    QTest::keyClick(box(), Qt::Key_Return);

    QCOMPARE(textOf(Control::lblMessage), QStringLiteral("Esatto! Anna sei forte!"));
    QCOMPARE(textOf(Control::lblScore), QStringLiteral("1"));
    QPushButton *next = m_session->window().button(Control::cmdNext);
    // After a judgement the keyboard goes to the next button, so a second Enter reaches the button
    // rather than the box.
    QVERIFY(next->isEnabled());
    QVERIFY(next->hasFocus());
    QVERIFY2(m_answerer->messages.size() == 1, "no message box for the sound, even without suoni/");

    // Sent to the window; QTRY waits because the button acts only when it comes up. After that the
    // message is cleared, the button turned off and the answer box given the keyboard again.
    QTest::keyClick(&m_session->window(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(textOf(Control::lblMessage), QString());
    QVERIFY(!next->isEnabled());
    QVERIFY(box()->hasFocus());
}

void TestGameUi::enterOnTheButtonPosesTheNext()
{
    // Enter on the empty box is judged wrong and counted in lblScore1.
    QTest::keyClick(box(), Qt::Key_Return);
    QVERIFY(textOf(Control::lblMessage).startsWith(QStringLiteral("Sbagliato!! ")));
    QCOMPARE(textOf(Control::lblScore1), QStringLiteral("1"));

    // Escape goes to the next button, which has the keyboard now, and leaves it on; Return on the
    // button then poses the next problem and turns it off, while lblScore2 shows the one answer
    // judged.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(m_session->window().button(Control::cmdNext)->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!m_session->window().button(Control::cmdNext)->isEnabled());
    QCOMPARE(textOf(Control::lblScore2), QStringLiteral("1"));
}

void TestGameUi::heldEnterJudgesOnce_data()
{
    // The Enter key's events in the order the platform delivers them, each
    // to the control that has the keyboard then: "down" or "up", flagged
    // "repeat" when Qt says so, at its timestamp in ms. A press marked
    // "fresh" or "held" is one Windows reports as finding the key up or
    // already down; unmarked, the platform tells nothing (X11, Wayland).
    // "focus NAME" gives a control the keyboard, "click NAME" clicks it,
    // "popup" opens a menu that takes the keys until "popup closed".
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("judged");
    QTest::addColumn<int>("posed");

    // Traced: the press judges and moves the keyboard to the next button, and the release poses
    // nothing.
    QTest::newRow("one press") << QStringList{"down 1000", "up 1090"} << 1 << 0;
    QTest::newRow("held, repeats flagged") << QStringList{"down 1000",      "up repeat 1500",   "down repeat 1500",
                                                          "up repeat 1533", "down repeat 1533", "up 1560"}
                                           << 1 << 0;
    // Each unflagged press shares its timestamp with the release before it, 1500 with 1500, and
    // counts as the same hold.
    QTest::newRow("held on a busy machine, repeats not flagged")
        << QStringList{"down 1000", "up 1500", "down 1500", "up 1533", "down 1533", "up 1566", "down 1566", "up 1580"}
        << 1 << 0;
    QTest::newRow("held, repeats as presses alone")
        << QStringList{"down 1000", "down repeat 1500", "down repeat 1533", "down 1566", "up 1580"} << 1 << 0;
    QTest::newRow("a second press") << QStringList{"down 1000", "up 1090", "down 1400", "up 1480"} << 1 << 1;
    // Here the press comes 1 ms after the release, 1041 against 1040, so it counts as a new press
    // that reaches the next button and poses.
    QTest::newRow("a quick second press") << QStringList{"down 1000", "up 1040", "down 1041", "up 1080"} << 1 << 1;
    // The repeat flag alone does not make it a hold: the release came at 1090 and the press at
    // 1400.
    QTest::newRow("a second press flagged as a repeat")
        << QStringList{"down 1000", "up 1090", "down repeat 1400", "up 1480"} << 1 << 1;
    // The first press judges, the second poses, the third judges the new problem, and its repeat
    // pair at 2300 poses nothing.
    QTest::newRow("three presses, the last held")
        << QStringList{"down 1000", "up 1090", "down 1400", "up 1480", "down 1800", "up 2300", "down 2300", "up 2400"}
        << 2 << 1;
    // With every timestamp at 0, the press after a release still poses, while the flagged press
    // with no release before it does not.
    QTest::newRow("no timestamps") << QStringList{"down 0", "up 0", "down 0", "down repeat 0", "up 0"} << 1 << 1;

    // Enter held down from the greeting: the problem comes up with the key
    // already down, and nothing is judged until a press that begins here.
    QTest::newRow("held from the greeting")
        << QStringList{"up repeat 1500", "down repeat 1500", "up repeat 1540", "down repeat 1540", "up 1560"} << 0 << 0;
    QTest::newRow("held from the greeting, one repeat")
        << QStringList{"up repeat 1500", "down repeat 1500", "up 1520"} << 0 << 0;
    QTest::newRow("held from the greeting on a busy machine")
        << QStringList{"up 1500", "down 1500", "up 1540", "down 1540", "up 1560"} << 0 << 0;
    QTest::newRow("held from the greeting, repeats as presses alone")
        << QStringList{"down repeat 1500", "down repeat 1533", "up 1560"} << 0 << 0;
    QTest::newRow("held from the greeting, then a press")
        << QStringList{"up repeat 1500", "down repeat 1500", "up 1560", "down 2400", "up 2480"} << 1 << 0;
    QTest::newRow("released from the greeting, then a press")
        << QStringList{"up 1500", "down 2000", "up 2090"} << 1 << 0;
    // The 1533 release and 1534 press are 1 ms apart, which alone would make a new press, but the
    // platform's held answer keeps them one hold.
    QTest::newRow("held from the greeting under Windows")
        << QStringList{"up repeat 1500", "down repeat held 1500", "up repeat 1533", "down repeat held 1534", "up 1560"}
        << 0 << 0;

    // Qt on Windows flags as a repeat the press of a key whose release went
    // to another window, as the greeting's does.
    QTest::newRow("first press after the greeting under Windows")
        << QStringList{"up repeat 1000", "down repeat fresh 1000", "up 1090"} << 1 << 0;
    QTest::newRow("first press after the greeting under Windows, alone")
        << QStringList{"down repeat fresh 1000", "up 1090"} << 1 << 0;
    QTest::newRow("first press after the greeting under Windows, held")
        << QStringList{"up repeat 1000", "down repeat fresh 1000", "up repeat 1500", "down repeat held 1501", "up 1560"}
        << 1 << 0;
    QTest::newRow("two presses under Windows")
        << QStringList{"down fresh 1000", "up 1090", "down fresh 1400", "up 1480"} << 1 << 1;

    // The keyboard moves away while Enter is down, and the release goes to
    // a control that is not watched.
    QTest::newRow("focus moved while held")
        << QStringList{"down 1000", "focus cmdExit", "up 1090", "click cmdNext", "down 2000", "up 2090"} << 2 << 1;
    // The release goes to the menu; after the menu closes, the press at 1400 reaches the next
    // button and poses.
    QTest::newRow("a menu opened while held")
        << QStringList{"down 1000", "popup", "up 1090", "popup closed", "down 1400", "up 1480"} << 1 << 1;
    // The repeats go on after the keyboard comes back, with no release between, so nothing new is
    // posed.
    QTest::newRow("focus moved away and back while held")
        << QStringList{"down 1000",     "focus cmdExit",  "up repeat 1500",   "down repeat 1500",
                       "focus cmdNext", "up repeat 1540", "down repeat 1540", "up 1560"}
        << 1 << 0;
}

void TestGameUi::heldEnterJudgesOnce()
{
    QFETCH(QStringList, events);
    QFETCH(int, judged);
    QFETCH(int, posed);

    TavolaWindow &window = m_session->window();
    std::optional<bool> platformSays;
    // Replaces the guard's question to the platform with the row's marking, read through a
    // reference that each key event below sets just before it is sent.
    window.findChild<EnterGuard *>()->setKeyWasUp([&platformSays](const QKeyEvent &) { return platformSays; });
    // Counts every clicked signal of cmdNext, whether from Enter or from the mouse.
    QSignalSpy newProblems(window.button(Control::cmdNext), &QPushButton::clicked);
    // The menu gets one action so that it has something to show when a row opens it.
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Regole"));
    for (const QString &event : events) {
        const QStringList words = event.split(u' ');
        if (words.first() == u"focus") {
            // findChild looks the control up by its objectName, such as cmdExit.
            window.findChild<QWidget *>(words.last())->setFocus(Qt::TabFocusReason);
        } else if (words.first() == u"click") {
            QTest::mouseClick(window.findChild<QWidget *>(words.last()), Qt::LeftButton);
        } else if (event == u"popup") {
            menu.popup(window.geometry().center());
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
        } else if (event == u"popup closed") {
            menu.close();
        } else {
            const QEvent::Type type = words.first() == u"down" ? QEvent::KeyPress : QEvent::KeyRelease;
            // The last word is the timestamp, and the word repeat sets the autorepeat flag; the
            // text carries the carriage return that Enter types.
            QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), words.contains(u"repeat"));
            key.setTimestamp(words.last().toULongLong());
            // fresh means the key was up and held means it was already down; an unmarked event
            // leaves the guard without an answer.
            platformSays = words.contains(u"fresh")  ? std::optional(true)
                           : words.contains(u"held") ? std::optional(false)
                                                     : std::nullopt;
            // Keys go to an open popup first, as Qt routes them, and otherwise to the control that
            // has the keyboard.
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                : QApplication::focusWidget();
            QApplication::sendEvent(target, &key);
        }
    }
    // lblScore2 counts the answers judged, as in enterOnTheButtonPosesTheNext.
    QCOMPARE(textOf(Control::lblScore2), QString::number(judged));
    QCOMPARE(newProblems.count(), posed);
}

QTEST_MAIN(TestGameUi)
#include "tst_gameui.moc"
