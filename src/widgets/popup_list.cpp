#include "widgets/popup_list.h"

#include <QActionGroup>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace qz {

namespace {

constexpr int kMostRowsShown = 16;
constexpr int kFewestRowsBelow = 6;

// A menu whose size, as it places itself, is the height it is allowed: a long list scrolls
// in that height and opens where it fits as such.
class ListMenu : public QMenu {
public:
    using QMenu::QMenu;
    QSize sizeHint() const override {
        QSize size = QMenu::sizeHint();
        size.setHeight(std::min(size.height(), maximumHeight()));
        return size;
    }
};

} // namespace

QMenu* popUpList(QWidget* anchor, const QStringList& captions, int checked,
                 std::function<void(int)> chosen) {
    auto* menu = new ListMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(anchor->width());
    // A long list (the running programs) scrolls in one column of a readable height instead
    // of spreading over the screen in columns.
    menu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    // One entry is the choice: the entries show as the options of one choice.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int i = 0; i < captions.size(); ++i) {
        QAction* action = menu->addAction(captions.at(i));
        action->setCheckable(true);
        group->addAction(action);
        action->setChecked(i == checked);
        QObject::connect(action, &QAction::triggered, anchor, [chosen, i] { chosen(i); });
    }
    // At most so many rows, and where the room under the anchor holds a good part of them,
    // no more than that room: the list then opens under the anchor as a drop-down does.
    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (!menu->actions().isEmpty()) {
        menu->ensurePolished();
        menu->adjustSize();
        const int row = menu->actionGeometry(menu->actions().constFirst()).height();
        int most = row * kMostRowsShown + 2 * menu->style()->pixelMetric(QStyle::PM_MenuVMargin);
        if (const QScreen* screen = anchor->screen()) {
            const int room = screen->availableGeometry().bottom() - below.y();
            if (room >= row * kFewestRowsBelow)
                most = std::min(most, room);
        }
        menu->setMaximumHeight(most);
    }
    menu->popup(below);
    return menu;
}

} // namespace qz
