/*
 * Tests the circular progress ring in two layers. The pure helpers come first: the sweep angle and
 * rounded percent, the layout rectangles, and text wrapping and eliding measured by a supplied
 * width function. The TqzCircledProgressBar widget follows, covering value clamping, repaint
 * counting, square sizing, the drawn arc and track, the sub-caption, the accessible name and its
 * property names. Widget tests draw into an image through the shared render helper and compare
 * pixels with near, which allows a small colour tolerance.
 */
#include "widget_test_support.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_style.h"
#include "widgets/ring_geometry.h"
#include "widgets/text_fit.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using qz::test::near;
using qz::test::render;

// The percent is the sweep as a share of 360, rounded half to even: 45 degrees is 12.5, giving 12;
// 135 is 37.5, giving 38; 225 is 62.5, giving 62. A third of the ring is 33.33, giving 33.
TEST(RingPercent, RoundsHalvesToEven) {
    struct Case {
        int value, max;
        float sweep;
        int percent;
    } cases[] = {
        {1, 8, 45.0f, 12},  // 12.5 -> 12
        {3, 8, 135.0f, 38}, // 37.5 -> 38
        {1, 3, 120.0f, 33}, // 33.3
        {5, 8, 225.0f, 62}, // 62.5 -> 62
        {0, 100, 0.0f, 0},  // empty ring
        {100, 100, 360.0f, 100},
    };
    for (const Case& c : cases) {
        // The sweep is 360 times (value - min) / (max - min), so 3 of 8 gives 135 degrees.
        const float sweep = qz::ringSweep(c.value, 0, c.max);
        EXPECT_FLOAT_EQ(sweep, c.sweep) << c.value << "/" << c.max;
        EXPECT_EQ(qz::ringPercent(sweep), c.percent) << c.value << "/" << c.max;
    }
}

TEST(RingPercent, EmptyAndReversedRangesStayWithinAFullRing) {
    // A range with min equal to max counts as a full ring, which is why the widget later shows
    // 100% for min = max = 5.
    EXPECT_FLOAT_EQ(qz::ringSweep(7, 7, 7), 360.0f);
    EXPECT_EQ(qz::ringPercent(qz::ringSweep(0, 0, 0)), 100);
    // With min above max a stray value must not sweep backwards or past a full turn.
    EXPECT_FLOAT_EQ(qz::ringSweep(-20, 20, 0), 360.0f);
    EXPECT_FLOAT_EQ(qz::ringSweep(25, 20, 0), 0.0f);
}

TEST(RingLayout, TextAreaAndPercentStripOfTheRemainingTimeRing) {
    // For a 133 side with an 8-pixel frame, the circle runs along the frame's middle line: inset 4
    // and 125 across. The text area is inset 20 and 93 square. The 19-pixel percent strip takes
    // the bottom rows 94 to 112, and the caption gets the 74 rows above it.
    const qz::RingLayout layout = qz::ringLayout(133, 8, 19, true, true);
    EXPECT_EQ(layout.circle, QRectF(4, 4, 125, 125));
    EXPECT_EQ(layout.textArea, QRect(20, 20, 93, 93));
    EXPECT_EQ(layout.percentArea, QRect(20, 94, 93, 19));
    EXPECT_EQ(layout.captionArea, QRect(20, 20, 93, 74));
    // With the fourth argument false the percent takes the whole text area and there is no caption
    // area.
    const qz::RingLayout figureOnly = qz::ringLayout(133, 8, 19, false, true);
    EXPECT_EQ(figureOnly.percentArea, figureOnly.textArea);
    EXPECT_TRUE(figureOnly.captionArea.isEmpty());
}

// Ten pixels per character, so the expectations are easy to read.
int tenPerChar(const QString& s) {
    return static_cast<int>(s.size()) * 10;
}

TEST(TextFit, BreaksAtEveryLineBreakKindAndWrapsAtBlanks) {
    // "\r", "\n" and "\r\n" each make exactly one break, so "\r\n" yields no empty line between C
    // and D.
    EXPECT_EQ(qz::wrapText("A\rB\nC\r\nD", 100, tenPerChar), QStringList({"A", "B", "C", "D"}));
    // At 10 pixels per character, 150 fits 15 characters: "29 Minutes 59" is 13, and adding "
    // Seconds" would make 21, so the wrap falls at that blank.
    EXPECT_EQ(qz::wrapText("Remaining Time\r29 Minutes 59 Seconds", 150, tenPerChar),
              QStringList({"Remaining Time", "29 Minutes 59", "Seconds"}));
    // A word with no blank stays whole even when it is wider than the limit, because wrapText
    // breaks only at blanks.
    EXPECT_EQ(qz::wrapText("abcdefghij", 50, tenPerChar), QStringList({"abcdefghij"}));
}

// Height 20 with 10-pixel lines allows two lines. Width 60 fits "abc" plus three dots, and width
// 30 fits the dots alone. "aaaa bbbb cccc" wraps to three lines in 50 pixels, so the second of the
// two that fit is cut to "bb...".
TEST(TextFit, ShortensWithDotsWhenTooWideOrTooHigh) {
    struct Case {
        QString text;
        int width, height;
        QStringList lines;
    } cases[] = {
        {"Remaining Time\r29 Minutes", 150, 20, {"Remaining Time", "29 Minutes"}},
        {"abcdefghij", 60, 10, {"abc..."}},
        {"abcdefghij", 30, 10, {"..."}},
        {"aaaa bbbb cccc", 50, 20, {"aaaa", "bb..."}},
        {"ab", 50, 3, {"ab"}}, // a box lower than a line still takes one line
    };
    for (const Case& c : cases)
        EXPECT_EQ(qz::fitText(c.text, c.width, c.height, 10, tenPerChar), c.lines)
            << c.text.toStdString();
    // Three 13-pixel lines are 39 high. Centred in the caption area they start at the middle (20 +
    // 37) less half of 39 rounded down (19), which is 38.
    EXPECT_EQ(qz::centredBlockTop(QRect(20, 20, 93, 74), 3, 13), 20 + 37 - 19);
}

class RingWidget : public ::testing::Test {
protected:
    // Same 133 side and 8-pixel frame as the layout test, so the pixel positions below follow from
    // those numbers. The track is opaque orange and the arc blue.
    void SetUp() override {
        ring.resize(133, 133);
        ring.setFrameSize(8);
        ring.setFrameColor(qz::kAccentOrange);
        ring.setFrameAlpha(255);
        ring.setProgressColor(qz::kBrandBlue);
        ring.setShowCaption(true);
        ring.setCaption("Remaining Time");
    }
    TqzCircledProgressBar ring;
};

// The value is clamped into [min, max]: 150 becomes 100 at the default maximum, and -5 becomes 0.
// Moving a bound past the value drags the value along with it. The final 3 of 8 shows the
// half-to-even rule in the text: 37.5 becomes 38%.
TEST_F(RingWidget, ValueClampsAndFollowsTheRange) {
    ring.setValue(150);
    EXPECT_EQ(ring.value(), 100);
    EXPECT_EQ(ring.progressText(), "100%");
    ring.setValue(-5);
    EXPECT_EQ(ring.value(), 0);
    EXPECT_EQ(ring.progressText(), "0%");
    ring.setValue(80);
    ring.setMaxValue(50); // lowering the maximum pulls the value down: a full ring
    EXPECT_EQ(ring.value(), 50);
    EXPECT_EQ(ring.progressText(), "100%");
    ring.setMinValue(60); // raising the minimum above the value pushes it up
    EXPECT_EQ(ring.value(), 60);
    ring.setMinValue(0);
    ring.setMaxValue(8);
    ring.setValue(3);
    EXPECT_EQ(ring.progressText(), "38%");
}

// Only the change from 40 to 400, stored as 100, counts. The repeat of 40 and the later 100 match
// the stored value and request nothing.
TEST_F(RingWidget, RepaintsOnlyOnAnEffectiveChange) {
    ring.setValue(40);
    const int before = ring.repaintRequests();
    ring.setValue(40);
    ring.setValue(400); // clamps to 100: a change
    ring.setValue(100); // same stored value again
    EXPECT_EQ(ring.repaintRequests(), before + 1);
    ring.setShowCaption(false);
    const int hidden = ring.repaintRequests();
    // With the caption hidden, changing its text must not request a repaint.
    ring.setCaption("Application updating"); // not drawn, so no repaint
    EXPECT_EQ(ring.repaintRequests(), hidden);
}

// The widget keeps itself square, and the height sets the side, so 200 x 108 becomes 108 x 108.
TEST_F(RingWidget, StaysSquareWithTheHeightAsSide) {
    ring.show();
    ring.resize(200, 108);
    QApplication::processEvents();
    EXPECT_EQ(ring.size(), QSize(108, 108));
}

// A quarter sweeps 90 degrees clockwise from twelve o'clock. The centre is near 66 and the frame's
// middle radius is 62.5, so the second sample lies at 45 degrees, inside the arc. The bottom (66,
// 128) and the left (4, 66) lie on the track.
TEST_F(RingWidget, ArcFromTheTopOverTheTrack) {
    ring.setValue(25); // a quarter: top to three o'clock
    const QImage image = render(&ring);
    // Just clockwise of twelve o'clock is arc, just anticlockwise is track.
    const QColor top = image.pixelColor(69, 4);
    EXPECT_TRUE(near(image.pixelColor(63, 4), qz::kAccentOrange));
    const QColor right = image.pixelColor(66 + std::lround(62.5 * std::sin(M_PI / 4)),
                                          66 - std::lround(62.5 * std::cos(M_PI / 4)));
    EXPECT_TRUE(near(top, qz::kBrandBlue)) << top.name().toStdString();
    EXPECT_TRUE(near(right, qz::kBrandBlue)) << right.name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(66, 128), qz::kAccentOrange));
    EXPECT_TRUE(near(image.pixelColor(4, 66), qz::kAccentOrange));
    EXPECT_EQ(image.pixelColor(66, 66).alpha(), 0) << "the centre is left to the parent";
}

// A frame alpha of 125 shows as about 125 in the track pixel, with 6 allowed for antialiasing. The
// empty 5 to 5 range then draws a full arc, so even the bottom point is blue.
TEST_F(RingWidget, TrackAlphaAndEmptyRange) {
    ring.setFrameColor(Qt::black);
    ring.setFrameAlpha(125);
    ring.setValue(0);
    const QImage track = render(&ring);
    EXPECT_NEAR(track.pixelColor(66, 4).alpha(), 125, 6);
    ring.setMinValue(5);
    ring.setMaxValue(5);
    EXPECT_EQ(ring.progressText(), "100%");
    const QImage full = render(&ring);
    EXPECT_TRUE(near(full.pixelColor(66, 128), qz::kBrandBlue));
}

// The "\r" puts the caption on two lines. The lambda scans the text area for black caption ink and
// magenta reading ink with opaque alpha and tolerance 60, returning the caption's lowest row, the
// reading's top row and its pixel count.
TEST_F(RingWidget, SecondLineIsDrawnUnderTheCaptionAndRead) {
    const QColor reading(200, 0, 200);
    ring.setFontColor(Qt::black);
    ring.setProgressFontColor(qz::kAccentOrange);
    ring.setSubCaptionColor(reading);
    ring.setCaption("Remaining Time\r4 Minutes");
    // The lowest row of the caption's ink, and the rows of the reading's.
    const auto rows = [this, &reading] {
        const QImage image = render(&ring);
        int captionBottom = -1;
        int readingTop = image.height();
        int readingPixels = 0;
        for (int y = 20; y < 113; ++y) {
            for (int x = 20; x < 113; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 128)
                    continue;
                if (near(c, Qt::black, 60))
                    captionBottom = std::max(captionBottom, y);
                if (near(c, reading, 60)) {
                    readingTop = std::min(readingTop, y);
                    ++readingPixels;
                }
            }
        }
        return std::tuple{captionBottom, readingTop, readingPixels};
    };
    // Before any sub-caption there is no reading ink, and bareBottom records where the caption
    // ends on its own.
    const auto [bareBottom, bareTop, none] = rows();
    EXPECT_EQ(none, 0);
    const int before = ring.repaintRequests();
    // Setting the sub-caption requests exactly one repaint.
    ring.setSubCaption("4 %");
    EXPECT_EQ(ring.repaintRequests(), before + 1);
    const auto [captionBottom, readingTop, readingPixels] = rows();
    EXPECT_GT(readingPixels, 10);
    EXPECT_GT(readingTop, captionBottom); // under the caption
    EXPECT_LT(captionBottom, bareBottom); // the caption moved up to make room
    // The accessible name joins the caption lines with a blank and adds the sub-caption after a
    // comma.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&ring)->text(QAccessible::Name),
              "Remaining Time 4 Minutes, 4 %");
}

// The capitalised names go through Qt's property system, and setProperty returns true only for
// declared properties. "Hint" lands in the tool tip, and "Font" carries the pixel size.
TEST(RingProperties, TranslationNamesAreProperties) {
    TqzCircledProgressBar ring;
    ASSERT_TRUE(ring.setProperty("Caption", QStringLiteral("Kalan Süre")));
    EXPECT_EQ(ring.caption(), QStringLiteral("Kalan Süre"));
    QFont bold("Tahoma");
    bold.setPixelSize(11);
    ASSERT_TRUE(ring.setProperty("Font", bold));
    EXPECT_EQ(ring.font().pixelSize(), 11);
    ASSERT_TRUE(ring.setProperty("Hint", QStringLiteral("tip")));
    EXPECT_EQ(ring.toolTip(), "tip");
    EXPECT_TRUE(ring.setProperty("Value", 30));
    EXPECT_EQ(ring.value(), 30);
}

} // namespace
