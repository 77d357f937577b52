#include "widgets/CachedPanelStyle.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fusion, counting the line-edit panels it draws and noting the widgets they
// were drawn for: a style that animates (the Windows ones) starts a
// transition for the option's style object and then paints its frames.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) { }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelLineEdit) {
            ++panels;
            if (option->styleObject)
                animatable << option->styleObject;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    mutable int panels = 0;
    mutable QObjectList animatable;
};

// The panel of the line edit, with the state given, as the style draws it
// at (5, 5) on a picture of the background's colour, at the scale given.
QImage drawnPanel(const QStyle &style, const QLineEdit &edit, QStyle::State state, qreal ratio = 1)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.styleObject = const_cast<QLineEdit *>(&edit);
    option.state = state;
    option.palette.setCurrentColorGroup(state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled);
    option.rect = QRect(QPoint(5, 5), edit.size());
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    QImage picture((edit.size() + QSize(10, 10)) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(0, 128, 255));
    QPainter painter(&picture);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
    return picture;
}

} // namespace

// The answer box's panel, drawn from the cached pictures, looks exactly as
// the style draws it, and each look is drawn by the style only once.
class TestPanelStyle : public QObject
{
    Q_OBJECT

private slots:
    void drawsEachLookOnceAsTheStyleDoes_data();
    void drawsEachLookOnceAsTheStyleDoes();
};

namespace {
const QStyle::State active = QStyle::State_Active | QStyle::State_Enabled;
// The looks the answer box takes.
const QList<QStyle::State> looks{active | QStyle::State_HasFocus,
                                 active,
                                 QStyle::State_Active,
                                 QStyle::State_Enabled,
                                 active | QStyle::State_MouseOver,
                                 active | QStyle::State_HasFocus | QStyle::State_MouseOver,
                                 active | QStyle::State_ReadOnly};
} // namespace

void TestPanelStyle::drawsEachLookOnceAsTheStyleDoes_data()
{
    QTest::addColumn<QStyle::State>("state");
    QTest::newRow("with the keyboard") << looks.at(0);
    QTest::newRow("without the keyboard") << looks.at(1);
    QTest::newRow("disabled") << looks.at(2);
    QTest::newRow("inactive window") << looks.at(3);
    QTest::newRow("under the pointer") << looks.at(4);
    QTest::newRow("with the keyboard, under the pointer") << looks.at(5);
    QTest::newRow("read-only") << looks.at(6);
}

void TestPanelStyle::drawsEachLookOnceAsTheStyleDoes()
{
    QFETCH(QStyle::State, state);
    QLineEdit edit(u"12,5"_s);
    edit.resize(220, 60);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    auto *counting = new CountingStyle;
    const CachedPanelStyle cached(counting);

    // Every look is in the cache; the one asked for is the one drawn.
    for (const QStyle::State look : looks)
        drawnPanel(cached, edit, look);
    QCOMPARE(drawnPanel(cached, edit, state), drawnPanel(*fusion, edit, state));
    QCOMPARE(counting->panels, looks.size());
    // At twice the scale, a look of its own.
    QCOMPARE(drawnPanel(cached, edit, state, 2), drawnPanel(*fusion, edit, state, 2));
    QCOMPARE(counting->panels, looks.size() + 1);
    // The cached pictures are drawn for no widget, so none is a transition's
    // first frame.
    QCOMPARE(counting->animatable, QObjectList());
}

QTEST_MAIN(TestPanelStyle)
#include "tst_panelstyle.moc"
