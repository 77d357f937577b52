#include "ui/TavolaWindow.h"

#include "widgets/AnswerBox.h"
#include "widgets/CachedPanelStyle.h"
#include "ui/ControlDesign.h"
#include "ui/DesignLayout.h"
#include "ui/EnterGuard.h"
#include "widgets/FeedbackLabel.h"
#include "widgets/FitLabel.h"
#include "ui/FontSubstitutions.h"
#include "widgets/LinesLabel.h"
#include "ui/MenuTree.h"
#include "widgets/OutlinedLabel.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureSurface.h"
#include "ui/StoredIconEngine.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The client area as designed, in pixels.
constexpr QSize clientSize(976, 814);

// Where the tip of the duck's beak lies in the pointer picture.
constexpr QPoint pointerHotSpot(3, 12);

// The pointer of the feedback line and the new-problem button, the stock
// pointer that carries a small square.
constexpr Qt::CursorShape squarePointer = Qt::DragMoveCursor;

// One of the pictures stored inside the program.
QPixmap picture(const QString &name)
{
    return QPixmap(u":/pictures/"_s + name + u".png"_s);
}

// The sizes in pixels the window icon is stored at, from the build's one
// list of the icon's pictures.
constexpr int iconSizes[] = {TAVOLA_ICON_SIZES};

// The window icon at each size the desktop may ask for; a size is read from
// the program when it is asked for, and not kept.
QIcon gameIcon()
{
    QMap<int, QString> pictures;
    for (const int size : iconSizes)
        pictures.insert(size, u":/pictures/icon-%1.png"_s.arg(size));
    return QIcon(new StoredIconEngine(pictures));
}

// Each count with the heading above it, left to right.
constexpr std::array<std::pair<FixedLabel, Control>, 3> countHeadings{{{FixedLabel::Label6, Control::lblScore},
                                                                       {FixedLabel::Label1, Control::lblScore1},
                                                                       {FixedLabel::Label3, Control::lblScore2}}};

// The window's title-bar buttons: no maximise, the window keeps its size.
constexpr Qt::WindowFlags titleBar = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                     | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                     | Qt::WindowCloseButtonHint;

// The window states that would stretch the window over the screen.
constexpr Qt::WindowStates stretched = Qt::WindowMaximized | Qt::WindowFullScreen;

// Gives the control a new description only when it changes: a screen reader
// may read out each change of the control that has the keyboard.
void describe(QWidget *control, const QString &description)
{
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

// The clock's text up to its minutes ("00:04" of "00:04:59"): what its
// spoken description says.
QStringView minuteOf(const QString &clockText)
{
    return QStringView(clockText).first(qMax(0, clockText.lastIndexOf(u':')));
}

// Gives the control its designed foreground and background colours.
void applyColours(QWidget *control, const ControlDesign &design)
{
    QPalette palette = control->palette();
    if (design.foreground.isValid())
        palette.setColor(control->foregroundRole(), design.foreground);
    if (design.background.isValid())
        palette.setColor(control->backgroundRole(), design.background);
    control->setPalette(palette);
}

} // namespace

TavolaWindow::TavolaWindow(Building building, QWidget *parent) : QMainWindow(parent)
{
    installFontSubstitutions();
    setWindowTitle(u"Gioca con le moltiplicazioni 10- 100- 1000"_s);
    setWindowIcon(gameIcon());

    m_timer = new QTimer(this);
    m_timer->setObjectName(controlName(Control::Timer1));
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(1000);
    if (building == Building::Now)
        build();
}

void TavolaWindow::build()
{
    if (m_surface)
        return;
    m_surface = new PictureSurface(u":/pictures/background.png"_s, this);
    m_surface->setObjectName(u"Tavola"_s);
    m_surface->setCursor(QCursor(picture(u"cursor"_s), pointerHotSpot.x(), pointerHotSpot.y()));
    m_layout = new DesignLayout(clientSize, m_surface);
    setCentralWidget(m_surface);
    buildControls();
    buildMenuTree(menuBar());
    fixSize();
    emit built();
}

void TavolaWindow::ensureBuilt() const
{
    if (!m_surface)
        const_cast<TavolaWindow *>(this)->build();
}

void TavolaWindow::setVisible(bool visible)
{
    if (visible)
        build();
    QMainWindow::setVisible(visible);
}

void TavolaWindow::buildControls()
{
    QWidget *previous = nullptr;
    for (const ControlDesign &design : controlDesigns())
        previous = addControl(design, previous);
    addStopwatch();
    relateLabels();

    m_nextButton->setAutoDefault(true);
    m_nextButton->setEnabled(false);
    auto *enterGuard = new EnterGuard(this);
    enterGuard->watch(m_answerBox);
    enterGuard->watch(m_nextButton);
    setTabOrder(m_exitButton, m_nextButton);
    setTabOrder(m_nextButton, m_answerBox);
    m_exitButton->setFocus();
}

QWidget *TavolaWindow::addControl(const ControlDesign &design, QWidget *previous)
{
    const QRect bounds = design.bounds(m_layout->clientArea());
    QWidget *control = nullptr;
    switch (design.kind) {
    case ControlDesign::Kind::Label:
        control = addLabel(design, bounds);
        break;
    case ControlDesign::Kind::Button:
        control = addButton(design);
        break;
    case ControlDesign::Kind::Box:
        control = addAnswerBox();
        break;
    }
    control->setObjectName(design.name());
    control->setFont(design.face.font());
    control->setToolTip(design.toolTip);
    if (design.squarePointer)
        control->setCursor(squarePointer);
    applyColours(control, design);
    m_layout->addControl(control, design.place(), design.sizing, bounds);
    if (design.followsPrevious)
        m_layout->keepClearOf(control, previous);
    return control;
}

QLabel *TavolaWindow::addLabel(const ControlDesign &design, const QRect &bounds)
{
    QLabel *label = nullptr;
    switch (design.sizing) {
    case Sizing::Fixed:
        label = new OutlinedLabel(m_surface);
        break;
    case Sizing::FitsText:
        label = new FitLabel(design.place().size(), m_surface);
        break;
    case Sizing::Lines:
        label = new LinesLabel(design.place().size(), bounds.size(), m_surface);
        break;
    case Sizing::WrapsAboutCentre:
        label = new FeedbackLabel(bounds.size(), m_surface);
        break;
    }
    label->setTextFormat(Qt::PlainText);
    label->setText(design.designedText());
    label->setAlignment(design.alignment | Qt::AlignTop);
    label->setIndent(0);
    label->setAutoFillBackground(design.background.isValid());
    if (design.border) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Space between the text and its frame.
        label->setMargin(2);
    }
    if (const std::optional<Control> reached = design.control())
        m_labels[*reached] = label;
    return label;
}

PictureButton *TavolaWindow::addButton(const ControlDesign &design)
{
    auto *button = new PictureButton(design.designedText(), m_surface);
    if (design.control() == Control::cmdNext) {
        button->setPictures(picture(u"smile-32"_s), picture(u"laugh-32"_s), picture(u"neutral-32"_s));
        m_nextButton = button;
    } else {
        const QPixmap sign = picture(u"noentry-32"_s);
        button->setPictures(sign, sign, sign);
        m_exitButton = button;
    }
    return button;
}

AnswerBox *TavolaWindow::addAnswerBox()
{
    m_answerBox = new AnswerBox(m_surface);
    auto *style = new CachedPanelStyle;
    m_answerBox->setStyle(style);
    style->setParent(m_answerBox);
    return m_answerBox;
}

void TavolaWindow::addStopwatch()
{
    auto *stopwatch = new QLabel(m_surface);
    stopwatch->setObjectName(controlName(FixedLabel::Image1));
    stopwatch->setPixmap(picture(u"stopwatch-32"_s));
    stopwatch->setToolTip(u"Clicca sotto di me per impostare il Timer"_s);
    m_layout->addControl(stopwatch, fromTwips({480, 1680, 480, 480}));
    // Read between "Tempo restante" and the clock.
    stopwatch->stackUnder(label(Control::lblconto));
}

void TavolaWindow::relateLabels()
{
    // Each heading labels its count. The problem reaches the answer box as its
    // description, not as labels: a screen reader would read the first label
    // in place of the box's own name.
    for (const auto &[heading, count] : countHeadings) {
        QLabel *headingLabel = fixedLabel(heading);
        headingLabel->setBuddy(label(count));
        label(count)->setAccessibleDescription(headingLabel->text());
    }
}

void TavolaWindow::setLabelText(Control name, const QString &text)
{
    QLabel *shown = label(name);
    // The same count again after an answer that did not change it: nothing
    // to repaint or to describe anew.
    if (shown->text() == text)
        return;
    // The description says the time left to the minute: a tick within the
    // same minute leaves it as it is.
    const bool sameMinute = name == Control::lblconto && minuteOf(shown->text()) == minuteOf(text);
    shown->setText(text);
    switch (name) {
    case Control::lblconto:
        if (!sameMinute)
            describeProblem();
        break;
    case Control::lblNum1:
    case Control::lblNum2:
        describeProblem();
        break;
    case Control::lblMessage:
    case Control::lblScore:
    case Control::lblScore1:
    case Control::lblScore2:
        describeFeedback();
        break;
    default:
        break;
    }
}

void TavolaWindow::describeProblem()
{
    QStringList problem;
    for (const QLabel *piece : {label(Control::lblNum1), fixedLabel(FixedLabel::Label2), label(Control::lblNum2),
                                fixedLabel(FixedLabel::Label4)})
        problem << piece->text();
    const bool posed = !label(Control::lblNum1)->text().isEmpty() || !label(Control::lblNum2)->text().isEmpty();
    QStringList said;
    if (posed)
        said << problem.join(u' ');
    // Said to the minute, so the description changes once a minute, not on
    // every tick; a screen reader's "where am I" reads it as it is now.
    if (const QString timeLeft = spokenTimeLeft(); !timeLeft.isEmpty())
        said << timeLeft;
    describe(m_answerBox, said.join(u". "_s));
}

void TavolaWindow::describeFeedback()
{
    // Read when the button takes the keyboard: the feedback, then the counts
    // it changed. No feedback: the button's tooltip.
    const QString feedback = label(Control::lblMessage)->text();
    if (feedback.isEmpty()) {
        describe(m_nextButton, QString());
        return;
    }
    const QString stop = feedback.endsWith(u'!') ? u" "_s : u". "_s;
    describe(m_nextButton, feedback + stop + spokenCounts());
}

QString TavolaWindow::spokenCounts() const
{
    // "Risposte esatte 2, errate 1, totali 3": the word the headings share is
    // said once.
    QStringList counts;
    QString shared;
    for (const auto &[heading, count] : countHeadings) {
        QString title = fixedLabel(heading)->text();
        if (shared.isEmpty())
            shared = title.section(u' ', 0, 0) + u' ';
        else if (title.startsWith(shared))
            title.remove(0, shared.size());
        counts << title + u' ' + label(count)->text();
    }
    return counts.join(u", "_s);
}

QString TavolaWindow::spokenTimeLeft() const
{
    const QStringList fields = label(Control::lblconto)->text().split(u':');
    if (fields.size() != 3)
        return {};
    const int minutes = fields.at(0).toInt() * 60 + fields.at(1).toInt();
    QString left;
    switch (minutes) {
    case 0:
        left = u"meno di un minuto"_s;
        break;
    case 1:
        left = u"1 minuto"_s;
        break;
    default:
        left = u"%1 minuti"_s.arg(minutes);
        break;
    }
    return fixedLabel(FixedLabel::Label11)->text() + u' ' + left;
}

QLabel *TavolaWindow::label(Control name) const
{
    ensureBuilt();
    const auto found = m_labels.find(name);
    return found == m_labels.end() ? nullptr : found->second;
}

QLabel *TavolaWindow::fixedLabel(FixedLabel name) const
{
    ensureBuilt();
    return m_surface->findChild<QLabel *>(controlName(name), Qt::FindDirectChildrenOnly);
}

AnswerBox *TavolaWindow::answerBox() const
{
    ensureBuilt();
    return m_answerBox;
}

QPushButton *TavolaWindow::button(Control name) const
{
    ensureBuilt();
    switch (name) {
    case Control::cmdNext:
        return m_nextButton;
    case Control::cmdExit:
        return m_exitButton;
    default:
        return nullptr;
    }
}

QWidget *TavolaWindow::control(Control name) const
{
    ensureBuilt();
    if (name == Control::txtAnswer)
        return m_answerBox;
    if (QPushButton *found = button(name))
        return found;
    return label(name);
}

void TavolaWindow::setBackgroundColour(const QColor &colour)
{
    ensureBuilt();
    m_surface->setColour(colour);
}

bool TavolaWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        announceFirstActivation();
    // Where nothing activates a new window (no window manager), the game
    // still starts once the window is up.
    if (event->type() == QEvent::Show)
        QTimer::singleShot(0, this, &TavolaWindow::announceFirstActivation);
    return handled;
}

void TavolaWindow::announceFirstActivation()
{
    if (m_activated)
        return;
    m_activated = true;
    emit firstActivated();
}

void TavolaWindow::fixSize()
{
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Sized now, before the window system has the window.
    layout()->activate();
    setWindowFlags(titleBar);
}

void TavolaWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // A window manager may maximise a window whatever its size limits say.
    if (windowState() & stretched)
        setWindowState(windowState() & ~stretched);
    emit displayChanged();
}

void TavolaWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    emit displayChanged();
}
