#pragma once

#include <QObject>

#include <functional>

// Calls back once, a moment after the first dialog of the program has been
// painted with the keyboard in it: work that the dialog does not need waits
// until it is on screen and settled, so that it holds up none of its paints.
class AfterFirstDialog : public QObject
{
public:
    explicit AfterFirstDialog(std::function<void()> onShown, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onShown;
};
