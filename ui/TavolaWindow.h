#pragma once

#include "ui/ControlDesign.h"
#include "contracts/ToolkitServices.h"

#include <QMainWindow>
#include <map>

class AnswerBox;
class DesignLayout;
class PictureButton;
class PictureSurface;
class QLabel;
class QPushButton;
class QTimer;

// The game's window: the photograph, the controls at their designed places,
// reached by their names, and the menu bar with the rules.
class TavolaWindow : public QMainWindow
{
    Q_OBJECT

public:
    // When the photograph, the controls and the menus are made: at once, or
    // when first needed, so that a dialog can go on screen before them.
    enum class Building { Now, WhenNeeded };

    explicit TavolaWindow(QWidget *parent = nullptr) : TavolaWindow(Building::Now, parent) { }
    explicit TavolaWindow(Building building, QWidget *parent = nullptr);

    // Makes the photograph, the controls at their places and the menus, once.
    void build();
    void setVisible(bool visible) override;

    QLabel *label(Control name) const;
    AnswerBox *answerBox() const;
    QPushButton *button(Control name) const;
    QTimer *timer() const { return m_timer; }
    QWidget *control(Control name) const;

    // Shows the text in the label, and tells a screen reader what it means
    // for the controls it belongs to: the problem and the time left for the
    // answer box, the feedback and the counts for the new-problem button that
    // takes the keyboard after it.
    void setLabelText(Control name, const QString &text);

    // The colour that shows where the background picture does not reach.
    void setBackgroundColour(const QColor &colour);

signals:
    // The controls have been made: they can be reached by their names.
    void built();
    // The window has become active for the first time.
    void firstActivated();
    // The window's size or display state has changed.
    void displayChanged();

protected:
    bool event(QEvent *event) override;
    // Keeps the window at its designed size: it is never maximised.
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Makes the controls if they are not made yet: each of them is reached
    // through here.
    void ensureBuilt() const;
    // Tells once that the window is up and active, so the first problem is posed.
    void announceFirstActivation();
    void buildControls();
    // Makes the control's widget as designed and places it; returns it.
    QWidget *addControl(const ControlDesign &design, QWidget *previous);
    QLabel *addLabel(const ControlDesign &design, const QRect &bounds);
    PictureButton *addButton(const ControlDesign &design);
    AnswerBox *addAnswerBox();
    void addStopwatch();
    // Ties each heading to its count, for a screen reader.
    void relateLabels();
    // The window keeps the size the controls were designed for.
    void fixSize();
    void describeProblem();
    void describeFeedback();
    // The three counts under their headings, as one sentence.
    QString spokenCounts() const;
    // The time left to the minute under its heading; empty before the clock is set.
    QString spokenTimeLeft() const;
    QLabel *fixedLabel(FixedLabel name) const;

    PictureSurface *m_surface = nullptr;
    DesignLayout *m_layout = nullptr;
    std::map<Control, QLabel *> m_labels;
    AnswerBox *m_answerBox = nullptr;
    PictureButton *m_nextButton = nullptr;
    PictureButton *m_exitButton = nullptr;
    QTimer *m_timer = nullptr;
    bool m_activated = false;
};
