/*
 * Queues error boxes while held and shows them through the wrapped prompts after release().
 * showError and tellError differ only in the told flag, which picks the wrapped method once the
 * box is shown.
 */
#include "app/held_prompts.h"

#include <utility>

namespace qz {

void HeldPrompts::showError(QWidget* parent, const QString& title, const QString& text) {
    error(parent, title, text, false);
}

void HeldPrompts::tellError(QWidget* parent, const QString& title, const QString& text) {
    error(parent, title, text, true);
}

void HeldPrompts::error(QWidget* parent, const QString& title, const QString& text, bool told) {
    if (m_held)
        m_waiting.push_back({parent, title, text, told});
    else if (told)
        m_shown->tellError(parent, title, text);
    else
        m_shown->showError(parent, title, text);
}

bool HeldPrompts::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    // A question cannot wait for its answer.
    return m_shown->askYesNo(parent, title, text);
}

void HeldPrompts::release() {
    m_held = false;
    // std::exchange empties the queue before replaying it; with m_held now false, error() shows
    // each box at once, in the order raised.
    for (const Box& box : std::exchange(m_waiting, {}))
        error(box.parent, box.title, box.text, box.told);
}

} // namespace qz
