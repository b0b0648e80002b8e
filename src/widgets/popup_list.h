#pragma once

#include <QStringList>

#include <functional>

class QMenu;
class QWidget;

namespace qz {

// The widget set's drop-down list: a menu just under `anchor`, at least as wide as it, with one
// entry a caption, shown as the options of one choice, with the one at `checked` marked
// (none for -1). Choosing an entry
// calls chosen(index), the ticked one too, so its owner may redo its work. The menu is a child
// of the anchor and deletes itself once closed; it is returned open.
QMenu* popUpList(QWidget* anchor, const QStringList& captions, int checked,
                 std::function<void(int)> chosen);

} // namespace qz
