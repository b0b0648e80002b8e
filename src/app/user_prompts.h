#pragma once

#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

namespace qz {

// The message boxes the window shows. The window never opens a box itself, so tests can
// answer the questions and record the errors without a modal loop.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // An error box with the error icon and one OK button, answering the user's own command:
    // the command waits until it is read.
    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same box for what happened on its own (the task's outcome, a failed save): it is
    // shown and the caller goes on at once, so nothing ever waits for someone to read it.
    virtual void tellError(QWidget* parent, const QString& title, const QString& text) = 0;
    // A Yes/No question with the question icon, Yes the default button; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The platform's message boxes.
class MessageBoxPrompts final : public UserPrompts {
public:
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    // A newer told box replaces one still open, so unattended days do not pile them up.
    void tellError(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;

private:
    QPointer<QMessageBox> m_told;
};

} // namespace qz
