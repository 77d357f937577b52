#include "BoxAnswerer.h"
#include "PupilArithmetic.h"
#include "widgets/AnswerBox.h"
#include "program/GameSession.h"
#include "ui/TavolaWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// What a screen reader finds in the window.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void labelsReadTheirText();
    void controlsReadTheirNames_data();
    void controlsReadTheirNames();
    void menusReadTheirTitles();
    void answerBoxTellsTheProblem();
    void countsTellTheirHeadings_data();
    void countsTellTheirHeadings();
    void treeReadsInOrder();
    void focusTellsTheProblemAndTheFeedback();
    void focusedControlSays_data();
    void focusedControlSays();
    void clockIsNotReadOutEachSecond();

private:
    static QString spokenName(QObject *object)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
        return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
    }
};

void TestAccessibility::labelsReadTheirText()
{
    TavolaWindow window;
    window.label(Control::lblMessage)->setText(QStringLiteral("Esatto! Anna sei forte!"));
    window.label(Control::lblconto)->setText(QStringLiteral("00:04:59"));

    int read = 0;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        QCOMPARE(spokenName(label), label->text());
        ++read;
    }
    QVERIFY(read >= 15);
}

void TestAccessibility::controlsReadTheirNames_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");

    QTest::newRow("answer box") << "txtAnswer"
                                << "Risultato";
    QTest::newRow("next problem") << "cmdNext"
                                  << "Nuovo calcolo";
    QTest::newRow("exit") << "cmdExit"
                          << "Exit";
}

void TestAccessibility::controlsReadTheirNames()
{
    QFETCH(QString, objectName);
    QFETCH(QString, name);

    TavolaWindow window;
    QWidget *control = window.findChild<QWidget *>(objectName);
    QVERIFY(control);
    QCOMPARE(spokenName(control), name);
}

void TestAccessibility::menusReadTheirTitles()
{
    TavolaWindow window;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(window.menuBar());
    QVERIFY(bar);

    QStringList titles;
    for (int i = 0; i < bar->childCount(); ++i)
        titles << bar->child(i)->text(QAccessible::Name);
    QCOMPARE(titles.size(), window.menuBar()->actions().size());
    QVERIFY(titles.contains(QStringLiteral("Help")));
}

namespace {

QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The objects the given one has the relation with.
QObjectList related(QObject *object, QAccessible::Relation relation)
{
    QObjectList found;
    for (const auto &[other, kind] : accessibleOf(object)->relations(relation))
        found << other->object();
    return found;
}

// What a screen reader reads when the focus moves: the control and its
// description at that moment.
struct Heard
{
    QString control;
    QString description;
};

QString descriptionOf(QObject *object)
{
    return accessibleOf(object)->text(QAccessible::Description);
}

// A game on the real window as Anna, its clock stopped: the test gives each
// tick. Without a screen reader on the bus Qt sends no accessibility events,
// so the game notes what one would read on each move of the focus.
struct ReadGame
{
    QTemporaryDir records;
    BoxAnswerer answerer{QStringLiteral("Anna")};
    GameSession session{[](int) {}, [this] { return records.path(); }};
    QList<Heard> heard;

    ReadGame()
    {
        QObject::connect(qApp, &QApplication::focusChanged, &session.window(), [this](QWidget *, QWidget *now) {
            if (now)
                heard.append({now->objectName(), descriptionOf(now)});
        });
        session.start();
        session.window().timer()->stop();
    }

    TavolaWindow &window() { return session.window(); }
    QString text(Control label) { return window().label(label)->text(); }
    // The problem on screen as the answer box tells it.
    QString problem()
    {
        return text(Control::lblNum1) + QStringLiteral(" X ") + text(Control::lblNum2) + QStringLiteral(" =");
    }
    QString product() { return productByMovingTheComma(text(Control::lblNum1), text(Control::lblNum2)); }
    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(window().timer(), "timeout");
    }
    void answer(const QString &typed)
    {
        QTest::keyClicks(window().answerBox(), typed);
        QTest::keyClick(window().answerBox(), Qt::Key_Return);
    }
    void pressEnter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
};

} // namespace

void TestAccessibility::answerBoxTellsTheProblem()
{
    TavolaWindow window;
    window.setLabelText(Control::lblNum1, QStringLiteral("100"));
    window.setLabelText(Control::lblNum2, QStringLiteral("12,345"));
    QCOMPARE(accessibleOf(window.answerBox())->text(QAccessible::Description), QStringLiteral("100 X 12,345 ="));
    // Nothing labels the answer box: a screen reader would read that in place of its name.
    QCOMPARE(accessibleOf(window.answerBox())->text(QAccessible::Name), QStringLiteral("Risultato"));
    QVERIFY(related(window.answerBox(), QAccessible::Label).isEmpty());
}

void TestAccessibility::countsTellTheirHeadings_data()
{
    QTest::addColumn<Control>("count");
    QTest::addColumn<QString>("heading");

    QTest::newRow("right") << Control::lblScore << "Risposte esatte";
    QTest::newRow("wrong") << Control::lblScore1 << "Risposte errate";
    QTest::newRow("all") << Control::lblScore2 << "Risposte totali";
}

void TestAccessibility::countsTellTheirHeadings()
{
    QFETCH(Control, count);
    QFETCH(QString, heading);

    TavolaWindow window;
    QLabel *label = window.label(count);
    QCOMPARE(accessibleOf(label)->text(QAccessible::Description), heading);
    QCOMPARE(accessibleOf(label)->text(QAccessible::Name), label->text());
    const QObjectList headings = related(label, QAccessible::Label);
    QCOMPARE(headings.size(), 1);
    QCOMPARE(qobject_cast<QLabel *>(headings.first())->text(), heading);
}

void TestAccessibility::treeReadsInOrder()
{
    TavolaWindow window;
    QAccessibleInterface *surface = accessibleOf(window.centralWidget());
    QStringList order;
    for (int i = 0; i < surface->childCount(); ++i)
        order << surface->child(i)->object()->objectName();

    const QStringList problemRow{"lblNum1", "Label2", "lblNum2", "Label4", "txtAnswer"};
    const qsizetype start = order.indexOf(problemRow.first());
    QCOMPARE(order.mid(start, problemRow.size()), problemRow);
    for (const auto &[heading, count] : {std::pair{"Label6", "lblScore"},
                                         {"Label1", "lblScore1"},
                                         {"Label3", "lblScore2"},
                                         {"Label12", "lblnome"},
                                         {"Label13", "lblpunti"},
                                         {"Label14", "lblnome1"},
                                         {"Label11", "Image1"}})
        QCOMPARE(order.indexOf(QLatin1String(count)), order.indexOf(QLatin1String(heading)) + 1);
}

void TestAccessibility::focusTellsTheProblemAndTheFeedback()
{
    ReadGame game;
    QVERIFY(QTest::qWaitForWindowActive(&game.window()));
    QTRY_VERIFY(!game.text(Control::lblNum2).isEmpty());
    const QString timeLeft = QStringLiteral(". Tempo restante 5 minuti");
    QVERIFY(!game.heard.isEmpty());
    QCOMPARE(game.heard.last().control, QStringLiteral("txtAnswer"));
    QCOMPARE(game.heard.last().description, game.problem() + timeLeft);

    // A wrong answer, then the next problem.
    game.answer(QString());
    QCOMPARE(game.heard.last().control, QStringLiteral("cmdNext"));
    QCOMPARE(game.heard.last().description,
             game.text(Control::lblMessage) + QStringLiteral(". Risposte esatte 0, errate 1, totali 1"));
    QVERIFY(game.heard.last().description.startsWith(QStringLiteral("Sbagliato!! ")));
    game.pressEnter();
    QCOMPARE(game.heard.last().control, QStringLiteral("txtAnswer"));
    QCOMPARE(game.heard.last().description, game.problem() + timeLeft);

    // A right answer is heard as such; clearing the answer for the next
    // problem moves no caret, which a screen reader would take for the
    // focus coming back and so say nothing of the problem.
    game.answer(game.product());
    QCOMPARE(game.heard.last().control, QStringLiteral("cmdNext"));
    QCOMPARE(game.heard.last().description,
             QStringLiteral("Esatto! Anna sei forte! Risposte esatte 1, errate 1, totali 2"));
    QSignalSpy caretMoves(game.window().answerBox(), &QLineEdit::cursorPositionChanged);
    game.pressEnter();
    QCOMPARE(game.heard.last().control, QStringLiteral("txtAnswer"));
    QVERIFY(game.window().answerBox()->text().isEmpty());
    QCOMPARE(caretMoves.count(), 0);
}

void TestAccessibility::focusedControlSays_data()
{
    // What happens after the clock has ticked so many times: an answer
    // "wrong" or "right", "next" (a wrong answer, then Enter for the next
    // problem), or "nothing".
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("focused");
    // %1: the problem on screen; %2: its product.
    QTest::addColumn<QString>("said");

    QTest::newRow("wrong answer") << 0 << "wrong"
                                  << "cmdNext"
                                  << "Sbagliato!! %2. Risposte esatte 0, errate 1, totali 1";
    QTest::newRow("right answer") << 0 << "right"
                                  << "cmdNext"
                                  << "Esatto! Anna sei forte! Risposte esatte 1, errate 0, totali 1";
    QTest::newRow("new problem") << 0 << "next"
                                 << "txtAnswer"
                                 << "%1. Tempo restante 5 minuti";
    QTest::newRow("a minute boundary in the answer box") << 1 << "nothing"
                                                         << "txtAnswer"
                                                         << "%1. Tempo restante 4 minuti";
    QTest::newRow("new problem after a minute boundary") << 61 << "next"
                                                         << "txtAnswer"
                                                         << "%1. Tempo restante 3 minuti";
    QTest::newRow("one minute left") << 181 << "nothing"
                                     << "txtAnswer"
                                     << "%1. Tempo restante 1 minuto";
    QTest::newRow("the last minute") << 241 << "nothing"
                                     << "txtAnswer"
                                     << "%1. Tempo restante meno di un minuto";
}

void TestAccessibility::focusedControlSays()
{
    QFETCH(int, ticks);
    QFETCH(QString, step);
    QFETCH(QString, focused);
    QFETCH(QString, said);

    ReadGame game;
    QVERIFY(QTest::qWaitForWindowActive(&game.window()));
    QTRY_VERIFY(!game.text(Control::lblNum2).isEmpty());
    game.tick(ticks);
    const qsizetype movesBefore = game.heard.size();
    if (step == u"right")
        game.answer(game.product());
    else if (step != u"nothing")
        game.answer(QString());
    if (step == u"next")
        game.pressEnter();

    const QString expected = said.replace(u"%1"_s, game.problem()).replace(u"%2"_s, game.product());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // What "where am I" reads now, and what was read as the focus came.
    QCOMPARE(descriptionOf(QApplication::focusWidget()), expected);
    if (game.heard.size() > movesBefore)
        QCOMPARE(game.heard.last().description, expected);
    // The button's and the box's own names stay what they show.
    QCOMPARE(accessibleOf(game.window().button(Control::cmdNext))->text(QAccessible::Name),
             QStringLiteral("Nuovo calcolo"));
    QCOMPARE(accessibleOf(game.window().answerBox())->text(QAccessible::Name), QStringLiteral("Risultato"));
}

void TestAccessibility::clockIsNotReadOutEachSecond()
{
    ReadGame game;
    QVERIFY(QTest::qWaitForWindowActive(&game.window()));
    QTRY_VERIFY(!game.text(Control::lblNum2).isEmpty());
    AnswerBox *box = game.window().answerBox();
    QCOMPARE(QApplication::focusWidget(), box);

    // Two minutes. A screen reader hears of each change of the focused
    // box's name, text or description: the time left changes once a minute,
    // as the minutes shown change, and never on the ticks in between.
    QStringList changes;
    QString told = descriptionOf(box);
    for (int tick = 0; tick < 120; ++tick) {
        game.tick(1);
        QCOMPARE(accessibleOf(box)->text(QAccessible::Name), QStringLiteral("Risultato"));
        QCOMPARE(accessibleOf(box)->text(QAccessible::Value), QString());
        if (descriptionOf(box) != told)
            changes << game.text(Control::lblconto);
        told = descriptionOf(box);
    }
    QCOMPARE(changes, (QStringList{QStringLiteral("00:04:59"), QStringLiteral("00:03:59")}));
    QCOMPARE(told, game.problem() + QStringLiteral(". Tempo restante 3 minuti"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
