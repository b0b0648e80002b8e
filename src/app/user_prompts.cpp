/*
 * Shows the window's message boxes with QMessageBox: errors and questions go through its blocking
 * static helpers, while told errors use one non-modal box at a time.
 */
#include "app/user_prompts.h"

#include <QMessageBox>

namespace qz {

void MessageBoxPrompts::showError(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

void MessageBoxPrompts::tellError(QWidget* parent, const QString& title, const QString& text) {
    // An older told box that is still open is closed, and because it deletes itself on close, only
    // the newest one remains.
    if (m_told)
        m_told->close();
    auto* box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_told = box;
    box->open(); // returns at once: no event loop of its own
}

bool MessageBoxPrompts::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

} // namespace qz
