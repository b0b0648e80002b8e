/*
 * Tests a bounded whole-number field in two layers. First, the pure rules in numberfield are
 * checked directly on MaskedText values: typing a digit at a caret, erasing, and reading and
 * stepping text within a minimum and maximum. Then the TqzNumberEdit widget is driven with
 * synthetic key, wheel and focus events in a shown window. The fixture gives each widget test a
 * field limited to 1..99, holding 10, with a " %" unit, and first puts focus on a neighbouring
 * field. Painting is judged by counting columns of dark pixels in a rendered image.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "widget_test_support.h"
#include "widgets/number_field_rules.h"
#include "widgets/qz_number_edit.h"
#include "widgets/qz_style.h"

// Readable failure messages for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using qz::MaskedText;
namespace numberfield = qz::numberfield;

// One typing step: the text and caret before, the key, whether the whole text is selected, and the
// expected text and caret after.
struct TypeCase {
    const char* text;
    int caret;
    char key;
    bool replacing;
    const char* after; // nullptr: the key is dropped
    int caretAfter;
};

TEST(NumberFieldRules, TypingPutsDigitsInAndNeverPassesTheMaximum) {
    // Every row uses the range 1..500. For example, a 1 after "99" would read 991, so that key is
    // dropped.
    const TypeCase cases[] = {
        {"", 0, '5', false, "5", 1},
        {"15", 1, '0', false, "105", 2},   // in at the caret, not over
        {"99", 2, '1', false, nullptr, 0}, // 991 > 500
        {"50", 2, '0', false, "500", 3},   // the maximum itself
        {"5", 0, '0', false, "5", 0},      // a zero in front is no digit of the number
        {"", 0, '0', false, nullptr, 0},   // a lone 0: nothing after it reaches 1..500
        {"", 0, 'x', false, nullptr, 0},
        {"123", 1, '7', true, "7", 1}, // the selected number is replaced
        {"123", 1, '9', true, "9", 1},
    };
    for (const TypeCase& c : cases) {
        const auto next = numberfield::typeDigit({QString::fromLatin1(c.text), c.caret},
                                                 QLatin1Char(c.key), 1, 500, c.replacing);
        // Labels any failure with the starting text and key, so a failing row in the table can be
        // found.
        SCOPED_TRACE(std::string(c.text) + " + " + c.key);
        if (!c.after) {
            EXPECT_FALSE(next.has_value());
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines dereference the optional.
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->text, QLatin1String(c.after));
        EXPECT_EQ(next->caret, c.caretAfter);
    }
    // A lone 0 is a number where the range starts at 0.
    EXPECT_TRUE(numberfield::typeDigit({}, u'0', 0, 9, false).has_value());
}

TEST(NumberFieldRules, ErasingTakesZerosLeftInFrontAlong) {
    // Erasing the 1 in "105" would leave "05", so the zero in front goes too and the caret lands
    // at 0.
    EXPECT_EQ(numberfield::eraseBackward({"105", 1}), (MaskedText{"5", 0}));
    EXPECT_EQ(numberfield::eraseBackward({"105", 3}), (MaskedText{"10", 2}));
    EXPECT_EQ(numberfield::eraseBackward({"105", 0}), (MaskedText{"105", 0}));
    EXPECT_EQ(numberfield::eraseForward({"1005", 0}), (MaskedText{"5", 0}));
    EXPECT_EQ(numberfield::eraseForward({"10", 1}), (MaskedText{"1", 1}));
    EXPECT_EQ(numberfield::eraseForward({"10", 2}), (MaskedText{"10", 2}));
    // Here the zero is the whole remaining text, so it stays.
    EXPECT_EQ(numberfield::eraseBackward({"10", 1}), (MaskedText{"0", 0}));
}

TEST(NumberFieldRules, ReadingAndSteppingStayWithinTheRange) {
    EXPECT_EQ(numberfield::readNumber("1000000"), 1000000);
    EXPECT_FALSE(numberfield::readNumber("").has_value());
    EXPECT_FALSE(numberfield::readNumber("1 0").has_value());
    // Twenty nines lie beyond even a 64-bit integer, so reading gives no value rather than a
    // wrapped one.
    EXPECT_FALSE(numberfield::readNumber("99999999999999999999").has_value()); // no overflow
    EXPECT_EQ(numberfield::stepped("98", 1, 1, 99), 99);
    EXPECT_EQ(numberfield::stepped("99", 1, 1, 99), 99);
    EXPECT_EQ(numberfield::stepped("5", -10, 1, 99), 1);
    // An empty field steps to the minimum going up and to the maximum going down.
    EXPECT_EQ(numberfield::stepped("", 1, 1, 99), 1);
    EXPECT_EQ(numberfield::stepped("", -1, 1, 99), 99);
}

class NumberEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit.setMinimum(1);
        edit.setMaximum(99);
        edit.setValue(10);
        edit.setSuffix(" %");
        edit.setGeometry(0, 30, 56, 26);
        window.resize(100, 60);
        window.show();
        QApplication::setActiveWindow(&window);
        // setActiveWindow only asks for activation. Waiting makes the focus changes below take
        // effect before each test runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus starts on the other field, so a later setFocus on the edit is a real focus change
        // with the reason given.
        before.setFocus(Qt::OtherFocusReason);
    }

    QWidget window;
    TqzNumberEdit before{&window}; // the field Tab comes from
    TqzNumberEdit edit{&window};
};

TEST_F(NumberEditTest, TabSelectsTheNumberSoTypingReplacesIt) {
    QSignalSpy changes(&edit, &TqzNumberEdit::OnChange);
    edit.setFocus(Qt::TabFocusReason);
    // Tab focus selects the whole number, so the first typed digit replaces "10" instead of being
    // inserted.
    EXPECT_TRUE(edit.isAllSelected());
    QTest::keyClicks(&edit, "35");
    EXPECT_EQ(edit.value(), 35);
    EXPECT_FALSE(edit.isAllSelected());
    QTest::keyClick(&edit, Qt::Key_7); // 357 is past 99
    EXPECT_EQ(edit.text(), "35");
    // Two changes, one each for 3 and 5; the dropped 7 emits nothing.
    EXPECT_EQ(changes.count(), 2);

    // Emptied, it holds no value: 0, and the last number is kept for whoever shows it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(edit.hasValue());
    EXPECT_EQ(edit.value(), 0);
    EXPECT_EQ(edit.lastValue(), 35);
}

TEST_F(NumberEditTest, ArrowsPagesAndTheWheelStepWithinTheRange) {
    // Unlike Tab, mouse focus leaves the number unselected.
    edit.setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(edit.isAllSelected());
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.value(), 11);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    EXPECT_EQ(edit.value(), 1);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.value(), 1);
    edit.setValue(95);
    // From 95, a page up stops at the maximum, 99.
    QTest::keyClick(&edit, Qt::Key_PageUp);
    EXPECT_EQ(edit.value(), 99);
    // An angle delta of -120 is one notch toward the user and steps down once, so 99 becomes 98.
    QWheelEvent wheel(QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&edit, &wheel);
    EXPECT_EQ(edit.value(), 98);
}

TEST_F(NumberEditTest, DrawsItsUnitBesideTheNumberAndShrinksBeforeDroppingIt) {
    const auto inkColumns = [this] {
        // Columns of the field's inside holding dark ink (the text, not the frame).
        const QImage image = qz::test::render(&edit);
        int columns = 0;
        // Skips 6 pixels at each edge so the frame is not counted. A column counts once, however
        // many dark pixels it holds.
        for (int x = 6; x < edit.width() - 6; ++x) {
            for (int y = 6; y < edit.height() - 6; ++y) {
                if (image.pixelColor(x, y).lightness() < 160) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    };
    const int withUnit = inkColumns();
    edit.setSuffix(QString());
    const int bare = inkColumns();
    // The unit must add more than four columns of ink.
    EXPECT_GT(withUnit, bare + 4);

    // Too long for the field: smaller, and at the smallest without the unit, but never cut.
    edit.setMaximum(1'000'000);
    edit.setSuffix(" KB/s");
    // Seven digits plus " KB/s" do not fit the 56 px field at full size.
    edit.setValue(1'000'000);
    EXPECT_LE(inkColumns(), edit.width() - 12);
    // More than 20 dark columns shows that the number is still drawn.
    EXPECT_GT(inkColumns(), 20);
}

} // namespace
