// The window by keyboard alone, and the look of its rings, switches and focus mark.
#include "anaform_fixture.h"

#include "widgets/date_field_format.h"
#include "widgets/qz_button.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_date_edit.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_label.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_split_view.h"
#include "widgets/qz_style.h"
#include "widgets/qz_switch.h"
#include "widgets/qz_time_edit.h"

#include "i18n/language_index.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace qz::test {
namespace {

// Compares only red, green and blue, per channel; alpha is ignored. With the default tolerance of
// 16, (255,128,0) and (240,140,10) match, since they differ by 15, 12 and 10.
bool near(const QColor& a, const QColor& b, int tolerance = 16) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Keyboard tests on an active window. Every helper sends keys to whichever widget has the focus at
// that moment.
class AnaformKeyboardTest : public AnaformTest {
protected:
    // key() and the Tab helpers assert that a focus widget exists, which needs the window active
    // before the first key.
    void SetUp() override {
        start();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    // An ASSERT inside this helper ends only the helper, not the calling test; the caller's next
    // check then reports the failure.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), k, modifiers);
    }
    // Tab until the named control has the focus; fails after a full round.
    void tabTo(const char* name) {
        ASSERT_NE(focused(), nullptr);
        // The cap of 40 Tab presses stops the loop when the name is not in the focus chain at all.
        // The ASSERT after it then fails with the name actually reached.
        for (int i = 0; i < 40 && focusedName() != QLatin1String(name); ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(focusedName(), QLatin1String(name));
    }
    // The names Tab visits from `from` until it comes back, comma-separated.
    std::string tabRound(const char* from) {
        // TabFocusReason moves the focus the same way Tab does. The start's name is the first
        // entry and is not repeated when the round comes back to it.
        child<QWidget>(from)->setFocus(Qt::TabFocusReason);
        QStringList names{focusedName()};
        // A round longer than 40 stops early and returns a cut-off list, which then differs from
        // the expected one.
        for (int i = 0; i < 40; ++i) {
            key(Qt::Key_Tab);
            if (focusedName() == QLatin1String(from))
                break;
            names << focusedName();
        }
        return names.join(',').toStdString();
    }
};

TEST_F(AnaformKeyboardTest, TabVisitsEveryControlInReadingOrder) {
    const QStringList closedPanel{"btnUpdate",
                                  "qzGlyphButton1",
                                  "MinButton",
                                  "CloseButton",
                                  "btnshutdown",
                                  "btnrestart",
                                  "btnwaitready",
                                  "btnSleep",
                                  "btnSignout",
                                  "btnLock",
                                  "radioSuandanitibaren",
                                  "TimeeditSuandanitibaren",
                                  "radioBelirtilenSaat",
                                  "radioBostaKalma",
                                  "radiohergun",
                                  "btnStartStop",
                                  "lblUrl"};
    // The expected order begins at btnUpdate and ends with the last control before Tab wraps back
    // to it.
    EXPECT_EQ(tabRound("btnUpdate"), closedPanel.join(',').toStdString());

    // With the specified time chosen its two fields join; with the panel open, its controls.
    child<TqzRadioButton>("radioBelirtilenSaat")->setFocus(Qt::TabFocusReason);
    // Space on the focused radio checks it, choosing the specified time.
    key(Qt::Key_Space);
    // Without animation, btnUpdateClick opens the panel at once, so its controls are already in
    // the chain for the next round.
    child<TqzSplitView>("qzSplitView1")->setAnimation(false);
    window->btnUpdateClick();
    QStringList openPanel = closedPanel;
    // The from-now field leaves the round. Both inserts use the index of radioBostaKalma, so the
    // date field, inserted second, lands before the time field: …, date, time, radioBostaKalma.
    // The panel's four controls follow lblUrl.
    openPanel.removeOne("TimeeditSuandanitibaren");
    const qsizetype fields = openPanel.indexOf("radioBostaKalma");
    openPanel.insert(fields, "timeEditBelirtilenSure");
    openPanel.insert(fields, "dateEditBelirtilenSure");
    openPanel << "cmbDil"
              << "swUstte"
              << "swBildirim"
              << "swBaslangic"
              << "swUyanik";
    EXPECT_EQ(tabRound("btnUpdate"), openPanel.join(',').toStdString());
}

TEST_F(AnaformKeyboardTest, WaitChooserFollowsItsRowsFieldsAndOpensByKey) {
    // With its row's radio chosen the chooser follows the row's shown fields.
    child<TqzRadioButton>("radioBostaKalma")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    const std::string r = tabRound("btnUpdate");
    // Only a run of the round is checked: the row's shown field and chooser must sit between its
    // radio and the next radio. Streaming r prints the whole round on failure.
    EXPECT_NE(r.find("radioBostaKalma,qzTimeEdit3,btnBeklemeTuru,radiohergun"), std::string::npos)
        << r;

    auto* chooser = child<TqzGlyphButton>("btnBeklemeTuru");
    // Returns null both when no popup is open and when the popup is not a QMenu.
    auto openWith = [&](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        chooser->setFocus(Qt::TabFocusReason);
        key(k, modifiers);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // Space, Return and Alt+Down must each open the list. Escape must close it, so each pass
    // starts with no popup.
    for (const auto& [k, modifiers] :
         {std::pair{Qt::Key_Space, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        QMenu* list = openWith(k, modifiers);
        ASSERT_NE(list, nullptr) << k;
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << k;
    }

    // The list by keyboard too: the processor brings its two fields into the round.
    QMenu* list = openWith(Qt::Key_F4, {});
    ASSERT_NE(list, nullptr);
    // Down is pressed at most five times, until the active entry has the wanted text. If it is
    // never found, Return picks whatever is active and the mode check below fails.
    for (int i = 0; i < 5 && !(list->activeAction() &&
                               list->activeAction()->text() == "When the processor is quiet");
         ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->selectedMode(), TriggerMode::ProcessorQuiet);
    EXPECT_NE(tabRound("btnUpdate")
                  .find("radioBostaKalma,edtIslemciSiniri,timeEditSakinSure,"
                        "btnBeklemeTuru,radiohergun"),
              std::string::npos);

    // Another radio chosen, Tab passes the row's disabled fields and its chooser by.
    child<TqzRadioButton>("radiohergun")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    // Once another radio is chosen, radioBostaKalma is followed directly by radiohergun and then
    // its own field qzTimeEdit1.
    EXPECT_NE(tabRound("btnUpdate").find("radioBostaKalma,radiohergun,qzTimeEdit1"),
              std::string::npos);
}

// One checked control of a wait row: the mode that shows it, its object name, the expected reader
// role, and its name in English and in Turkish.
struct ReaderNameCase {
    TriggerMode mode;
    const char* control;
    QAccessible::Role role;
    const char* english;
    const char* turkish;
};

TEST_F(AnaformKeyboardTest, WaitRowControlsHaveReaderNamesInBothLanguages) {
    // btnBeklemeTuru appears under two modes, so its reader name must follow the mode chosen, not
    // stay fixed.
    const ReaderNameCase cases[] = {
        {TriggerMode::ProcessorQuiet, "btnBeklemeTuru", QAccessible::ButtonMenu,
         "Processor Quiet, What to wait for", "İşlemci Boşta, Ne beklenecek"},
        {TriggerMode::ProcessorQuiet, "edtIslemciSiniri", QAccessible::EditableText,
         "Processor Quiet, Below this share (%)", "İşlemci Boşta, Bu oranın altında (%)"},
        {TriggerMode::ProcessorQuiet, "timeEditSakinSure", QAccessible::EditableText,
         "Processor Quiet, For this long", "İşlemci Boşta, Bu süre boyunca"},
        {TriggerMode::NetworkQuiet, "edtAgSiniri", QAccessible::EditableText,
         "Network Quiet, Below this rate (KB/s)", "Ağ Sessiz, Bu hızın altında (KB/sn)"},
        {TriggerMode::DisksQuiet, "edtDiskSiniri", QAccessible::EditableText,
         "Disks Quiet, Below this rate (MB/s)", "Diskler Sessiz, Bu hızın altında (MB/sn)"},
        {TriggerMode::ProgramEnds, "cmbProgram", QAccessible::ComboBox,
         "Program Ends, Program name or process number",
         "Program Kapanınca, Program adı ya da işlem numarası"},
        {TriggerMode::IdleTime, "btnBeklemeTuru", QAccessible::ButtonMenu,
         "Idle Time, What to wait for", "Boşta Kalma Süresi, Ne beklenecek"},
    };
    // The same reader interface is asked again after the language changes, so its name must update
    // in place. Switching back to English leaves the next case starting in English.
    for (const ReaderNameCase& c : cases) {
        SCOPED_TRACE(c.english);
        window->chooseWait(c.mode);
        QAccessibleInterface* reader =
            QAccessible::queryAccessibleInterface(child<QWidget>(c.control));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), c.role);
        EXPECT_EQ(reader->text(QAccessible::Name), QString::fromUtf8(c.english));
        window->controller().setLanguage(kTurkish);
        EXPECT_EQ(reader->text(QAccessible::Name), QString::fromUtf8(c.turkish));
        window->controller().setLanguage(kEnglish);
    }
    QAccessibleInterface* chooser =
        QAccessible::queryAccessibleInterface(child<QWidget>("btnBeklemeTuru"));
    // Queried after the loop, so the chooser is in the last mode chosen, IdleTime, and must
    // announce that it opens a popup.
    EXPECT_TRUE(chooser->state().hasPopup);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(child<QWidget>("edtIslemciSiniri"))
                  ->text(QAccessible::Value),
              "10");
}

TEST_F(AnaformKeyboardTest, KeyboardAloneChoosesSetsStartsStopsAndSwitches) {
    // Actions: the arrows walk the group in screen order, Space presses.
    const PowerAction onScreen[] = {PowerAction::Shutdown, PowerAction::Restart,
                                    PowerAction::Suspend,  PowerAction::Hibernate,
                                    PowerAction::Signout,  PowerAction::Lock};
    // tabTo needs a focus widget to send Tab to, so the round starts from btnUpdate.
    child<QWidget>("btnUpdate")->setFocus(Qt::ActiveWindowFocusReason);
    tabTo("btnshutdown");
    // Space selects the focused action, then Right moves to the next one in screen order. After
    // the sixth, Right goes on from Lock to the first again.
    for (PowerAction action : onScreen) {
        key(Qt::Key_Space);
        EXPECT_EQ(window->selectedAction(), action);
        key(Qt::Key_Right);
    }
    EXPECT_EQ(focusedName(), "btnshutdown"); // wrapped round
    // Left from the first action wraps back to Lock, and Return presses it just as Space does.
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    EXPECT_EQ(window->selectedAction(), PowerAction::Lock);

    // Triggers: Down walks the radio buttons, Space checks, each enabling its fields.
    tabTo("radioSuandanitibaren");
    const TriggerMode modes[] = {TriggerMode::SpecifiedTime, TriggerMode::IdleTime,
                                 TriggerMode::Everyday, TriggerMode::FromNow};
    for (TriggerMode mode : modes) {
        // Down from the from-now radio walks the others in order and wraps back to it. The mode
        // chosen last is therefore FromNow, whose time field must now be enabled.
        key(Qt::Key_Down);
        key(Qt::Key_Space);
        EXPECT_EQ(window->selectedMode(), mode);
    }
    EXPECT_TRUE(child<TqzTimeEdit>("TimeeditSuandanitibaren")->isEnabled());

    // A time: Tab into the field and type over it.
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "TimeeditSuandanitibaren");
    // Home puts the caret on the first hour digit, and four digits overwrite HH and MM. The result
    // is 00:10 whatever the field held before.
    key(Qt::Key_Home);
    QTest::keyClicks(focused(), "0010");
    EXPECT_EQ(child<TqzTimeEdit>("TimeeditSuandanitibaren")->time(), "00:10");

    // Start and stop.
    tabTo("btnStartStop");
    key(Qt::Key_Return);
    EXPECT_TRUE(window->controller().task().isArmed());
    // 00:10 is ten minutes, so the countdown must end 600 seconds after the fixture clock's now.
    EXPECT_EQ(window->controller().task().countdown().endTime(), clock->now().addSecs(600));
    // The focus is still on btnStartStop, so Space presses it again and disarms the task.
    key(Qt::Key_Space);
    EXPECT_FALSE(window->controller().task().isArmed());

    // The settings panel: open, toggle each switch, Escape closes it again.
    auto* panel = child<TqzSplitView>("qzSplitView1");
    tabTo("btnUpdate");
    key(Qt::Key_Space);
    // The panel opens with its animation here, so the test polls for up to 3000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->opened(); }, 3000));
    for (const char* name : {"swUstte", "swBildirim", "swBaslangic", "swUyanik"}) {
        tabTo(name);
        auto* sw = child<TqzSwitch>(name);
        const bool before = sw->isOn();
        key(Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sw->isOn() != before; }, 3000)) << name;
        // The stored value is "1" after a switch turns on and "0" after it turns off.
        EXPECT_EQ(stored(name), before ? "0" : "1") << name;
        // Stay on top re-shows the window; a window manager activates it again, and the
        // focus is back on the switch.
        QApplication::setActiveWindow(window);
        EXPECT_EQ(focusedName(), QLatin1String(name));
    }
    // Escape must close the panel and return the focus to btnUpdate.
    key(Qt::Key_Escape);
    EXPECT_FALSE(panel->opened());
    EXPECT_EQ(focusedName(), "btnUpdate");
}

TEST_F(AnaformKeyboardTest, DescriptionFollowsTheDateAfterEachKeystroke) {
    child<TqzRadioButton>("radioBelirtilenSaat")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    auto* field = child<TqzDateEdit>("dateEditBelirtilenSure");
    auto* timePiece = child<TqzLabel>("lbltarihEn");
    const QDate target = field->date().addDays(5);
    // Only the digits of the target date are typed; the field's template supplies the separators.
    const QString digits =
        datefield::formatDate(target, field->dateTemplate()).remove(QRegularExpression("\\D"));

    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "dateEditBelirtilenSure");
    key(Qt::Key_Home);
    QTest::keyClicks(field, digits);
    ASSERT_EQ(field->date(), target);
    const QString typed = timePiece->caption();
    // The sentence the window composes for that date, whichever way the date arrives.
    field->setDate(target.addDays(1));
    field->setDate(target);
    EXPECT_EQ(typed, timePiece->caption());

    // A choice in the calendar shows at once as well.
    field->dropDown();
    // Right moves the calendar's choice one day later, and Return takes it: target + 1.
    QTest::keyClick(field->popup(), Qt::Key_Right);
    QTest::keyClick(field->popup(), Qt::Key_Return);
    EXPECT_EQ(field->date(), target.addDays(1));
    EXPECT_NE(timePiece->caption(), typed);
    const QString chosen = timePiece->caption();
    // The same round trip for the calendar's date: the caption shown at once must equal the one
    // setDate composes.
    field->setDate(target);
    field->setDate(target.addDays(1));
    EXPECT_EQ(timePiece->caption(), chosen);
}

TEST_F(AnaformKeyboardTest, RingsSwitchesAndFocusMarkAsDesigned) {
    auto* ring = child<TqzCircledProgressBar>("progress");
    EXPECT_EQ(ring->frameSize(), 8);
    EXPECT_TRUE(ring->font().bold());
    EXPECT_EQ(ring->fontColor(), kBrandBlue);
    EXPECT_TRUE(ring->progressFont().bold());
    EXPECT_EQ(ring->progressFont().pixelSize(), 16);
    EXPECT_EQ(ring->progressFontColor(), kAccentOrange);
    auto* update = child<TqzCircledProgressBar>("qzProgressbar1");
    EXPECT_EQ(update->frameSize(), 8);
    EXPECT_TRUE(update->font().bold());
    EXPECT_EQ(update->font().pixelSize(), 8);
    EXPECT_TRUE(update->progressFont().bold());
    EXPECT_EQ(update->progressFontColor(), kAccentOrange);

    // Armed, the empty ring shows its track: orange, opaque, 8 px from the edge inwards.
    window->btnStartStopClick();
    ASSERT_TRUE(window->controller().task().isArmed());
    // The pixel positions below are in device-independent pixels; at any other ratio the grab
    // would be larger than the widget.
    ASSERT_EQ(ring->devicePixelRatio(), 1.0);
    QImage shot = ring->grab().toImage();
    const int middle = ring->width() / 2;
    // Rows 1, 4 and 6 at the top centre lie within the 8 px frame and must be the orange track.
    // Row 10 lies inside it and must not pass even a loose tolerance of 60.
    for (int y : {1, 4, 6})
        EXPECT_TRUE(near(shot.pixelColor(middle, y), kAccentOrange, 8)) << y;
    EXPECT_FALSE(near(shot.pixelColor(middle, 10), kAccentOrange, 60));
    // The percentage figure is drawn in orange.
    int orange = 0;
    // Scans from mid-height to 20 px above the bottom, skipping 30 px on each side, and counts
    // near-orange pixels. More than 20 means the percentage figure is drawn in orange.
    for (int y = ring->height() / 2; y < ring->height() - 20; ++y)
        for (int x = 30; x < ring->width() - 30; ++x)
            orange += near(shot.pixelColor(x, y), kAccentOrange, 40) ? 1 : 0;
    EXPECT_GT(orange, 20);

    for (const char* name : {"swUstte", "swBildirim", "swBaslangic", "swUyanik"})
        EXPECT_EQ(child<TqzSwitch>(name)->size(), QSize(44, 20)) << name;
    window->btnStartStopClick(); // idle again: the inputs take the focus

    // The focus mark: an orange outline inside the focused control, none without focus.
    auto* button = child<TqzButton>("btnrestart");
    // 4 px below the top edge at the centre is where the focus outline is drawn inside the button.
    // Unfocused, that point must be far from the focus colour.
    const QPoint top(button->width() / 2, 4);
    EXPECT_FALSE(near(button->grab().toImage().pixelColor(top), kFocusColour, 60));
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_TRUE(near(button->grab().toImage().pixelColor(top), kFocusColour, 30));
    child<TqzSplitView>("qzSplitView1")->setAnimation(false);
    window->btnUpdateClick();
    auto* sw = child<TqzSwitch>("swUstte");
    sw->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(sw->hasFocus());
    // (22, 0) is the top centre of a 44×20 switch, where its focus mark must show.
    EXPECT_TRUE(near(sw->grab().toImage().pixelColor(22, 0), kFocusColour, 30));
}

} // namespace
} // namespace qz::test
