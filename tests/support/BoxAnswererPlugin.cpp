#include "BoxAnswerer.h"
#include "GameWatcher.h"
#include "PupilArithmetic.h"
#include "contracts/Control.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Once the game's window is up, writes the record it shows, answers its
// problems right, as a pupil would at the keyboard, and ends the game with
// Alt+X: one problem, or TAVOLA_RIGHT_ANSWERS of them; with TAVOLA_END_WHEN
// naming a file, only once that file exists, so that games on several
// computers end at one moment.
class RightAnswers : public QObject
{
public:
    explicit RightAnswers(QObject *parent)
        : QObject(parent),
          m_toAnswer(qEnvironmentVariableIsSet("TAVOLA_RIGHT_ANSWERS")
                         ? qEnvironmentVariableIntValue("TAVOLA_RIGHT_ANSWERS")
                         : 1),
          m_endWhen(qEnvironmentVariable("TAVOLA_END_WHEN"))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMainWindow *>(watched) && !m_window) {
            m_window = static_cast<QMainWindow *>(watched);
            answerOnceProblemIsUp();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString textOf(Control label) const
    {
        const auto *found = m_window->findChild<QLabel *>(controlName(label));
        return found ? found->text() : QString();
    }

    void answerOnceProblemIsUp()
    {
        const QString factor = textOf(Control::lblNum2);
        if (factor.isEmpty()) {
            QTimer::singleShot(50, this, [this] { answerOnceProblemIsUp(); });
            return;
        }
        if (m_answered == 0) {
            QString shown = textOf(Control::lblpunti) + QLatin1Char('\t') + textOf(Control::lblnome);
            std::printf("record\t%s\n", qUtf8Printable(shown.replace(QLatin1Char('\r'), QLatin1String("\\r"))
                                                           .replace(QLatin1Char('\n'), QLatin1String("\\n"))));
            std::fflush(stdout);
        }
        if (m_answered == m_toAnswer) {
            endWhenLetGo();
            return;
        }
        const QString product = productByMovingTheComma(textOf(Control::lblNum1), factor);
        auto *answerBox = m_window->findChild<QWidget *>(controlName(Control::txtAnswer));
        QTest::keyClicks(answerBox, product);
        QTest::keyClick(answerBox, Qt::Key_Return);
        std::printf("answer\t%s\n", qUtf8Printable(product));
        std::fflush(stdout);
        if (++m_answered < m_toAnswer) {
            if (auto *next = m_window->findChild<QAbstractButton *>(controlName(Control::cmdNext)))
                next->click();
        }
        QTimer::singleShot(0, this, [this] { answerOnceProblemIsUp(); });
    }

    void endWhenLetGo()
    {
        if (!m_endWhen.isEmpty() && !QFileInfo::exists(m_endWhen)) {
            QTimer::singleShot(10, this, [this] { endWhenLetGo(); });
            return;
        }
        QTest::keyClick(m_window, Qt::Key_X, Qt::AltModifier);
    }

    QMainWindow *m_window = nullptr;
    const int m_toAnswer;
    const QString m_endWhen;
    int m_answered = 0;
};

} // namespace

// The dialog answerer as a plugin that a Qt program loads as it starts, so
// that a test can play the shipped program itself. With QT_PLUGIN_PATH naming
// the folder above generic/ and QT_QPA_GENERIC_PLUGINS=tavola-boxes:NAME, NAME
// is typed into the name dialog (no NAME cancels it); with tavola-player:NAME
// it also answers problems right and ends the game (RightAnswers); with
// tavola-watch it answers nothing and writes what the game does (GameWatcher),
// for a script that plays at the real keyboard. It writes to
// standard output the program's own folder first, as "folder<TAB>path", then
// every dialog it answers as "box<TAB>title<TAB>shown|hidden<TAB>text", the
// third field saying whether the game's window was on screen, line breaks in
// the text written as "\n", the player's answer as "answer<TAB>product", and
// for a player the record shown at start as "record<TAB>score<TAB>name".
class BoxAnswererPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "BoxAnswererPlugin.json")

public:
    QObject *create(const QString &key, const QString &name) override
    {
        std::printf("folder\t%s\n", qUtf8Printable(QCoreApplication::applicationDirPath()));
        std::fflush(stdout);
        if (key == QLatin1String("tavola-watch"))
            return new GameWatcher;
        auto *answerer = new BoxAnswerer(name);
        if (name.isEmpty())
            answerer->cancelName();
        answerer->answered = [](const BoxAnswerer::Box &box) {
            QString text = box.text;
            text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            std::printf("box\t%s\t%s\t%s\n", qUtf8Printable(box.title), box.windowShown ? "shown" : "hidden",
                        qUtf8Printable(text));
            std::fflush(stdout);
        };
        if (key == QLatin1String("tavola-player"))
            new RightAnswers(answerer);
        return answerer;
    }
};

#include "BoxAnswererPlugin.moc"
