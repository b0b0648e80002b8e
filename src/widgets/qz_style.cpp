/*
 * Implements the widget set's shared drawing helpers: the dpi scale taken from the widget's
 * logical dpi, colour arithmetic (alpha, lightening, blending), and the painters for the focus
 * ring, the field box, button glyph colours, the drop triangle and centred text lines. The pen
 * widths and radii that follow the screen come from scaled(), which sits on dpiScale().
 * paintFocusMark and paintDropTriangle save and restore the painter around their drawing, while
 * paintFieldBox leaves its pen and brush set on the caller's painter.
 */
#include "widgets/qz_style.h"

#include "widgets/keyboard_cues.h"
#include "widgets/text_fit.h"

#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qz {

// A null widget or a non-positive dpi falls back to 1.0; for example 144 dpi gives 1.5.
double dpiScale(const QWidget* widget) {
    if (!widget)
        return 1.0;
    const int dpi = widget->logicalDpiY();
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

// lround rounds halves away from zero, so 2 px at scale 1.25 gives 3. A positive length that
// rounds to 0 (1 px at scale 0.4) is raised to 1. Zero and negative lengths are returned as
// rounded, without that floor.
int scaled(int designPixels, const QWidget* widget) {
    const int value = static_cast<int>(std::lround(designPixels * dpiScale(widget)));
    return designPixels > 0 ? std::max(1, value) : value;
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

// Each channel moves percent of its distance to 255, and alpha is kept; for example 100 at 50 %
// becomes 100 + 155 × 0.5 = 177.5, rounded to 178.
QColor lightened(QColor colour, int percent) {
    auto towardsWhite = [percent](int c) {
        return static_cast<int>(std::lround(c + (255 - c) * percent / 100.0));
    };
    return QColor(towardsWhite(colour.red()), towardsWhite(colour.green()),
                  towardsWhite(colour.blue()), colour.alpha());
}

// t = 0 gives a and t = 1 gives b; a channel going from 0 to 255 at t = 0.5 gives lround(127.5) =
// 128.
QColor blend(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

// The stroke is inset by half its width, so all of it lies inside area. Opacity and clipping are
// reset so the ring is drawn whole whatever the caller set, and save/restore hands the caller's
// state back.
void paintFocusMark(QPainter& painter, const QWidget* widget, const QRectF& area, double radius) {
    if (!focusMarksShown(widget))
        return;
    const double pen = scaled(2, widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setClipping(false);
    painter.setPen(QPen(kFocusColour, pen));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = area.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.drawRoundedRect(ring, radius, radius);
    painter.restore();
}

// Enabled: the frame alpha is 255 when hot and 100 otherwise, the fill 255 or 200. Disabled: the
// frame takes the button text colour at alpha 50 and the fill alpha 150.
void paintFieldBox(QPainter& painter, const QWidget* field, bool hot, bool accepted) {
    const QPalette& palette = field->palette();
    QColor frame = kBrandBlue;
    QColor fill = palette.color(QPalette::Active, QPalette::Base);
    if (!field->isEnabled()) {
        frame = withAlpha(palette.color(QPalette::Active, QPalette::ButtonText), 50);
        fill = withAlpha(fill, 150);
    } else {
        frame = withAlpha(frame, hot ? 255 : 100);
        fill = withAlpha(fill, hot ? 255 : 200);
    }
    qreal pen = 1;
    // The error frame replaces the blue at full alpha whether hot or not, and only for an enabled
    // field.
    if (field->isEnabled() && !accepted) {
        frame = kErrorRed;
        pen = scaled(2, field);
    }
    const qreal radius = scaled(10, field);
    // Inset by half the pen so the whole stroke stays inside the widget's rectangle.
    const QRectF box = QRectF(field->rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(frame, pen));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
}

QColor fieldGlyphColour(const QWidget* field, bool hot, bool pressed) {
    if (!field->isEnabled())
        return field->palette().color(QPalette::Disabled, QPalette::Text);
    // Pressed takes precedence over hot: 150 pressed, 240 hot, 180 at rest.
    const int alpha = pressed ? 150 : (hot ? 240 : 180);
    return withAlpha(field->palette().color(QPalette::Active, QPalette::Text), alpha);
}

void paintDropTriangle(QPainter& painter, const QRectF& box, const QColor& colour) {
    // The base spans 0.56 of the box width; with a width of 20, half is 5.6, the top edge sits at
    // cy − 2.52 and the apex at cy + 3.36.
    const qreal half = box.width() * 0.28;
    const qreal cx = box.center().x();
    const qreal cy = box.center().y();
    QPainterPath glyph;
    glyph.moveTo(cx - half, cy - half * 0.45);
    glyph.lineTo(cx + half, cy - half * 0.45);
    glyph.lineTo(cx, cy + half * 0.6);
    glyph.closeSubpath();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(glyph);
    painter.restore();
}

// centredBlockTop gives the first line's top; each line then gets its own row of lineHeight,
// aligned to the top of that row.
void drawCentredLines(QPainter& painter, const QRect& area, const QStringList& lines,
                      int lineHeight, Qt::Alignment horizontal) {
    int top = centredBlockTop(area, static_cast<int>(lines.size()), lineHeight);
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight),
                         horizontal | Qt::AlignTop | Qt::TextSingleLine, line);
        top += lineHeight;
    }
}

} // namespace qz
