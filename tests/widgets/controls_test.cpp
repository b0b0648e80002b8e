/*
 * Tests the custom controls through synthetic input and rendered pixels. Input comes from the
 * press, release, click and move helpers of the test support. The controls covered are grouped
 * buttons that stay down, radio buttons, glyph buttons and their looks, and the combo box with its
 * named items. Also covered are the edit combo box and its line edit made at first use, labels
 * that size, drag and wrap themselves, keyboard focus marks, panels and the image. Signal spies
 * count OnClick and OnChange to tell which actions reach the owner and which stay silent.
 */
#include "widget_test_support.h"
#include "widgets/qz_button.h"
#include "widgets/qz_combo_box.h"
#include "widgets/qz_edit_combo_box.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_image.h"
#include "widgets/qz_label.h"
#include "widgets/qz_list_group_panel.h"
#include "widgets/qz_panel.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_style.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace qz::test;

// Three buttons share group 1, side by side and 90 wide, with buttons[0] starting down.
class ButtonGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            auto* b = new TqzButton(&parent);
            b->setGroupIndex(1);
            b->setGeometry(i * 90, 0, 90, 42);
            buttons[i] = b;
            spies[i] = std::make_unique<QSignalSpy>(b, &TqzButton::OnClick);
        }
        buttons[0]->setDown(true);
        // The spy is cleared after setDown(true) because setting a button down from code raises
        // OnClick, as DownFromCodeRaisesTheClickAndReleasesTheOthers shows.
        spies[0]->clear();
    }
    QWidget parent;
    TqzButton* buttons[3] = {};
    std::unique_ptr<QSignalSpy> spies[3];
};

// Pressing an up button in the group takes the down state, releases the previous button and raises
// OnClick at the press. The release adds nothing.
TEST_F(ButtonGroupTest, PressingAnUpButtonTakesOverAtThePress) {
    press(buttons[2], {10, 10});
    EXPECT_TRUE(buttons[2]->isDown());
    EXPECT_FALSE(buttons[0]->isDown());
    EXPECT_EQ(spies[2]->count(), 1) << "raised at the press, before any release";
    release(buttons[2], {10, 10});
    EXPECT_EQ(spies[2]->count(), 1);
}

// Neither a click on the down button nor setDown(false) on it lets it up, and neither raises
// OnClick.
TEST_F(ButtonGroupTest, PressingTheDownButtonOrReleasingItFromCodeDoesNothing) {
    click(buttons[0], {10, 10});
    buttons[0]->setDown(false);
    EXPECT_TRUE(buttons[0]->isDown());
    EXPECT_EQ(spies[0]->count(), 0);
}

// setDown(true) from code raises OnClick once, and repeating it on a button already down raises
// nothing.
TEST_F(ButtonGroupTest, DownFromCodeRaisesTheClickAndReleasesTheOthers) {
    buttons[1]->setDown(true);
    EXPECT_EQ(spies[1]->count(), 1);
    EXPECT_FALSE(buttons[0]->isDown());
    buttons[1]->setDown(true);
    EXPECT_EQ(spies[1]->count(), 1);
    buttons[0]->setEnabled(false);
    // A disabled button ignores the click, so buttons[1] keeps the down state.
    click(buttons[0], {10, 10}); // disabled: ignored
    EXPECT_TRUE(buttons[1]->isDown());
}

// setChecked from code never raises OnClick. A mouse click on an unchecked button checks it,
// unchecks its sibling under the same parent and raises OnClick once. Clicking an already checked
// button raises nothing. Space acts as a click, which brings spyB to 2.
TEST(RadioButtons, ClickChecksAndRaisesCodeChecksSilently) {
    QWidget parent;
    TqzRadioButton a(&parent), b(&parent);
    a.resize(168, 35);
    b.resize(168, 35);
    QSignalSpy spyA(&a, &TqzRadioButton::OnClick), spyB(&b, &TqzRadioButton::OnClick);
    a.setChecked(true);
    EXPECT_EQ(spyA.count(), 0);
    click(&b, {10, 10});
    EXPECT_TRUE(b.isChecked());
    EXPECT_FALSE(a.isChecked());
    EXPECT_EQ(spyB.count(), 1);
    click(&b, {10, 10}); // already checked: nothing
    EXPECT_EQ(spyB.count(), 1);
    a.setChecked(true);
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(spyA.count(), 0);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&b, &space);
    EXPECT_TRUE(b.isChecked());
    EXPECT_EQ(spyB.count(), 2);
}

// The release at x 80 is outside the 50-wide button, so the press gives no click. The title-bar
// look shows its pressed fill, black at alpha 50, while the button is held.
TEST(GlyphButton, ClicksOnlyWhenReleasedInsideAndTakesNoFocus) {
    TqzGlyphButton button;
    button.resize(50, 33);
    button.setTitleBarLook();
    QSignalSpy spy(&button, &TqzGlyphButton::OnClick);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    press(&button, {10, 10});
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(near(button.currentFill(), QColor(0, 0, 0, 50), 0));
    release(&button, {80, 10});
    EXPECT_EQ(spy.count(), 0);
    click(&button, {10, 10});
    EXPECT_EQ(spy.count(), 1);
}

// A fresh title-bar button has no fill and a glyph alpha of 200. Entering starts a fade, so the
// hover level is still below 1 straight after.
TEST(GlyphButton, HoverFillFadesInAndGlyphBrightens) {
    TqzGlyphButton button;
    button.resize(50, 33);
    button.setTitleBarLook();
    EXPECT_EQ(button.currentFill().alpha(), 0);
    EXPECT_EQ(button.currentGlyphAlpha(), 200);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_LT(button.hoverLevel(), 1.0) << "the fill fades in rather than jumping";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    // With animation off, the next enter jumps to the full level: a white fill at alpha 30 and a
    // glyph at 255. The close look swaps the hover fill for red at alpha 220.
    button.setAnimation(false); // the end of the fade, without waiting for it
    QApplication::sendEvent(&button, &enter);
    EXPECT_DOUBLE_EQ(button.hoverLevel(), 1.0);
    EXPECT_TRUE(near(button.currentFill(), QColor(255, 255, 255, 30), 0));
    EXPECT_EQ(button.currentGlyphAlpha(), 255);
    const QImage image = render(&button);
    EXPECT_TRUE(near(image.pixelColor(2, 2), QColor(255, 255, 255, 30), 2));

    button.setCloseLook();
    EXPECT_TRUE(near(button.currentFill(), QColor(255, 0, 0, 220), 0));
}

// The solid look fills with the given colour when idle and keeps that same fill under the mouse
// and when pressed.
TEST(GlyphButton, SolidLookFillsWithTheColour) {
    TqzGlyphButton button;
    button.resize(125, 33);
    button.setGlyphKind(TqzGlyphButton::qzbgkOk);
    button.setCaption("Start Progress");
    button.setSolidLook(qz::kAccentOrange);
    const QImage image = render(&button);
    EXPECT_TRUE(near(image.pixelColor(2, 2), qz::kAccentOrange, 2));
    // One colour under the mouse and pressed as well: the colour tells armed from idle.
    button.setAnimation(false);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(near(button.currentFill(), qz::kAccentOrange, 0));
    press(&button, {10, 10});
    EXPECT_TRUE(near(button.currentFill(), qz::kAccentOrange, 0));
    release(&button, {10, 10});
    // GlyphKind is settable as a property only when wrapped in a QVariant of the enum type.
    EXPECT_TRUE(button.setProperty("GlyphKind", QVariant::fromValue(TqzGlyphButton::qzbgkCancel)));
    EXPECT_EQ(button.glyphKind(), TqzGlyphButton::qzbgkCancel);
}

// The Items property exposes a QObject with a Count property and an invokable item(int). Each item
// is a child object whose Caption property writes through to the combo's own list, and there are
// exactly two children for two captions.
TEST(ComboBox, ItemsAreReachableByNameAndCodeSelectionAlwaysRaises) {
    TqzComboBox combo;
    combo.items()->setCaptions({QStringLiteral("Türkçe"), QStringLiteral("English")});
    EXPECT_EQ(combo.itemIndex(), -1);
    auto* items = combo.property("Items").value<QObject*>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->property("Count").toInt(), 2);
    QObject* first = nullptr;
    ASSERT_TRUE(
        QMetaObject::invokeMethod(items, "item", Q_RETURN_ARG(QObject*, first), Q_ARG(int, 0)));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->setProperty("Caption", QStringLiteral("Turkish")));
    EXPECT_EQ(combo.items()->at(0)->caption(), "Turkish");
    EXPECT_EQ(items->children().size(), 2);

    QSignalSpy spy(&combo, &TqzComboBox::OnChange);
    // setItemIndex raises OnChange even when the index is already selected, hence two signals. An
    // index past the end, such as 5, leaves nothing selected (-1).
    combo.setItemIndex(1);
    combo.setItemIndex(1);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(combo.text(), "English");
    combo.setItemIndex(5);
    EXPECT_EQ(combo.itemIndex(), -1);

    combo.setItemIndex(1);
    spy.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down at the last entry changes nothing and raises nothing, while Up moves to entry 0 and
    // raises once.
    QApplication::sendEvent(&combo, &down); // already the last entry
    EXPECT_EQ(spy.count(), 0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&combo, &up);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(combo.itemIndex(), 0);

    // Choosing the selected entry from the list again is a choice the owner hears of.
    spy.clear();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // Space opens the list as a QMenu child of the combo. Triggering the entry that is already
    // selected still raises OnChange.
    QApplication::sendEvent(&combo, &space);
    auto* list = combo.findChild<QMenu*>();
    ASSERT_NE(list, nullptr);
    list->actions().at(0)->trigger();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(combo.itemIndex(), 0);
    list->close();
}

TEST(GlyphButton, OneThatOpensAListIsClickedByAltDownAndF4AndSaysSo) {
    TqzGlyphButton button;
    button.setTabStop(true);
    QSignalSpy clicks(&button, &TqzGlyphButton::OnClick);
    // Without setHasPopup, Alt+Down and F4 click nothing.
    QTest::keyClick(&button, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(&button, Qt::Key_F4);
    EXPECT_EQ(clicks.count(), 0); // a plain button opens nothing

    button.setHasPopup(true);
    QTest::keyClick(&button, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(&button, Qt::Key_F4);
    QTest::keyClick(&button, Qt::Key_Down);
    QTest::keyClick(&button, Qt::Key_Space);
    // After setHasPopup(true) four keys are sent and three clicks are expected. The accessible
    // interface then reports the ButtonMenu role and the hasPopup state.
    EXPECT_EQ(clicks.count(), 3);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&button);
    EXPECT_EQ(reader->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(reader->state().hasPopup);
}

TEST(EditComboBox, AsksItsSourceAtEachOpeningAndWritesTheChosenValue) {
    TqzEditComboBox box;
    QList<TqzEditComboBox::Suggestion> offered{{"firefox (12)", "12"}, {"vlc", "vlc"}};
    int asked = 0;
    // The source callback is asked again at every opening, whether by showPopup or by F4, which
    // the asked counter tracks as 1, 2 and 3.
    box.setSource([&] {
        ++asked;
        return offered;
    });
    QSignalSpy changes(&box, &TqzEditComboBox::OnChange);
    box.showPopup();
    ASSERT_NE(box.popupList(), nullptr);
    ASSERT_EQ(box.popupList()->actions().size(), 2);
    EXPECT_EQ(box.popupList()->actions().at(0)->text(), "firefox (12)");
    // Choosing an entry writes its value ("12"), not its shown text, and raises OnChange once.
    box.popupList()->actions().at(0)->trigger();
    EXPECT_EQ(box.text(), "12");
    EXPECT_EQ(changes.count(), 1);
    box.hidePopup();

    // The chosen value is selected: typing replaces it. Typed text is taken as it is.
    QTest::keyClicks(&box, "make");
    EXPECT_EQ(box.text(), "make");
    // Typed text never becomes an entry of the base combo box, so count() stays 0.
    EXPECT_EQ(box.count(), 0); // never an entry of its own

    QTest::keyClick(&box, Qt::Key_F4);
    EXPECT_EQ(asked, 2);
    ASSERT_NE(box.popupList(), nullptr);
    box.hidePopup();

    // Nothing to suggest, or disabled: no list.
    offered.clear();
    box.showPopup();
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(box.popupList() == nullptr || !box.popupList()->isVisible());
}

// Counts the mouse releases a watched object sees.
struct ReleaseCounter : QObject {
    int releases = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning false lets every event go on to the watched object, so counting does not
        // change its behaviour.
        releases += event->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

struct FirstUseCase {
    const char* name;
    std::function<void(TqzEditComboBox&)> use;
};

// The line edit waits for the first use; until then the box keeps its text, tells each
// change and hands the text over unchanged.
TEST(EditComboBox, MakesItsLineEditAtFirstUseWithTheTextItKept) {
    // Each of the five uses must be enough to create the QLineEdit, and each runs on a fresh box.
    const FirstUseCase cases[] = {
        {"shown", [](TqzEditComboBox& box) { box.show(); }},
        {"list opened",
         [](TqzEditComboBox& box) {
             box.setSource([] { return QList<TqzEditComboBox::Suggestion>{{"vlc", "vlc"}}; });
             box.showPopup();
             box.hidePopup();
         }},
        {"key", [](TqzEditComboBox& box) { QTest::keyClick(&box, Qt::Key_End); }},
        {"focus",
         [](TqzEditComboBox& box) {
             QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
             QApplication::sendEvent(&box, &in);
         }},
        {"asked for", [](TqzEditComboBox& box) { box.lineEdit(); }},
    };
    for (const FirstUseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TqzEditComboBox box;
        ReleaseCounter watcher;
        auto gone = std::make_unique<QObject>();
        box.installEditorEventFilter(&watcher);
        box.installEditorEventFilter(gone.get());
        // A filter object deleted before the line edit exists must not be installed on it later.
        gone.reset(); // a watcher deleted before the line edit is made is left out
        QSignalSpy changes(&box, &TqzEditComboBox::OnChange);
        box.setText("firefox");
        box.setText("firefox");
        // The repeated "firefox" raises nothing, while the Text property counts as a real change.
        // That gives two changes, with no line edit made yet.
        box.setProperty("Text", "make");
        EXPECT_EQ(box.property("Text").toString(), "make");
        EXPECT_EQ(changes.count(), 2); // only real changes
        EXPECT_EQ(box.findChild<QLineEdit*>(), nullptr);
        // Nor the base class's own list, which a new face would otherwise build.
        box.setFont(QFont(QStringLiteral("Tahoma"), 9));
        EXPECT_EQ(box.findChild<QAbstractItemView*>(), nullptr);

        c.use(box);
        auto* edit = box.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->font().pointSize(), 9); // the face kept meanwhile reached the editor
        EXPECT_EQ(edit->text(), "make");
        EXPECT_EQ(box.text(), "make");
        EXPECT_EQ(changes.count(), 2); // handing the text over is no change
        // One release on the edit reaches the watcher, which shows the filter kept from before was
        // installed on the new edit.
        release(edit, {2, 2});
        EXPECT_EQ(watcher.releases, 1);

        // Once the edit exists, setText writes straight into it, and only a real change raises
        // OnChange.
        box.setText("gedit");
        EXPECT_EQ(edit->text(), "gedit");
        EXPECT_EQ(changes.count(), 3);
        box.setText("gedit");
        EXPECT_EQ(changes.count(), 3);
    }
}

// Auto-size sets the width to the caption's horizontal advance, trailing blank included. An empty
// caption gives width 0, and a click on the label raises OnClick.
TEST(Label, SizesItselfToItsTextBlanksIncluded) {
    TqzLabel label;
    QSignalSpy spy(&label, &TqzLabel::OnClick);
    label.setCaption("Your computer");
    const int bare = label.width();
    label.setCaption("Your computer ");
    EXPECT_GT(label.width(), bare);
    EXPECT_EQ(label.width(), label.fontMetrics().horizontalAdvance("Your computer "));
    label.setCaption("");
    EXPECT_EQ(label.width(), 0);
    label.setCaption("x");
    click(&label, {1, 1});
    EXPECT_EQ(spy.count(), 1);
}

TEST(Label, DragFormMovesTheWindowButNotOnADoubleClick) {
    QWidget window;
    window.move(100, 100);
    TqzLabel label(&window);
    label.setCaption("QZ Duvodoro Ruruzovad");
    label.setDragForm(true);
    const QPoint start = window.pos();
    press(&label, {5, 5});
    move(&label, {25, 15});
    release(&label, {25, 15});
    // A press at (5, 5) and a move to (25, 15) shift the top-level window by the mouse's travel,
    // (20, 10).
    EXPECT_EQ(window.pos(), start + QPoint(20, 10));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), label.mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // After a double-click a move does not drag, so the window stays where the first drag left it.
    QApplication::sendEvent(&label, &dbl);
    move(&label, {45, 45});
    EXPECT_EQ(window.pos(), start + QPoint(20, 10));
}

TEST(Label, WordWrapShowsAWholeSentenceOnTheLinesItHasAndTipsWhatItCuts) {
    TqzLabel label;
    label.setAutoSize(false);
    label.setAutoSizeHeight(false);
    label.setWordWrap(true);
    label.show();
    const QString sentence = "Shutdown due at 3/10/26 2:26 PM was not carried out: the computer "
                             "was asleep or the program was not running then";
    const int line = label.fontMetrics().height();
    // Two thirds of the sentence's width and room for two lines plus 4 pixels: the sentence fits
    // on two lines, word for word, and no tip is set.
    label.resize(label.fontMetrics().horizontalAdvance(sentence) * 2 / 3, 2 * line + 4);
    label.setCaption(sentence);
    const QStringList lines = label.shownLines();
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(' '), sentence);
    EXPECT_TRUE(label.toolTip().isEmpty());

    // Too little room: the end gives way to "...", and the whole sentence is the tip.
    label.resize(label.width() / 2, line);
    ASSERT_EQ(label.shownLines().size(), 1);
    EXPECT_TRUE(label.shownLines()[0].endsWith("..."));
    EXPECT_EQ(label.toolTip(), sentence);
}

TEST(FocusMarks, HiddenUntilTheKeyboardIsUsedInTheWindow) {
    // Counts pixels within 40 of the focus colour in a rendered widget, which is how a drawn focus
    // mark is detected.
    auto orangeIn = [](QWidget* w) {
        const QImage image = render(w);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += near(image.pixelColor(x, y), qz::kFocusColour, 40) ? 1 : 0;
        return count;
    };
    QWidget window;
    auto* radio = new TqzRadioButton(&window);
    radio->setCaption("From Now");
    radio->setGeometry(0, 0, 168, 35);
    auto* button = new TqzButton(&window);
    button->setCaption("Shutdown");
    button->setGeometry(0, 40, 90, 42);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A window that starts with a control holding the focus, used by the mouse: no mark.
    radio->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(radio->hasFocus());
    EXPECT_EQ(orangeIn(radio), 0);
    click(button, {10, 10});
    button->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(orangeIn(button), 0);

    // The first key shows the mark, and it stays for the mouse from then on.
    QTest::keyClick(button, Qt::Key_Shift);
    EXPECT_GT(orangeIn(button), 10);
    radio->setFocus(Qt::MouseFocusReason);
    EXPECT_GT(orangeIn(radio), 10);

    // A new window starts without marks again; a Tab into it is keyboard use.
    QWidget other;
    auto* second = new TqzRadioButton(&other);
    second->setCaption("Idle Time");
    second->setGeometry(0, 0, 168, 35);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The new window starts with marks off, so OtherFocusReason draws none. Tab focus counts as
    // keyboard use and turns them on.
    second->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(orangeIn(second), 0);
    second->clearFocus();
    second->setFocus(Qt::TabFocusReason);
    EXPECT_GT(orangeIn(second), 10);
}

TEST(Panels, FillAlphaAndGroupRows) {
    TqzPanel panel;
    panel.resize(40, 40);
    panel.setColor(qz::kBrandBlue);
    panel.setColorAlpha(150);
    panel.setFrameColor(Qt::red);
    panel.setFrameWidth(2);
    const QImage image = render(&panel);
    // The 2-pixel red frame covers x 1, while the inside takes the fill alpha of 150.
    EXPECT_TRUE(near(image.pixelColor(1, 20), Qt::red, 2));
    EXPECT_NEAR(image.pixelColor(20, 20).alpha(), 150, 2);

    TqzListGroupPanel group;
    group.resize(199, 10);
    // The group panel sets its own height, so the resize to 10 yields 150: a 30-pixel header and
    // four 30-pixel rows.
    EXPECT_EQ(group.height(), 150) << "header 30 and four rows of 30";
    auto* label = new TqzLabel(&group);
    label->setCaption("Stay on top");
    auto* control = new QWidget(&group);
    control->resize(44, 20);
    group.placeRow(1, label, control);
    // Row 1 starts at y 30 + 30 = 60, and the 20-high control is centred in it with 5 above. It is
    // right-aligned with a 10 margin: 199 - 10 - 44 = 145. The label sits at the left margin of
    // 10.
    EXPECT_EQ(control->geometry(), QRect(199 - 10 - 44, 60 + 5, 44, 20));
    EXPECT_EQ(label->x(), 10);
    EXPECT_TRUE(group.setProperty("Caption", QStringLiteral("Settings")));
}

TEST(Image, StretchesKeepingItsShapeAndLeavesTheRestTransparent) {
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    TqzImage image;
    image.resize(40, 40);
    image.setPicture(picture);
    // Proportional stretch scales the 20 x 10 picture to 40 x 20 and centres it on rows 10 to 29.
    // Row 5 is left transparent and row 20 is red. With proportional off, the picture fills the
    // whole 40 x 40, so row 5 turns red too.
    QImage drawn = render(&image);
    EXPECT_EQ(drawn.pixelColor(20, 5).alpha(), 0);
    EXPECT_TRUE(near(drawn.pixelColor(20, 20), Qt::red, 2));
    image.setProportional(false);
    drawn = render(&image);
    EXPECT_TRUE(near(drawn.pixelColor(20, 5), Qt::red, 2));
}

} // namespace
