#include "OutlineReference.h"
#include "game/AnswerRules.h"
#include "ui/TavolaWindow.h"
#include "widgets/FeedbackLabel.h"
#include "widgets/OutlinedLabel.h"

#include <QTest>

// The outlined texts of the real window, drawn as the window draws them one
// after the other, against the plain way of drawing each of them alone. Run
// at the screen's own scale and again at twice that.
class TestOutline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void samePicture_data();
    void samePicture();
    void warmedUpFeedback();

private:
    TavolaWindow m_window;
};

namespace {

// The label's picture alone, on a clear ground, at the label's own scale.
QImage pictureOf(QWidget *label)
{
    const qreal ratio = label->devicePixelRatioF();
    QImage picture(label->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    label->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

// Every text of the clock, from the start of a game to the end of the time.
QStringList clockTexts()
{
    QStringList texts;
    for (int left = 300; left >= 0; --left)
        texts << QStringLiteral("00:%1:%2")
                     .arg(left / 60, 2, 10, QLatin1Char('0'))
                     .arg(left % 60, 2, 10, QLatin1Char('0'));
    return texts;
}

QStringList countTexts()
{
    QStringList texts;
    for (int count = 0; count <= 12; ++count)
        texts << QString::number(count);
    return texts << QStringLiteral("99") << QStringLiteral("100") << QStringLiteral("7") << QStringLiteral("32767");
}

} // namespace

void TestOutline::initTestCase()
{
    // The second run asks for twice the scale: make sure it got it.
    const double asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    QCOMPARE(m_window.devicePixelRatioF(), asked);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestOutline::samePicture_data()
{
    QTest::addColumn<Control>("label");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("clock") << Control::lblconto << clockTexts();
    const QString longName(40, QLatin1Char('M'));
    QTest::newRow("feedback") << Control::lblMessage
                              << QStringList{rightAnswerMessage(QStringLiteral("Anna")),
                                             QString(),
                                             wrongAnswerMessage(2680),
                                             wrongAnswerMessage(0.001),
                                             wrongAnswerMessage(50999),
                                             rightAnswerMessage(QStringLiteral("Anna")),
                                             wrongAnswerMessage(12.345),
                                             rightAnswerMessage(longName),
                                             rightAnswerMessage(longName + longName + longName),
                                             wrongAnswerMessage(26.8),
                                             rightAnswerMessage(QStringLiteral(" Bruno "))};
    QTest::newRow("right answers") << Control::lblScore << countTexts();
    QTest::newRow("wrong answers") << Control::lblScore1 << countTexts();
    QTest::newRow("all answers") << Control::lblScore2 << countTexts();
    QTest::newRow("record") << Control::lblpunti
                            << QStringList{QString(), QStringLiteral("12\r\n"), QStringLiteral("7\r\n3\r\n"),
                                           QStringLiteral("120\r\n")};
}

// Each text drawn after the one before it, as the game shows them, gives the
// very picture the plain way gives for that text alone.
void TestOutline::samePicture()
{
    QFETCH(Control, label);
    QFETCH(QStringList, texts);
    auto *shown = qobject_cast<OutlinedLabel *>(m_window.label(label));
    QVERIFY(shown);
    OutlineReference reference(*shown);
    for (const QString &text : texts) {
        m_window.setLabelText(label, text);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        reference.follow();
        QVERIFY2(pictureOf(shown) == pictureOf(&reference), qPrintable(text));
    }
}

// The feedback line shows the outlines its warm-up drew on a twin of
// another size as the plain way draws them in the line itself.
void TestOutline::warmedUpFeedback()
{
    auto *line = qobject_cast<FeedbackLabel *>(m_window.label(Control::lblMessage));
    QVERIFY(line);
    const QStringList answers{rightAnswerMessage(QStringLiteral("Anna")), wrongAnswerMessage(12.345)};
    line->warmUp(QStringList{wrongAnswerMessage(1234567890.5)} + answers);
    OutlineReference reference(*line);
    for (const QString &text : answers) {
        m_window.setLabelText(Control::lblMessage, text);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(line->size() != line->sizeHint());
        reference.follow();
        QVERIFY2(pictureOf(line) == pictureOf(&reference), qPrintable(text));
    }
}

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
