#include "BoxAnswerer.h"
#include "FakeToolkit.h"
#include "PupilArithmetic.h"
#include "RecordingSound.h"
#include "app/Tavola.h"
#include "numtext/NumText.h"
#include "numtext/TimeSeededRandom.h"
#include "program/GameSession.h"
#include "ui/TavolaWindow.h"
#include "widgets/AnswerBox.h"
#include "widgets/FeedbackLabel.h"
#include "widgets/OutlinedLabel.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

// In-process costs that no screen shows on its own: posing a problem,
// judging an answer on the recording fake, and painting the clock's
// outlined text. Not a test: bench/run runs it. Under callgrind, with
// --toggle-collect='*pressEnter*', it counts the instructions of one Enter
// on an answer, from the key to the window's new picture, in the game and
// in the plainest window doing the same visible work.
class BenchPlay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pose();
    void judge_data();
    void judge();
    void clockTick_data();
    void clockTick();
    void feedback_data();
    void feedback();
    void windowTick_data();
    void windowTick();
    void answer_data();
    void answer();

private:
    // A new game, with the pupil's name given and no problem posed yet.
    void newGame();
    // Poses a problem and types the right answer or a wrong one.
    void newProblem(bool right);
    // Counts a round; past 30000 the answer counts would near their 16-bit
    // limit, so a new game starts.
    bool roundsLeft();

    QTemporaryDir m_records;
    FakeToolkit m_toolkit;
    RecordingSound m_sound;
    TimeSeededRandom m_random;
    std::unique_ptr<Tavola> m_tavola;
    int m_rounds = 0;
};

void BenchPlay::init()
{
    newGame();
}

void BenchPlay::newGame()
{
    m_toolkit.nameToType = QStringLiteral("Anna");
    m_tavola = std::make_unique<Tavola>(m_toolkit, m_random, m_sound, [this] { return m_records.path(); });
    m_tavola->Form_Load();
    m_rounds = 0;
}

void BenchPlay::newProblem(bool right)
{
    m_tavola->cmdNext_Click();
    m_toolkit.typedAnswer = right ? numtext::NumberToText(m_tavola->ExpectedAnswer()) : QStringLiteral("0");
}

bool BenchPlay::roundsLeft()
{
    // The fake's call log and the played cues would grow without end.
    m_toolkit.calls.clear();
    m_sound.played.clear();
    return ++m_rounds < 30000;
}

void BenchPlay::pose()
{
    QBENCHMARK {
        m_tavola->cmdNext_Click();
        if (!roundsLeft())
            newGame();
    }
}

void BenchPlay::judge_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << true;
    QTest::newRow("wrong") << false;
}

// One Enter on a typed answer, judged again and again.
void BenchPlay::judge()
{
    QFETCH(bool, right);
    newProblem(right);
    QBENCHMARK {
        int16_t enter = 13;
        m_tavola->txtAnswer_KeyPress(enter);
        if (!roundsLeft()) {
            newGame();
            newProblem(right);
        }
    }
    QCOMPARE(m_tavola->RightCount() > 0, right);
}

// The label as the game has it, outlined over the photograph, or a plain
// label beside it.
void BenchPlay::clockTick_data()
{
    QTest::addColumn<bool>("outlined");
    QTest::newRow("outlined") << true;
    QTest::newRow("plain") << false;
}

// The clock's label painted with a new text, as every tick of the clock does.
void BenchPlay::clockTick()
{
    QFETCH(bool, outlined);
    std::unique_ptr<QLabel> label(outlined ? new OutlinedLabel : new QLabel);
    label->setFont(QFont(QStringLiteral("Arial Black"), 12, QFont::Bold));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMargin(2);
    label->resize(105, 33);
    QImage surface(label->size(), QImage::Format_ARGB32_Premultiplied);
    // The glyphs are cached by the ticks before.
    label->setText(QStringLiteral("00:05:00"));
    label->render(&surface);
    int seconds = 0;
    QBENCHMARK {
        label->setText(QStringLiteral("00:0%1:%2").arg(seconds / 60 % 5).arg(seconds % 60, 2, 10, QLatin1Char('0')));
        label->render(&surface);
        ++seconds;
    }
}

void BenchPlay::feedback_data()
{
    clockTick_data();
}

// The feedback line painted with the judgement of an answer, right and wrong
// by turns, each line as wide as its text.
void BenchPlay::feedback()
{
    QFETCH(bool, outlined);
    constexpr QSize bounds(441, 41);
    std::unique_ptr<QLabel> label(outlined ? new FeedbackLabel(bounds) : new QLabel);
    label->setFont(QFont(QStringLiteral("Sans Serif"), 24, QFont::Bold, true));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(label->foregroundRole(), Qt::red);
    label->setPalette(palette);
    QImage surface(bounds, QImage::Format_ARGB32_Premultiplied);
    const QStringList texts{QStringLiteral("Esatto! Anna sei forte!"), QStringLiteral("Sbagliato!! 268")};
    // The glyphs are cached by the answers before.
    for (const QString &text : texts) {
        label->setText(text);
        label->render(&surface);
    }
    int answers = 0;
    QBENCHMARK {
        // Each correction names another product.
        label->setText(answers % 2 ? texts.at(1) + QString::number(answers) : texts.at(0));
        ++answers;
        label->resize(label->sizeHint());
        label->render(&surface);
    }
}

void BenchPlay::windowTick_data()
{
    clockTick_data();
}

// A tick of the clock on a shown window, from the new text to the picture in
// the window's backing store: the game's window, or a plain label of the
// clock's face on a picture of the photograph's size.
void BenchPlay::windowTick()
{
    QFETCH(bool, outlined);
    std::unique_ptr<QWidget> window;
    std::function<void(const QString &)> show;
    if (outlined) {
        auto *tavola = new TavolaWindow;
        window.reset(tavola);
        show = [tavola](const QString &text) { tavola->setLabelText(Control::lblconto, text); };
    } else {
        auto *photograph = new QLabel;
        QPixmap picture(1089, 817);
        picture.fill(Qt::darkCyan);
        photograph->setPixmap(picture);
        window.reset(photograph);
        auto *label = new QLabel(photograph);
        label->setGeometry(0, 152, 105, 33);
        label->setFont(QFont(QStringLiteral("Arial Black"), 12, QFont::Bold));
        show = [label](const QString &text) { label->setText(text); };
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    show(QStringLiteral("00:05:00"));
    QCoreApplication::processEvents();
    int seconds = 0;
    QBENCHMARK {
        show(QStringLiteral("00:0%1:%2").arg(seconds / 60 % 5).arg(seconds % 60, 2, 10, QLatin1Char('0')));
        QCoreApplication::processEvents();
        ++seconds;
    }
}

namespace {

// Enter in the focused box, and the window's picture painted anew.
Q_NEVER_INLINE void pressEnter(QWidget *box)
{
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

void BenchPlay::answer_data()
{
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("right");
    QTest::newRow("game right") << true << true;
    QTest::newRow("game wrong") << true << false;
    QTest::newRow("plain right") << false << true;
    QTest::newRow("plain wrong") << false << false;
}

// A typed answer judged on a shown window: the game's, with its clock
// stopped, or a line edit and a label that Enter sets, with the same texts.
// Enter again brings the next problem, outside what callgrind counts.
void BenchPlay::answer()
{
    QFETCH(bool, game);
    QFETCH(bool, right);
    QTemporaryDir records;
    BoxAnswerer answerer(QStringLiteral("Anna"));
    std::unique_ptr<GameSession> session;
    QWidget plain;
    QLineEdit *box = nullptr;
    std::function<QString()> answerText;
    if (game) {
        session = std::make_unique<GameSession>([](int) {}, [&records] { return records.path(); });
        session->start();
        TavolaWindow &window = session->window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!window.label(Control::lblNum2)->text().isEmpty());
        window.timer()->stop();
        box = window.answerBox();
        answerText = [&window, right] {
            return right ? productByMovingTheComma(window.label(Control::lblNum1)->text(),
                                                   window.label(Control::lblNum2)->text())
                         : QStringLiteral("0");
        };
    } else {
        auto *layout = new QVBoxLayout(&plain);
        box = new QLineEdit;
        auto *label = new QLabel;
        layout->addWidget(box);
        layout->addWidget(label);
        QObject::connect(box, &QLineEdit::returnPressed, [box, label] {
            const QString answer = box->text();
            box->clear();
            if (answer.isEmpty())
                label->clear();
            else
                label->setText(answer != QStringLiteral("0") ? QStringLiteral("Esatto! Anna sei forte!")
                                                             : QStringLiteral("Sbagliato!! ") + answer);
        });
        plain.resize(400, 120);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        answerText = [right] { return right ? QStringLiteral("1234,5") : QStringLiteral("0"); };
    }
    QBENCHMARK {
        box->setFocus();
        QTest::keyClicks(box, answerText());
        QCoreApplication::processEvents();
        pressEnter(box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
}

QTEST_MAIN(BenchPlay)
#include "bench_play.moc"
