// The settings panel and the chrome around the schedule area.
#include "anaform_fixture.h"

#include "app/app_fonts.h"
#include "build_config.h"
#include "tray/qz_tray_icon.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_image.h"
#include "widgets/qz_label.h"
#include "widgets/qz_split_view.h"
#include "widgets/qz_style.h"
#include "widgets/qz_switch.h"
#include "widgets/widget_test_support.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

namespace qz::test {
namespace {

// openPanel turns the animation off first, so opened() is already true right after the click.
class ChromeTest : public AnaformTest {
protected:
    TqzSplitView* panel() { return child<TqzSplitView>("qzSplitView1"); }
    void openPanel() {
        panel()->setAnimation(false);
        window->btnUpdateClick();
        ASSERT_TRUE(panel()->opened());
    }
};

TEST_F(ChromeTest, WindowHasItsDesignedSizeAndTitle) {
    TAnaform& w = start();
    EXPECT_EQ(w.size(), QSize(547, 338));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w.windowTitle(), "QZ Duvodoro Ruruzovad");
    EXPECT_EQ(child<QWidget>("panelAna")->size(), QSize(543, 264));
    EXPECT_EQ(child<QWidget>("btnLock")->geometry(), QRect(457, 8, 66, 42));
    EXPECT_EQ(child<QWidget>("CloseButton")->geometry(), QRect(493, 0, 50, 33));
    EXPECT_EQ(child<QWidget>("btnUpdate")->geometry(), QRect(343, 0, 50, 33));
}

TEST_F(ChromeTest, IconAndLogoAreDrawn) {
    TAnaform& w = start();
    const QImage icon = w.windowIcon().pixmap(64).toImage();
    ASSERT_EQ(icon.size(), QSize(64, 64));
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0); // outside the rounded tile
    EXPECT_EQ(icon.pixelColor(6, 32), kBrandBlue);
    EXPECT_EQ(icon.pixelColor(32, 32), kAccentOrange); // the hand's hub

    const QImage logo = child<TqzImage>("qzImage1")->picture().toImage();
    EXPECT_EQ(logo.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(logo.pixelColor(logo.width() / 2, logo.height() / 2), kAccentOrange);
}

TEST_F(ChromeTest, SettingsButtonTogglesThePanel) {
    start();
    openPanel();
    window->btnUpdateClick();
    EXPECT_FALSE(panel()->opened());
}

// A value-parameterised fixture: each instantiated name gives one test that opens the panel,
// clicks that control and checks the panel.
class PanelClosingClick : public ChromeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PanelClosingClick, ClosesTheSettingsPanel) {
    start();
    openPanel();
    QTest::mouseClick(child<QWidget>(GetParam()), Qt::LeftButton);
    EXPECT_FALSE(panel()->opened());
}

// A click on any of these controls outside the panel must close it.
INSTANTIATE_TEST_SUITE_P(Controls, PanelClosingClick,
                         ::testing::Values("panelCenter", "qzPanel1", "panelBottom", "progress",
                                           "qzImage1", "lblCaption", "lblBil", "lblislem",
                                           "btnrestart", "radioBostaKalma",
                                           "TimeeditSuandanitibaren", "btnStartStop"));

class PanelKeepingClick : public ChromeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PanelKeepingClick, LeavesTheSettingsPanelOpen) {
    start();
    openPanel();
    QTest::mouseClick(child<QWidget>(GetParam()), Qt::LeftButton);
    EXPECT_TRUE(panel()->opened());
}

// A click on any of these must leave the panel open.
INSTANTIATE_TEST_SUITE_P(Controls, PanelKeepingClick,
                         ::testing::Values("qzSplitView1", "qzListGroupPanel1", "qzLabel5",
                                           "swBildirim"));

TEST_F(ChromeTest, UrlClickOpensTheMakersAddressAndClosesThePanel) {
    start();
    openPanel();
    QTest::mouseClick(child<QWidget>("lblUrl"), Qt::LeftButton);
    ASSERT_EQ(openedUrls.size(), 1u);
    // Exactly one address is recorded in openedUrls, and it must equal build::kMakerUrl read as
    // UTF-8.
    EXPECT_EQ(openedUrls[0], QUrl(QString::fromUtf8(build::kMakerUrl)));
    EXPECT_FALSE(panel()->opened());
}

TEST_F(ChromeTest, TrayAndMinimiseButtonsCloseThePanelAndMinimise) {
    TAnaform& w = start();
    openPanel();
    // Set to false first, so the check below can see that the tray button turns it back on.
    w.trayIcon()->setHideOnMinimize(false);
    QTest::mouseClick(child<QWidget>("qzGlyphButton1"), Qt::LeftButton);
    EXPECT_FALSE(panel()->opened());
    EXPECT_TRUE(w.trayIcon()->hideOnMinimize());
    // Either state passes, since with hideOnMinimize on the window may end up hidden rather than
    // minimised.
    EXPECT_TRUE(w.isMinimized() || w.isHidden());

    w.showNormal();
    openPanel();
    QTest::mouseClick(child<QWidget>("MinButton"), Qt::LeftButton);
    EXPECT_FALSE(panel()->opened());
    EXPECT_TRUE(w.isMinimized());
}

// Counts the times a widget is hidden.
struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The bool adds 0 or 1. Returning false passes every event on to the window unchanged.
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

TEST_F(ChromeTest, StayOnTopSwitchKeepsTheWindowAndSavesEachTime) {
    TAnaform& w = start();
    auto* sw = child<TqzSwitch>("swUstte");
    const QPoint where = w.pos();
    // The same native window all along, never hidden on the way: no flash.
    const QWindow* native = w.windowHandle();
    const WId id = w.winId();
    HideCounter counter;
    w.installEventFilter(&counter);
    // Each of on, off, on must set the native hint, keep the window visible at the same position,
    // and store the new value.
    for (bool on : {true, false, true}) {
        sw->setOn(on);
        EXPECT_EQ(w.stayOnTop(), on);
        EXPECT_EQ(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.pos(), where);
        EXPECT_EQ(stored("swUstte"), on ? "1" : "0");
    }
    EXPECT_EQ(counter.hides, 0);
    EXPECT_EQ(w.windowHandle(), native);
    EXPECT_EQ(w.winId(), id);
}

TEST_F(ChromeTest, NotificationSwitchRunsTheReminderTimer) {
    TAnaform& w = start();
    auto* sw = child<TqzSwitch>("swBildirim");
    sw->setOn(true);
    EXPECT_TRUE(w.controller().task().remindersEnabled());
    sw->setOn(false);
    EXPECT_FALSE(w.controller().task().remindersEnabled());
    EXPECT_EQ(stored("swBildirim"), "0");
}

TEST_F(ChromeTest, OnlyTheTitleLabelDragsTheWindow) {
    start();
    EXPECT_TRUE(child<TqzLabel>("lblCaption")->dragForm());
    for (const char* name : {"lblUrl", "lblBil", "qzLabel1"})
        EXPECT_FALSE(child<TqzLabel>(name)->dragForm()) << name;
}

TEST_F(ChromeTest, UpdateStepsShowTheRingInThePanelAndLeaveTheSwitchAlone) {
    // Stored before start, so the window starts with stay on top on.
    store("swUstte", "1");
    TAnaform& w = start();
    panel()->setAnimation(false);
    auto* ring = child<TqzCircledProgressBar>("qzProgressbar1");
    EXPECT_TRUE(ring->isHidden());

    // Stopping stay on top for the update clears only the window's state; the switch stays on, so
    // the choice itself is kept.
    w.stopStayingOnTop();
    EXPECT_FALSE(w.stayOnTop());
    EXPECT_TRUE(child<TqzSwitch>("swUstte")->isOn());
    w.showUpdateRing();
    EXPECT_TRUE(panel()->opened());
    EXPECT_TRUE(ring->isVisibleTo(&w));
    w.setUpdateRingCaption(w.messageString("4"));
    EXPECT_EQ(ring->caption(), "Updating...");
    // Sizes beyond the ring's int range still show the right share.
    w.setUpdateRingProgress(3'000'000'000LL, 6'000'000'000LL);
    EXPECT_NEAR(double(ring->value()) / ring->maxValue(), 0.5, 1e-6);

    // The fake prompt answers yes, and records each question so its title can be checked.
    prompts->answer = true;
    EXPECT_TRUE(w.askYesNo(w.messageString("6")));
    EXPECT_EQ(prompts->questions.back().title, "ZE Zivuzoziz");
    w.hideUpdateRing();
    EXPECT_FALSE(panel()->opened());
    EXPECT_TRUE(ring->isHidden());
}

// The update ring sits whole in the open panel: its bottom edge is drawn as its top one is.
TEST_F(ChromeTest, UpdateRingIsDrawnWholeInThePanel) {
    TAnaform& w = start();
    openPanel();
    w.showUpdateRing();
    // Progress 0 of 100 leaves the ring without a filled arc, so its top and bottom edges should
    // look alike.
    w.setUpdateRingProgress(0, 100); // an empty ring: one colour all round
    auto* ring = child<TqzCircledProgressBar>("qzProgressbar1");
    QWidget* box = child<QScrollArea>("qzScrollBox1")->viewport();
    const QImage shown = box->grab().toImage();
    ASSERT_EQ(shown.devicePixelRatio(), 1.0);
    // Maps the ring's top-left corner into the viewport's coordinates; x is the ring's centre
    // column.
    const QPoint corner = ring->mapTo(box, QPoint(0, 0));
    const int x = corner.x() + ring->width() / 2;
    const int bottom = corner.y() + ring->height() - 1;
    // A bottom row outside the grab would mean the ring is clipped by the panel.
    ASSERT_LT(bottom, shown.height()) << "the ring reaches past the panel's bottom";
    const QColor stroke = shown.pixelColor(x, corner.y() + 4);
    // A pixel 12 px down, inside the ring, must differ from the one 4 px down. This shows the 4 px
    // sample lies on the stroke.
    EXPECT_FALSE(near(stroke, shown.pixelColor(x, corner.y() + 12))); // inside the ring
    // Each of the top eight rows must match the row at the same distance up from the bottom,
    // within the default tolerance of 16.
    for (int row = 0; row < 8; ++row)
        EXPECT_TRUE(near(shown.pixelColor(x, corner.y() + row), shown.pixelColor(x, bottom - row)))
            << "row " << row << " from the edge";
}

TEST(AppFonts, WinesTahomaKeepsTheCaptionsInTheRoomTheLayoutGivesThem) {
    const QString folder = QString::fromUtf8(kTahomaFolder);
    // Skipped when the system already has a Tahoma, or when the folder lacks tahoma.ttf.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        GTEST_SKIP() << "the system has a Tahoma of its own";
    if (!QFileInfo::exists(folder + QStringLiteral("/tahoma.ttf")))
        GTEST_SKIP() << "no Tahoma in " << kTahomaFolder;
    // The first call registers every face file; the second finds them registered and adds none.
    EXPECT_EQ(registerTahomaFaces(folder), tahomaFaceFiles().size());
    EXPECT_EQ(registerTahomaFaces(folder), 0); // there now: not again
    auto tahoma = [](int pixels, bool bold) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(pixels);
        f.setBold(bold);
        return f;
    };
    EXPECT_EQ(QFontInfo(tahoma(11, true)).family(), "Tahoma");
    // With a single face file, bold is synthesised. The link at 11 px bold may be at most 2 px
    // wider than in regular.
    if (tahomaFaceFiles().size() == 1) {
        // Bold emboldened from the regular outlines, so words keep the regular advances
        // instead of the bold file's wide, uneven ones ("https:/ /www").
        const QString link = QStringLiteral("https://www.qz-software.example");
        EXPECT_LE(QFontMetrics(tahoma(11, true)).horizontalAdvance(link),
                  QFontMetrics(tahoma(11, false)).horizontalAdvance(link) + 2);
    }
    // Each caption within its room: the ring's text area, a radio's text before the field
    // beside it, an action button inside its frame.
    const struct {
        const char* text;
        int pixels;
        int room;
    } captions[] = {
        {"Remaining Time", 11, 93},      {"Kalan Süre", 11, 93},
        {"Şu andan itibaren", 13, 130},  {"Belirtilen Saatte", 13, 130},
        {"Boşta Kalma Süresi", 13, 130}, {"Specified Time", 13, 130},
        {"Yeniden Başlat", 11, 90},      {"Hazırda Beklet", 11, 90},
        {"Oturumu Kapat", 11, 92},       {"Uyku Modu", 11, 71},
        {"Start Progress", 11, 110},
    };
    // Each caption is measured in bold at its pixel size against its room. For example, "Uyku
    // Modu" at 11 px must fit in 71 px.
    for (const auto& c : captions)
        EXPECT_LE(QFontMetrics(tahoma(c.pixels, true)).horizontalAdvance(QString::fromUtf8(c.text)),
                  c.room)
            << c.text;
    // A folder that does not exist registers no faces.
    EXPECT_EQ(registerTahomaFaces(QStringLiteral("/nonexistent")), 0);
}

} // namespace
} // namespace qz::test
