// The window on a real X server (a private Xvfb with a tray host, no window manager): what
// the server is asked to map and unmap, watched by a second client of the display.
#include "anaform_fixture.h"

#include "tray/qz_tray_icon.h"
#include "widgets/qz_switch.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>

#include <vector>

namespace qz::test {
namespace {

// A second client of the display: sees the top-level windows mapped and unmapped, and the
// requests a program sends to the window manager (client messages to the root window).
class DisplayWatch {
public:
    DisplayWatch() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display)
            return;
        // Requests to the window manager are sent to the root for StructureNotify.
        XSelectInput(m_display, DefaultRootWindow(m_display),
                     SubstructureNotifyMask | StructureNotifyMask);
        XSync(m_display, False); // watching from here on
    }
    ~DisplayWatch() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }

    // The events since the last call, once the program's own requests have reached the server.
    std::vector<XEvent> events() {
        QTest::qWait(100);
        XSync(m_display, False);
        std::vector<XEvent> seen;
        while (XPending(m_display) > 0) {
            XEvent e;
            XNextEvent(m_display, &e);
            seen.push_back(e);
        }
        return seen;
    }
    Atom atom(const char* name) { return XInternAtom(m_display, name, False); }
    bool viewable(WId window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

private:
    Display* m_display;
};

int count(const std::vector<XEvent>& events, int type, WId window) {
    int n = 0;
    for (const XEvent& e : events)
        n += e.type == type && (type == MapNotify ? e.xmap.window : e.xany.window) == window;
    return n;
}

class AnaformX11Test : public ::testing::Test, protected WindowTestDeps {
protected:
    void SetUp() override {
        ASSERT_TRUE(watch.ok()) << "run through tests/support/with_mocks.py --trayer";
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
    TAnaform& create(std::unique_ptr<UserPrompts> realPrompts = nullptr) {
        auto recordingPower = std::make_unique<RecordingPowerBackend>();
        power = recordingPower.get();
        AnaformDeps deps = make(std::make_unique<ManualClock>(now), std::move(recordingPower));
        if (realPrompts)
            deps.prompts = std::move(realPrompts);
        program = std::make_unique<Composition>(std::move(deps));
        return program->window();
    }

    const QDateTime now{QDate(2026, 3, 10), QTime(6, 0)};
    DisplayWatch watch;
    RecordingPowerBackend* power = nullptr;
    std::unique_ptr<Composition> program;
};

// Stay on top is told to the window that is on the screen: the server never sees it
// unmapped or made anew (a flash), and the window manager is asked for the state.
TEST_F(AnaformX11Test, StayOnTopChangesTheShownWindowInPlace) {
    TAnaform& w = create();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const WId id = w.winId();
    watch.events();
    const Atom state = watch.atom("_NET_WM_STATE");
    const Atom above = watch.atom("_NET_WM_STATE_ABOVE");
    for (bool on : {true, false}) {
        w.findChild<TqzSwitch*>(QStringLiteral("swUstte"))->setOn(on);
        const std::vector<XEvent> seen = watch.events();
        EXPECT_EQ(count(seen, UnmapNotify, id), 0) << on;
        EXPECT_EQ(count(seen, DestroyNotify, id), 0) << on;
        EXPECT_EQ(w.winId(), id);
        EXPECT_TRUE(watch.viewable(id));
        int asked = 0;
        for (const XEvent& e : seen) {
            if (e.type == ClientMessage && e.xclient.window == id &&
                e.xclient.message_type == state &&
                static_cast<Atom>(e.xclient.data.l[1]) == above) {
                EXPECT_EQ(e.xclient.data.l[0], on ? 1 : 0); // _NET_WM_STATE_ADD / _REMOVE
                ++asked;
            }
        }
        EXPECT_GE(asked, 1) << "the window manager was not asked, on: " << on;
    }
}

// A start in the tray never puts the window on the screen; brought back, it comes centred.
TEST_F(AnaformX11Test, StartInTheTrayNeverMapsTheWindow) {
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    TAnaform& w = create();
    w.startInTray();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.trayIcon()->isEnabled(); }, 5000));
    const std::vector<XEvent> seen = watch.events();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count(seen, MapNotify, w.winId()), 0);

    w.bringToFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(count(watch.events(), MapNotify, w.winId()), 1);
    EXPECT_EQ(w.frameGeometry().center(), w.screen()->availableGeometry().center());
}

// A refusal at the start comes in a box over the window, which is on the screen and in its
// place already, not in a box alone with the window held back until it is answered.
TEST_F(AnaformX11Test, ABoxOfTheStartComesOverTheShownWindow) {
    for (const auto& [name, text] :
         {std::pair{"hergun", "1"}, {"saat", "07:15"}, {"gorev", "sleep"}})
        registry->values[name] = {true, text};
    TAnaform& w = create(std::make_unique<MessageBoxPrompts>());
    power->impossible.emplace_back("canHibernate", "CanHibernate: na");
    bool windowViewable = false;
    QRect box;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        look.stop();
        windowViewable = w.testAttribute(Qt::WA_WState_Created) && watch.viewable(w.winId());
        box = modal->frameGeometry();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    look.start(50);
    w.show(); // returns once the box is answered
    EXPECT_FALSE(look.isActive()) << "no box was shown";
    EXPECT_TRUE(windowViewable);
    EXPECT_TRUE(w.frameGeometry().contains(box.center()));
    EXPECT_EQ(w.frameGeometry().center(), w.screen()->availableGeometry().center());
}

} // namespace
} // namespace qz::test
