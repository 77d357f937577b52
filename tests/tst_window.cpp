/*
 * Checks the TavolaWindow widget tree against its design. init builds a fresh window before every
 * test function and data row, and cleanup destroys it. Controls are looked up by object name
 * through find, or by Control value through label, button and control, and their geometry, fonts,
 * palettes, texts, pointers, pictures, focus, keys and size limits are compared with fixed
 * expectations. Helpers in the anonymous namespace make pixmaps comparable, read a control's ink
 * and paper colours, work out where a label's text lands on its parent and list overlapping
 * siblings. Most tests show the window first so that geometry and text-fitted sizes are settled,
 * while the font, look, text, pointer and picture checks read properties of a window that is never
 * shown.
 */
#include "widgets/AnswerBox.h"
#include "program/GameSession.h"
#include "program/ItalianTranslations.h"
#include "widgets/OutlinedLabel.h"
#include "widgets/PictureButton.h"
#include "ui/TavolaWindow.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

// The game's window as the pupil sees it: every control at its designed
// place with its face, colours and texts, the pictures, the labels that grow
// with their text, the keyboard, and the title after minimising.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clientArea();
    void places_data();
    void places();
    void fonts_data();
    void fonts();
    void looks_data();
    void looks();
    void texts_data();
    void texts();
    void pointers_data();
    void pointers();
    void fittingLabelGrowsToTheRight_data();
    void fittingLabelGrowsToTheRight();
    void emptyFittingLabelKeepsItsDesignedBox_data();
    void emptyFittingLabelKeepsItsDesignedBox();
    void textGivenBeforeShowFitsOnShow();
    void widestProblemRowShowsWhole_data();
    void widestProblemRowShowsWhole();
    void feedbackShowsWhole_data();
    void feedbackShowsWhole();
    void veryLongNameKeepsTheEndsOfTheFeedback();
    void recordLineShowsWhole_data();
    void recordLineShowsWhole();
    void nextButtonPictures_data();
    void nextButtonPictures();
    void fixedPictures();
    void backgroundPictureIsUnscaled();
    void colourShowsBeyondThePicture_data();
    void colourShowsBeyondThePicture();
    void firstFocusIsOnExit();
    void tabOrder_data();
    void tabOrder();
    void keysPressButtons_data();
    void keysPressButtons();
    void keepsItsDesignedSize_data();
    void keepsItsDesignedSize();
    void minimisingSetsTheTitleForGood();
    void toolkitTextsAreItalian();

private:
    // Searches the whole tree under the window by object name and gives null when no child of type
    // T has that name.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_window->findChild<T *>(name);
    }
    void showWindow();
    // The central widget's own rectangle, in the coordinates that its direct children use for
    // their geometry.
    QRect surfaceArea() const { return {QPoint(0, 0), m_window->centralWidget()->size()}; }

    // Recreated by init before every test function and every data row, and destroyed by cleanup.
    std::unique_ptr<TavolaWindow> m_window;
};

namespace {

// The colours of the window's design, as full-intensity RGB.
const QColor yellow(255, 255, 0);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor silver(192, 192, 192);

// Both sides of an image comparison are brought to one pixel format, so only the pixels decide.
QImage imageOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Loads a picture from the resource folder by its base name; a name with no such file gives a null
// image, which matches no drawn picture.
QImage picture(const QString &name)
{
    return imageOf(QPixmap(u":/pictures/"_s + name + u".png"_s));
}

// The colour the control draws its text in.
QColor inkOf(QWidget *control)
{
    // Line edits draw their text with the Text role and labels with WindowText; any other control
    // gives an invalid colour, which looks never compares because it skips an invalid expected
    // ink.
    if (qobject_cast<QLineEdit *>(control))
        return control->palette().color(QPalette::Text);
    if (qobject_cast<QLabel *>(control))
        return control->palette().color(QPalette::WindowText);
    return {};
}

// The colour the control fills itself with; none when the picture shows through.
QColor paperOf(QWidget *control)
{
    // Line edits and buttons are always painted in their role colour; any other control only when
    // it fills its background, and otherwise the invalid colour stands for clear.
    if (qobject_cast<QLineEdit *>(control))
        return control->palette().color(QPalette::Base);
    if (qobject_cast<QPushButton *>(control))
        return control->palette().color(QPalette::Button);
    if (control->autoFillBackground())
        return control->palette().color(QPalette::Window);
    return {};
}

// Where the label's one line of text paints its pixels, on its parent.
QRect inkOf(const QLabel *label)
{
    // Follows how a one-line label paints. It takes the contents rectangle less the margin on each
    // side and aligns in it a line box of the text's advance by the font height. The tight pixel
    // box is then moved down by the ascent onto the baseline and over by the label's position into
    // parent coordinates.
    const QFontMetrics metrics = label->fontMetrics();
    const QRect area = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    const QRect line = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                           QSize(metrics.horizontalAdvance(label->text()), metrics.height()), area);
    return metrics.tightBoundingRect(label->text())
        .translated(line.left(), line.top() + metrics.ascent())
        .translated(label->pos());
}

// The other controls on the surface whose places reach into the area.
QStringList coveringControls(const QWidget *surface, const QWidget *owner, const QRect &area)
{
    // Only direct children of the surface count, skipping the owner and hidden controls;
    // rectangles that merely touch at an edge don't intersect, so neighbours side by side are not
    // reported.
    QStringList found;
    for (const QWidget *other : surface->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != owner && other->isVisible() && other->geometry().intersects(area))
            found << other->objectName();
    }
    return found;
}

} // namespace

// Runs once before all tests, so every window built afterwards takes its toolkit texts from the
// Italian translations.
void TestWindow::initTestCase()
{
    // As the game does, whatever language the system speaks.
    QVERIFY(installItalianTranslations(*QCoreApplication::instance()));
}

void TestWindow::init()
{
    // A new, unshown window for each row keeps texts, focus and window state from carrying over
    // between rows.
    m_window = std::make_unique<TavolaWindow>();
}

void TestWindow::cleanup()
{
    m_window.reset();
}

// Waits for the first exposure, so layouts and text-fitted sizes are settled before any geometry
// is read.
void TestWindow::showWindow()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindow::clientArea()
{
    showWindow();
    QCOMPARE(m_window->windowTitle(), u"Gioca con le moltiplicazioni 10- 100- 1000"_s);
    QCOMPARE(m_window->centralWidget()->size(), QSize(976, 814));
    // bottom() is inclusive, so the client area starts on the row right after the menu bar.
    QCOMPARE(m_window->centralWidget()->y(), m_window->menuBar()->geometry().bottom() + 1);
}

void TestWindow::places_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft");
    // No size: the control takes the size its text needs.
    QTest::addColumn<QSize>("size");

    // Rows with a size give the designed box; lblnome1's 12 by 36 is also the box that
    // emptyFittingLabelKeepsItsDesignedBox expects when it has no text.
    QTest::newRow("txtAnswer") << u"txtAnswer"_s << QPoint(520, 0) << QSize(353, 80);
    QTest::newRow("cmdNext") << u"cmdNext"_s << QPoint(120, 344) << QSize(137, 73);
    QTest::newRow("cmdExit") << u"cmdExit"_s << QPoint(512, 344) << QSize(137, 73);
    QTest::newRow("lblNum1") << u"lblNum1"_s << QPoint(64, 0) << QSize(23, 79);
    QTest::newRow("lblNum2") << u"lblNum2"_s << QPoint(352, 0) << QSize(23, 79);
    QTest::newRow("lblMessage") << u"lblMessage"_s << QPoint(112, 136) << QSize(441, 41);
    QTest::newRow("lblconto") << u"lblconto"_s << QPoint(0, 152) << QSize(105, 33);
    QTest::newRow("lblScore") << u"lblScore"_s << QPoint(72, 272) << QSize();
    QTest::newRow("lblScore1") << u"lblScore1"_s << QPoint(344, 272) << QSize();
    QTest::newRow("lblScore2") << u"lblScore2"_s << QPoint(568, 272) << QSize();
    QTest::newRow("lblnome1") << u"lblnome1"_s << QPoint(8, 416) << QSize(12, 36);
    QTest::newRow("lblnome") << u"lblnome"_s << QPoint(200, 448) << QSize();
    QTest::newRow("lblpunti") << u"lblpunti"_s << QPoint(664, 456) << QSize();
    QTest::newRow("Label2") << u"Label2"_s << QPoint(176, 0) << QSize(41, 65);
    QTest::newRow("Label4") << u"Label4"_s << QPoint(464, 0) << QSize(41, 65);
    QTest::newRow("Label11") << u"Label11"_s << QPoint(0, 88) << QSize(105, 25);
    QTest::newRow("Label6") << u"Label6"_s << QPoint(4, 224) << QSize();
    QTest::newRow("Label1") << u"Label1"_s << QPoint(264, 224) << QSize();
    QTest::newRow("Label3") << u"Label3"_s << QPoint(496, 224) << QSize();
    QTest::newRow("Label14") << u"Label14"_s << QPoint(8, 368) << QSize();
    QTest::newRow("Label12") << u"Label12"_s << QPoint(0, 448) << QSize(225, 41);
    QTest::newRow("Label13") << u"Label13"_s << QPoint(512, 456) << QSize();
    QTest::newRow("Image1") << u"Image1"_s << QPoint(32, 112) << QSize(32, 32);
}

void TestWindow::places()
{
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);

    showWindow();
    QWidget *control = find(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), m_window->centralWidget());
    QVERIFY(control->isVisible());
    QCOMPARE(control->pos(), topLeft);
    // QSize() is -1 by -1 and so invalid, which selects the text-sized branch.
    if (size.isValid()) {
        QCOMPARE(control->size(), size);
    } else {
        // Sized by its text: the whole text shows, on one line.
        const QFontMetrics metrics = control->fontMetrics();
        // Every row without a size must name a label, or this cast gives null.
        const QString text = qobject_cast<QLabel *>(control)->text();
        QVERIFY(control->width() >= metrics.horizontalAdvance(text));
        QVERIFY(control->height() >= metrics.height());
        // A height under two line spacings shows that the text sits on one line.
        QVERIFY(control->height() < 2 * metrics.lineSpacing());
    }
}

void TestWindow::fonts_data()
{
    QTest::addColumn<QString>("name");
    // The designed family first, then the faces drawn where it is missing,
    // nearest first.
    QTest::addColumn<QStringList>("faces");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // Each list gives the designed family and then its fallbacks, nearest first; for Arial Black,
    // DejaVu Sans comes before Liberation Sans.
    const QStringList arial{u"Arial"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s};
    const QStringList times{u"Times New Roman"_s, u"Liberation Serif"_s, u"DejaVu Serif"_s};
    const QStringList msSans{u"MS Sans Serif"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s};
    const QStringList arialBlack{u"Arial Black"_s, u"DejaVu Sans"_s, u"Liberation Sans"_s};
    // Fractional sizes such as 8.25 and 20.25 points are compared through QCOMPARE's fuzzy qreal
    // comparison.
    QTest::newRow("txtAnswer") << u"txtAnswer"_s << arial << 48.0 << true << false;
    QTest::newRow("cmdNext") << u"cmdNext"_s << msSans << 8.25 << true << false;
    QTest::newRow("cmdExit") << u"cmdExit"_s << msSans << 8.25 << true << false;
    QTest::newRow("lblNum1") << u"lblNum1"_s << arial << 48.0 << true << false;
    QTest::newRow("lblNum2") << u"lblNum2"_s << arial << 48.0 << true << false;
    QTest::newRow("lblMessage") << u"lblMessage"_s << msSans << 24.0 << true << true;
    QTest::newRow("lblconto") << u"lblconto"_s << arialBlack << 12.0 << true << false;
    QTest::newRow("lblScore") << u"lblScore"_s << times << 36.0 << true << false;
    QTest::newRow("lblScore1") << u"lblScore1"_s << times << 36.0 << true << false;
    QTest::newRow("lblScore2") << u"lblScore2"_s << times << 36.0 << true << false;
    QTest::newRow("lblnome1") << u"lblnome1"_s << arial << 20.25 << true << false;
    QTest::newRow("lblnome") << u"lblnome"_s << arial << 24.0 << true << false;
    QTest::newRow("lblpunti") << u"lblpunti"_s << arial << 24.0 << false << false;
    QTest::newRow("Label2") << u"Label2"_s << arial << 48.0 << false << false;
    QTest::newRow("Label4") << u"Label4"_s << arial << 48.0 << true << false;
    QTest::newRow("Label11") << u"Label11"_s << msSans << 9.75 << false << false;
    QTest::newRow("Label6") << u"Label6"_s << arial << 20.25 << false << false;
    QTest::newRow("Label1") << u"Label1"_s << arial << 20.25 << false << false;
    QTest::newRow("Label3") << u"Label3"_s << arial << 20.25 << false << false;
    QTest::newRow("Label14") << u"Label14"_s << arial << 20.25 << false << false;
    QTest::newRow("Label12") << u"Label12"_s << arial << 24.0 << false << false;
    QTest::newRow("Label13") << u"Label13"_s << arial << 24.0 << false << false;
}

void TestWindow::fonts()
{
    QFETCH(QString, name);
    QFETCH(QStringList, faces);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    QWidget *control = find(name);
    QVERIFY(control);
    // The control keeps asking for the designed family; QFontInfo below reports the family
    // actually drawn.
    QCOMPARE(control->font().family(), faces.first());
    // The drawn family must be the first installed face in the list, so the order of the list is
    // part of the expectation: with both Liberation Sans and DejaVu Sans installed, an Arial
    // control must resolve to Liberation Sans.
    const auto installed = std::find_if(faces.cbegin(), faces.cend(), &QFontDatabase::hasFamily);
    // A machine with none of a row's faces fails here rather than comparing against an unrelated
    // fallback.
    QVERIFY2(installed != faces.cend(), "none of the faces is installed");
    const QFontInfo drawn(control->font());
    QCOMPARE(drawn.family(), *installed);
    QCOMPARE(drawn.pointSizeF(), points);
    QCOMPARE(drawn.bold(), bold);
    QCOMPARE(drawn.italic(), italic);
}

void TestWindow::looks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("ink");
    // No colour: the picture shows through.
    QTest::addColumn<QColor>("paper");
    QTest::addColumn<bool>("border");
    QTest::addColumn<Qt::Alignment>("alignment");

    // A few controls of each kind, as the window's design gives them.
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centred = Qt::AlignHCenter;
    // An invalid colour is what paperOf returns for a control that does not fill its background.
    const QColor clear;
    QTest::newRow("answer box: blue on yellow") << u"txtAnswer"_s << blue << yellow << false << left;
    // Alignment in a button row is never compared, since alignment is read only from labels.
    QTest::newRow("button: silver face") << u"cmdExit"_s << QColor() << silver << false << left;
    QTest::newRow("factor: blue on opaque yellow, framed") << u"lblNum2"_s << blue << yellow << true << centred;
    QTest::newRow("feedback: red, clear, centred") << u"lblMessage"_s << red << clear << false << centred;
    QTest::newRow("wrong answers: red, framed, centred") << u"lblScore1"_s << red << clear << true << centred;
    QTest::newRow("record score: yellow, clear") << u"lblpunti"_s << yellow << clear << false << left;
    QTest::newRow("sign: yellow, clear, centred") << u"Label2"_s << yellow << clear << false << centred;
    QTest::newRow("heading: blue, framed") << u"Label3"_s << blue << clear << true << left;
}

void TestWindow::looks()
{
    QFETCH(QString, name);
    QFETCH(QColor, ink);
    QFETCH(QColor, paper);
    QFETCH(bool, border);
    QFETCH(Qt::Alignment, alignment);

    QWidget *control = find(name);
    QVERIFY(control);
    if (ink.isValid())
        QCOMPARE(inkOf(control), ink);
    QCOMPARE(paperOf(control), paper);
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->frameShape(), border ? QFrame::Box : QFrame::NoFrame);
        // A framed label has a box frame exactly one pixel wide, and a frameless one has none.
        QCOMPARE(label->frameWidth(), border ? 1 : 0);
        // Only the horizontal part of the alignment is compared, so the vertical alignment is
        // free.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, alignment);
    }
}

void TestWindow::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    // The texts where a blank, an accent or an ampersand is easily lost.
    QTest::newRow("answer box, two double blanks")
        << u"txtAnswer"_s << QString() << u"Inserisci il risultato e  premi il tasto  Invio"_s;
    // The ampersands mark the mnemonics N and x, which keysPressButtons presses together with Alt.
    QTest::newRow("new-problem button") << u"cmdNext"_s << u"&Nuovo calcolo"_s << u"Go"_s;
    QTest::newRow("exit, tooltip ending in a blank")
        << u"cmdExit"_s << u"E&xit"_s << u"Ti prego resta ancora, forse riuscirai a farmi uscire "_s;
    QTest::newRow("clock") << u"lblconto"_s << u"00.00.00"_s << QString();
    QTest::newRow("score, accent and double blank")
        << u"lblScore"_s << u"0"_s << u"Questo è il tuo punteggio. Forza con il  record"_s;
    QTest::newRow("record holder") << u"lblnome"_s << u"nome"_s << QString();
    QTest::newRow("record line, double blank and trailing blank") << u"Label12"_s << u"Il record  è di "_s << QString();
    // The stopwatch is a picture label, so its text is empty.
    QTest::newRow("stopwatch") << u"Image1"_s << QString() << u"Clicca sotto di me per impostare il Timer"_s;
}

void TestWindow::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);

    QWidget *control = find(name);
    QVERIFY(control);
    // Line edits, buttons and labels all have a text property, so one read serves every row; an
    // empty text compares equal to the null QString of the rows without text.
    QCOMPARE(control->property("text").toString(), text);
    QCOMPARE(control->toolTip(), toolTip);
    // A screen reader reads a label's own text.
    if (qobject_cast<QLabel *>(control))
        QVERIFY(control->accessibleName().isEmpty());
}

void TestWindow::pointers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::CursorShape>("shape");

    // The surface and the labels on it use a bitmap pointer made from the cursor picture.
    QTest::newRow("window surface") << u"Tavola"_s << Qt::BitmapCursor;
    QTest::newRow("label on the surface") << u"Label12"_s << Qt::BitmapCursor;
    // The new-problem button and the feedback label use the move-drag shape instead.
    QTest::newRow("cmdNext") << u"cmdNext"_s << Qt::DragMoveCursor;
    QTest::newRow("lblMessage") << u"lblMessage"_s << Qt::DragMoveCursor;
}

void TestWindow::pointers()
{
    QFETCH(QString, name);
    QFETCH(Qt::CursorShape, shape);

    const QCursor pointer = find(name)->cursor();
    QCOMPARE(pointer.shape(), shape);
    if (shape == Qt::BitmapCursor) {
        // The hotspot lies 3 pixels right of and 12 down from the picture's top-left corner.
        QCOMPARE(imageOf(pointer.pixmap()), picture(u"cursor"_s));
        QCOMPARE(pointer.hotSpot(), QPoint(3, 12));
    }
}

void TestWindow::fittingLabelGrowsToTheRight_data()
{
    // Rows name the labels by Control value, resolved through m_window->label rather than by
    // object name.
    QTest::addColumn<Control>("name");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");

    QTest::newRow("player's name") << Control::lblnome1 << u"Ada"_s << u"Maria Vittoria Benedetta"_s;
    QTest::newRow("score of several digits") << Control::lblScore << u"0"_s << u"32767"_s;
    QTest::newRow("wrong answers") << Control::lblScore1 << u"9"_s << u"1000"_s;
    // Decimals are written with a comma.
    QTest::newRow("factor with decimals") << Control::lblNum2 << u"7"_s << u"50,999"_s;
    QTest::newRow("multiplier") << Control::lblNum1 << u"10"_s << u"1000"_s;
    QTest::newRow("record holder") << Control::lblnome << u"nome"_s << u"Giovanni Battista"_s;
}

void TestWindow::fittingLabelGrowsToTheRight()
{
    QFETCH(Control, name);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);

    showWindow();
    QLabel *label = m_window->label(name);
    // Read after show, when the designed corner is final.
    const QPoint designedCorner = label->pos();
    label->setText(shortText);
    const QRect before = label->geometry();
    label->setText(longText);
    const QRect after = label->geometry();

    QCOMPARE(after.topLeft(), designedCorner);
    QCOMPARE(before.topLeft(), designedCorner);
    QVERIFY(after.width() > before.width());
    QCOMPARE(after.height(), before.height());
    // The fitted width holds the text plus the frame on both sides.
    QVERIFY(after.width() >= label->fontMetrics().horizontalAdvance(longText) + 2 * label->frameWidth());

    label->setText(shortText);
    // Going back to the short text restores the very same box, so the fit follows the current text
    // and does not only grow.
    QCOMPARE(label->geometry(), before);
}

void TestWindow::emptyFittingLabelKeepsItsDesignedBox_data()
{
    QTest::addColumn<Control>("name");
    QTest::addColumn<QRect>("designed");

    QTest::newRow("player's name") << Control::lblnome1 << QRect(8, 416, 12, 36);
    QTest::newRow("multiplier") << Control::lblNum1 << QRect(64, 0, 23, 79);
    QTest::newRow("factor") << Control::lblNum2 << QRect(352, 0, 23, 79);
}

void TestWindow::emptyFittingLabelKeepsItsDesignedBox()
{
    QFETCH(Control, name);
    QFETCH(QRect, designed);

    showWindow();
    QLabel *label = m_window->label(name);
    label->setText(u"Giulia"_s);
    // The label must grow first, so that the check below proves empty text shrinks it back rather
    // than that it never moved.
    QVERIFY(label->width() > designed.width());
    label->setText(QString());
    // Empty text gives back exactly the designed rectangle, not a zero-width one.
    QCOMPARE(label->geometry(), designed);
    // These three labels keep their one-pixel frame when empty.
    QCOMPARE(label->frameWidth(), 1);
}

void TestWindow::textGivenBeforeShowFitsOnShow()
{
    // The game writes the player's name before the window first shows.
    QLabel *name = m_window->label(Control::lblnome1);
    // The label is read and written before the window has ever been shown.
    name->setText(u"Maria Vittoria"_s);
    showWindow();
    QCOMPARE(name->pos(), QPoint(8, 416));
    // The 2 is the one-pixel frame on each side.
    QVERIFY(name->width() >= name->fontMetrics().horizontalAdvance(name->text()) + 2);
}

void TestWindow::widestProblemRowShowsWhole_data()
{
    QTest::addColumn<QString>("multiplier");
    QTest::addColumn<QString>("factor");

    // The largest multiplier of each kind with its widest factor.
    QTest::newRow("1000 x 50,99") << u"1000"_s << u"50,99"_s;
    // Each row holds the largest multiplier of its kind with its widest factor, with decimals
    // written after a comma.
    QTest::newRow("1000 x 50,9") << u"1000"_s << u"50,9"_s;
    QTest::newRow("100 x 50,999") << u"100"_s << u"50,999"_s;
    QTest::newRow("100 x 50,99") << u"100"_s << u"50,99"_s;
    QTest::newRow("10 x 50,99") << u"10"_s << u"50,99"_s;
    QTest::newRow("10 x 1,5") << u"10"_s << u"1,5"_s;
}

void TestWindow::widestProblemRowShowsWhole()
{
    QFETCH(QString, multiplier);
    QFETCH(QString, factor);

    showWindow();
    m_window->setLabelText(Control::lblNum1, multiplier);
    m_window->setLabelText(Control::lblNum2, factor);
    AnswerBox *box = m_window->answerBox();
    // An eight-digit answer fills the answer box in the same row.
    box->setText(u"50999000"_s);

    const QWidget *surface = m_window->centralWidget();
    for (const char *name : {"lblNum1", "Label2", "lblNum2", "Label4"}) {
        auto *label = find<QLabel>(QLatin1String(name));
        const QRect ink = inkOf(label);
        // The ink is moved back into the label's own coordinates, to check that the label cuts off
        // none of its pixels.
        QVERIFY2(label->rect().contains(ink.translated(-label->pos())), name);
        // No other control may lie over the drawn digits or signs.
        QCOMPARE(coveringControls(surface, label, ink), QStringList());
    }

    // The caret before the first character and after the last: nothing of
    // the answer scrolled away.
    box->setCursorPosition(0);
    // The centre of the caret rectangle, in the box's own coordinates, marks where the first
    // character starts; the second query marks where the last one ends.
    const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    box->setCursorPosition(int(box->text().size()));
    const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    const QRect typed(box->x() + start, box->y(), end - start, box->height());
    // A caret at or left of 0, or at or past the width, would mean part of the answer scrolled out
    // of view.
    QVERIFY(start > 0);
    QVERIFY(end < box->width());
    // right() is inclusive, so the whole box lies inside the surface.
    QVERIFY(box->geometry().right() < surface->width());
    QCOMPARE(coveringControls(surface, box, typed), QStringList());
}

void TestWindow::feedbackShowsWhole_data()
{
    QTest::addColumn<QString>("text");

    const QString name22 = u"Maria Vittoria Rosalba"_s;
    const QString name40 = u"Maria Vittoria Benedetta Alessandra Rosa"_s;
    const QString name77 = u"Maria Vittoria Benedetta Alessandra Giovanna Ludovica Rosalba Di Santafiora X"_s;
    // The data function checks its own lengths, so the row names stay true if a name is edited.
    QCOMPARE(name22.size(), 22);
    QCOMPARE(name40.size(), 40);
    QCOMPARE(name77.size(), 77);
    QTest::newRow("wrong answer") << u"Sbagliato!! 50990"_s;
    // With an empty name, the two blanks around it meet.
    QTest::newRow("empty name") << u"Esatto!  sei forte!"_s;
    QTest::newRow("name of 22") << u"Esatto! "_s + name22 + u" sei forte!"_s;
    QTest::newRow("name of 40") << u"Esatto! "_s + name40 + u" sei forte!"_s;
    // One word of 40 letters leaves no place to break a line.
    QTest::newRow("name of 40, one word") << u"Esatto! "_s + QString(40, u'W') + u" sei forte!"_s;
    QTest::newRow("name of 77") << u"Esatto! "_s + name77 + u" sei forte!"_s;
}

void TestWindow::feedbackShowsWhole()
{
    QFETCH(QString, text);

    showWindow();
    m_window->setLabelText(Control::lblMessage, text);
    // lblMessage must be an OutlinedLabel, or message is null.
    auto *message = qobject_cast<OutlinedLabel *>(m_window->label(Control::lblMessage));
    QCOMPARE(message->text(), text);
    QVERIFY(surfaceArea().contains(message->geometry()));
    const QStringList neighbours = coveringControls(m_window->centralWidget(), message, message->geometry());
    QVERIFY2(neighbours.isEmpty(), qPrintable(neighbours.join(u' ')));

    // Every letter drawn, on as many lines as it takes, each inside the label.
    const OutlinedLabel::Shown shown = message->shown();
    // Blanks are removed on both sides, since a line break may drop a blank where it falls.
    QCOMPARE(shown.lines.join(QString()).remove(u' '), QString(text).remove(u' '));
    // The drawn font may be smaller than the label's, but not below 12 points.
    QVERIFY(shown.font.pointSizeF() >= 12);
    const QFontMetrics metrics(shown.font);
    for (const QString &line : shown.lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= message->contentsRect().width(), qPrintable(line));
    // The stacked lines, at the font height each, must fit the contents height.
    QVERIFY(metrics.height() * shown.lines.size() <= message->contentsRect().height());
}

void TestWindow::veryLongNameKeepsTheEndsOfTheFeedback()
{
    showWindow();
    // The name is one word of 2000 letters between the fixed start and end of the praise.
    const QString text = u"Esatto! "_s + QString(2000, u'a') + u" sei forte!"_s;
    m_window->setLabelText(Control::lblMessage, text);
    auto *message = qobject_cast<OutlinedLabel *>(m_window->label(Control::lblMessage));
    QCOMPARE(message->text(), text);
    QVERIFY(surfaceArea().contains(message->geometry()));
    const QStringList shown = message->shown().lines;
    // Whatever the label draws of the middle, the opening words start the first line and the
    // praise ends the last.
    QVERIFY(shown.first().startsWith(u"Esatto! a"_s));
    QVERIFY(shown.last().endsWith(u"a sei forte!"_s));
}

void TestWindow::recordLineShowsWhole_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("score");
    // The lines drawn for the holder and for the score; an ellipsis ends a
    // line that is cut.
    QTest::addColumn<QStringList>("holderLines");
    QTest::addColumn<QStringList>("scoreLines");

    const QString name77 = u"Maria Vittoria Benedetta Alessandra Giovanna Ludovica Rosalba Di Santafiora X"_s;
    // A trailing line break adds no empty line: "Marco\r\n" draws only Marco.
    QTest::newRow("one line each") << u"Marco\r\n"_s << u"12\r\n"_s << QStringList{u"Marco"_s} << QStringList{u"12"_s};
    // An expected line ending in an ellipsis is a minimum: the drawn line must start with the text
    // before the ellipsis and end with an ellipsis, so it may keep more letters than listed.
    QTest::newRow("name of 77") << name77 << u"32767"_s << QStringList{u"Maria Vittoria Ben\u2026"_s}
                                << QStringList{u"32767"_s};
    QTest::newRow("name of 10000") << QString(10000, u'M') << u"5"_s << QStringList{u"MMMMMMMM\u2026"_s}
                                   << QStringList{u"5"_s};
    QTest::newRow("lines ending in CR LF")
        << u"Anna\r\nBruno\r\nCarla\r\n"_s << u"12\r\n34\r\nabc\r\n"_s << QStringList{u"Anna"_s, u"Bruno"_s, u"Carla"_s}
        << QStringList{u"12"_s, u"34"_s, u"abc"_s};
    // A lone LF or a lone CR also ends a line.
    QTest::newRow("lines ending in LF and CR")
        << u"Anna\nBruno"_s << u"7\r8\r"_s << QStringList{u"Anna"_s, u"Bruno"_s} << QStringList{u"7"_s, u"8"_s};
    QString manyLines;
    // 600 lines of "12" make 2400 characters, all of which left(4096) keeps.
    for (int line = 1; line <= 600; ++line)
        manyLines += u"12\r\n"_s;
    // Eight whole lines, then a ninth that starts with 12 and ends in an ellipsis.
    const QStringList shownLines = QStringList(8, u"12"_s) << u"12\u2026"_s;
    QTest::newRow("4096 bytes of lines") << manyLines.left(4096) << manyLines.left(4096) << QStringList(shownLines)
                                         << QStringList(shownLines);
}

void TestWindow::recordLineShowsWhole()
{
    QFETCH(QString, holder);
    QFETCH(QString, score);
    QFETCH(QStringList, holderLines);
    QFETCH(QStringList, scoreLines);

    showWindow();
    m_window->setLabelText(Control::lblnome, holder);
    m_window->setLabelText(Control::lblpunti, score);
    const QWidget *surface = m_window->centralWidget();
    // Holder and score go through the same checks, each with its own expected lines.
    for (const auto &[name, text, lines] :
         {std::tuple{Control::lblnome, holder, holderLines}, {Control::lblpunti, score, scoreLines}}) {
        auto *label = qobject_cast<OutlinedLabel *>(m_window->label(name));
        QCOMPARE(label->text(), text);
        const QRect place = label->geometry();
        QVERIFY(surfaceArea().contains(place));
        QStringList neighbours = coveringControls(surface, label, place);
        // The designed rectangle of "Il record  è di " runs under the holder's
        // name; its text ends before.
        auto *recordIs = find<QLabel>(u"Label12"_s);
        QVERIFY(!inkOf(recordIs).intersects(place));
        // Label12 is dropped from the overlaps only once its ink has been shown clear of the
        // place, and removeOne drops it a single time.
        neighbours.removeOne(recordIs->objectName());
        QVERIFY2(neighbours.isEmpty(), qPrintable(neighbours.join(u' ')));

        const OutlinedLabel::Shown shown = label->shown();
        const QFontMetrics metrics(shown.font);
        // Unlike the feedback check, no font other than the label's own is allowed here.
        QCOMPARE(shown.font, label->font());
        QCOMPARE(shown.lines.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).endsWith(u'\u2026'))
                QVERIFY2(shown.lines.at(i).startsWith(lines.at(i).chopped(1)) && shown.lines.at(i).endsWith(u'\u2026'),
                         qPrintable(shown.lines.at(i)));
            else
                QCOMPARE(shown.lines.at(i), lines.at(i));
            QVERIFY(metrics.horizontalAdvance(shown.lines.at(i)) <= label->contentsRect().width());
        }
        // One font height for the first line and one line spacing for each further line must fit
        // in the contents height.
        QVERIFY(metrics.height() + (lines.size() - 1) * metrics.lineSpacing() <= label->contentsRect().height());
    }
    // "con punti" stays where it was designed.
    QCOMPARE(find(u"Label13"_s)->pos(), QPoint(512, 456));
}

void TestWindow::nextButtonPictures_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QString>("shown");

    // Each state of the button shows its own picture.
    QTest::newRow("normal") << true << false << u"smile-32"_s;
    QTest::newRow("pressed") << true << true << u"laugh-32"_s;
    QTest::newRow("disabled") << false << false << u"neutral-32"_s;
}

void TestWindow::nextButtonPictures()
{
    QFETCH(bool, enabled);
    QFETCH(bool, down);
    QFETCH(QString, shown);

    auto *next = qobject_cast<PictureButton *>(m_window->button(Control::cmdNext));
    QVERIFY(next);
    next->setEnabled(enabled);
    // The disabled row leaves the button up.
    next->setDown(down);
    QCOMPARE(imageOf(next->shownPicture()), picture(shown));

    // The button shows each look again as it first drew it, after another.
    const QImage drawn = next->grab().toImage();
    next->setEnabled(!enabled);
    // The other state must look different, or the final comparison would prove nothing.
    QVERIFY(next->grab().toImage() != drawn);
    next->setEnabled(enabled);
    // Down is set again after the button is re-enabled, because the look depends on both.
    next->setDown(down);
    QCOMPARE(next->grab().toImage(), drawn);
}

void TestWindow::fixedPictures()
{
    auto *exit = qobject_cast<PictureButton *>(m_window->button(Control::cmdExit));
    QVERIFY(exit);
    QCOMPARE(imageOf(exit->shownPicture()), picture(u"noentry-32"_s));

    auto *stopwatch = find<QLabel>(u"Image1"_s);
    // The stopwatch picture is shown at its own 32 by 32 size.
    QCOMPARE(stopwatch->pixmap().size(), QSize(32, 32));
    QCOMPARE(imageOf(stopwatch->pixmap()), picture(u"stopwatch-32"_s));

    const QList<QSize> iconSizes = m_window->windowIcon().availableSizes();
    // The window icon must offer every listed square size; the failure message names the side that
    // is missing.
    for (int side : {16, 32, 48, 64, 128, 256})
        QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
}

void TestWindow::backgroundPictureIsUnscaled()
{
    showWindow();
    const QImage shown = m_window->centralWidget()->grab().toImage();
    const QImage background = picture(u"background"_s);
    // The picture, at 1089 by 817, is larger than the 976 by 814 client area. Its pixels appear at
    // the same points on screen, down to (975, 813), the client area's bottom-right pixel, so it
    // is drawn unscaled from the corner and cut off at the right and bottom.
    QCOMPARE(background.size(), QSize(1089, 817));
    // The lower part of the client area shows only the picture.
    for (const QPoint point : {QPoint(0, 813), QPoint(400, 700), QPoint(975, 813), QPoint(975, 500)})
        QCOMPARE(shown.pixelColor(point), background.pixelColor(point));
}

void TestWindow::colourShowsBeyondThePicture_data()
{
    // No colour: the window keeps the one it starts with.
    QTest::addColumn<QColor>("given");
    QTest::addColumn<QColor>("shown");

    // An invalid colour skips setBackgroundColour; the surface then shows the application
    // palette's button colour.
    QTest::newRow("system button face") << QColor() << QApplication::palette().color(QPalette::Button);
    QTest::newRow("after a wrong answer") << QColor(Qt::black) << QColor(Qt::black);
}

void TestWindow::colourShowsBeyondThePicture()
{
    QFETCH(QColor, given);
    QFETCH(QColor, shown);

    showWindow();
    if (given.isValid())
        m_window->setBackgroundColour(given);
    // The window keeps its size; its surface, drawn larger, shows the colour.
    QWidget *surfaceWidget = m_window->centralWidget();
    // At 1176 by 914 the surface outgrows the 1089 by 817 picture: (1150, 300) lies to the right
    // of it and (500, 900) below it, so both show the colour, while (1000, 700) still lies on the
    // picture.
    surfaceWidget->resize(1176, 914);
    const QImage surface = surfaceWidget->grab().toImage();
    QCOMPARE(surface.pixelColor(1150, 300), shown);
    QCOMPARE(surface.pixelColor(500, 900), shown);
    QCOMPARE(surface.pixelColor(1000, 700), picture(u"background"_s).pixelColor(1000, 700));
}

void TestWindow::firstFocusIsOnExit()
{
    showWindow();
    // Focus belongs only to the active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), m_window->button(Control::cmdExit));
}

void TestWindow::tabOrder_data()
{
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<QStringList>("focusAfterEachTab");

    // Starting from exit, Tab goes to the new-problem button, then the answer box, then exit and
    // round again.
    QTest::newRow("new-problem button enabled")
        << true << QStringList{u"cmdNext"_s, u"txtAnswer"_s, u"cmdExit"_s, u"cmdNext"_s};
    // When disabled, the new-problem button is skipped, which leaves a cycle of two.
    QTest::newRow("new-problem button disabled is skipped")
        << false << QStringList{u"txtAnswer"_s, u"cmdExit"_s, u"txtAnswer"_s};
}

void TestWindow::tabOrder()
{
    QFETCH(bool, nextEnabled);
    QFETCH(QStringList, focusAfterEachTab);

    showWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->button(Control::cmdNext)->setEnabled(nextEnabled);
    // Each run starts from the exit button, whatever had the focus before.
    m_window->button(Control::cmdExit)->setFocus();
    QStringList focused;
    // One Tab is pressed for each expected entry, and the widget that gets the focus after each is
    // recorded.
    for (qsizetype i = 0; i < focusAfterEachTab.size(); ++i) {
        // The key goes to the widget that has the focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focused << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(focused, focusAfterEachTab);
}

void TestWindow::keysPressButtons_data()
{
    QTest::addColumn<Control>("focus");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The button the key presses, if any.
    QTest::addColumn<QString>("pressed");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    // Alt with the mnemonic letter works while the focus is in the answer box, and only on an
    // enabled button.
    QTest::newRow("Alt+N") << Control::txtAnswer << true << int(Qt::Key_N) << alt << u"cmdNext"_s;
    QTest::newRow("Alt+N while disabled") << Control::txtAnswer << false << int(Qt::Key_N) << alt << QString();
    QTest::newRow("Alt+X") << Control::txtAnswer << false << int(Qt::Key_X) << alt << u"cmdExit"_s;
    // Enter and keypad Enter click a focused button, but Escape does not.
    QTest::newRow("Enter on new-problem") << Control::cmdNext << true << int(Qt::Key_Return) << none << u"cmdNext"_s;
    QTest::newRow("keypad Enter on new-problem")
        << Control::cmdNext << true << int(Qt::Key_Enter) << none << u"cmdNext"_s;
    QTest::newRow("Escape on new-problem") << Control::cmdNext << true << int(Qt::Key_Escape) << none << QString();
    // Space clicks the focused exit button.
    QTest::newRow("Space on exit") << Control::cmdExit << false << int(Qt::Key_Space) << none << u"cmdExit"_s;
}

void TestWindow::keysPressButtons()
{
    QFETCH(Control, focus);
    QFETCH(bool, nextEnabled);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, pressed);

    showWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QPushButton *next = m_window->button(Control::cmdNext);
    QPushButton *exit = m_window->button(Control::cmdExit);
    next->setEnabled(nextEnabled);
    m_window->control(focus)->setFocus();
    QSignalSpy nextClicks(next, &QPushButton::clicked);
    QSignalSpy exitClicks(exit, &QPushButton::clicked);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    if (pressed.isEmpty()) {
        // When no button is expected, neither may be left down and neither may be clicked.
        QVERIFY(!next->isDown() && !exit->isDown());
        QCOMPARE(nextClicks.count() + exitClicks.count(), 0);
    } else {
        // A mnemonic shows the button down for a moment, then clicks it.
        QSignalSpy &clicks = pressed == next->objectName() ? nextClicks : exitClicks;
        QTRY_COMPARE(clicks.count(), 1);
        // Exactly one click in total, so the other button stays unclicked.
        QCOMPARE(nextClicks.count() + exitClicks.count(), 1);
    }
}

void TestWindow::keepsItsDesignedSize_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    // How much the window is pulled larger.
    QTest::addColumn<QSize>("pulledBy");

    // designed + QSize() adds -1 to each side, so the maximised and full-screen rows also ask for
    // one pixel less.
    QTest::newRow("maximised") << Qt::WindowMaximized << QSize();
    QTest::newRow("full screen") << Qt::WindowFullScreen << QSize();
    QTest::newRow("stretched") << Qt::WindowNoState << QSize(200, 100);
    QTest::newRow("squeezed") << Qt::WindowNoState << QSize(-300, -200);
}

void TestWindow::keepsItsDesignedSize()
{
    QFETCH(Qt::WindowState, state);
    QFETCH(QSize, pulledBy);

    showWindow();
    const QSize designed = m_window->size();
    // Equal minimum and maximum sizes fix the window at its designed size.
    QCOMPARE(m_window->minimumSize(), designed);
    QCOMPARE(m_window->maximumSize(), designed);
    // There is no maximise button, while minimise and close remain.
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(m_window->windowFlags() & Qt::WindowCloseButtonHint);

    m_window->setWindowState(state);
    // Both the state change and the pull are requested before any event is processed.
    m_window->resize(designed + pulledBy);
    QCoreApplication::processEvents();
    // Maximised and full screen are refused alike, and the designed size holds on the widget and
    // on the native window.
    QCOMPARE(m_window->windowState(), Qt::WindowNoState);
    QCOMPARE(m_window->size(), designed);
    QCOMPARE(m_window->windowHandle()->size(), designed);
    // The client area stays at 976 by 814 after every attempt.
    QCOMPARE(m_window->centralWidget()->size(), QSize(976, 814));
}

void TestWindow::minimisingSetsTheTitleForGood()
{
    QTemporaryDir records;
    // The session gets a callback taking an int that does nothing and the temporary folder for its
    // records; the window under test is the session's own.
    GameSession session([](int) {}, [&records] { return records.path(); });
    TavolaWindow &window = session.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), u"Gioca con le moltiplicazioni 10- 100- 1000"_s);

    // Before any state change, the native window carries the first title too.
    QCOMPARE(window.windowHandle()->title(), u"Gioca con le moltiplicazioni 10- 100- 1000"_s);

    const QString later = u"Giocare con la tavola pitagorica"_s;
    // After minimising, the later title stays through restoring and maximising and never returns
    // to the first one.
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowNoState, Qt::WindowMaximized}) {
        window.setWindowState(state);
        QCOMPARE(window.windowTitle(), later);
        // What the window system is given, the same exactly.
        QCOMPARE(window.windowHandle()->title(), later);
    }
}

void TestWindow::toolkitTextsAreItalian()
{
    // createStandardContextMenu gives the menu to the caller, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(m_window->answerBox()->createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        // Separators are skipped, and the shortcut after a tab and the mnemonic ampersands are
        // stripped before comparing.
        if (!action->isSeparator())
            entries << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    // The entries come out in Italian only through the translations installed in initTestCase.
    QCOMPARE(entries, (QStringList{u"Annulla"_s, u"Rifai"_s, u"Taglia"_s, u"Copia"_s, u"Incolla"_s, u"Elimina"_s,
                                   u"Seleziona tutto"_s}));

    // The standard dialog buttons take their texts from the same translations.
    const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text().remove(u'&'), u"OK"_s);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Annulla"_s);
}

// QTEST_MAIN builds a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
