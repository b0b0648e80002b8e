#pragma once

#include "app/user_prompts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace qz {

// The window's boxes. Errors raised before the window is first on the screen (while it is
// created and first shown) wait until it is: a box alone in a corner of the screen, with the
// window held back behind it, reads as a program that failed to start. Once released,
// everything goes straight through.
class HeldPrompts final : public UserPrompts {
public:
    explicit HeldPrompts(std::unique_ptr<UserPrompts> shown) : m_shown(std::move(shown)) {}

    void showError(QWidget* parent, const QString& title, const QString& text) override;
    void tellError(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;

    // Shows the errors that waited, in their order, and holds none from now on.
    void release();

private:
    struct Box {
        QPointer<QWidget> parent;
        QString title;
        QString text;
        bool told; // shown without waiting, as it was raised
    };
    void error(QWidget* parent, const QString& title, const QString& text, bool told);
    std::unique_ptr<UserPrompts> m_shown;
    bool m_held = true;
    std::vector<Box> m_waiting;
};

} // namespace qz
