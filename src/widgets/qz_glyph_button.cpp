/*
 * Paints a flat button from one Look record and a hover level between 0 and 1. currentFill() and
 * currentGlyphAlpha() mix the rest and hover values by that level, and a left press overrides
 * both. setHoverTarget() moves the level either at once or through m_fade, whose steps repaint.
 * Every look setter goes through setLookPart(), so only a real change repaints. paintEvent() draws
 * the fill, or the field box with the fill inside it, then the glyph and caption centred as one
 * group, then the focus mark.
 */
#include "widgets/qz_glyph_button.h"

#include "widgets/qz_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {
// Length of a whole 0 to 1 fade; shorter moves get their share of it in setHoverTarget().
constexpr int kFadeMs = 150;
}

TqzGlyphButton::TqzGlyphButton(QWidget* parent) : qz::StyledControl(parent) {
    // Off the tab chain until setTabStop(true) gives it TabFocus.
    setFocusPolicy(Qt::NoFocus);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    // Each animation step stores the level and repaints; the animation is a child of the button
    // and is deleted with it.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverLevel = v.toDouble();
        update();
    });
    // The same 50 by 33 design pixels that sizeHint() gives for a button without a caption.
    resize(qz::scaled(50, this), qz::scaled(33, this));
}

void TqzGlyphButton::setGlyphKind(GlyphKind kind) {
    setLookPart(m_glyph, kind);
}

void TqzGlyphButton::setTitleBarLook() {
    setLook(Look{});
}

void TqzGlyphButton::setCloseLook() {
    // Fields in Look order: rest colour and alpha, hover colour and alpha, pressed colour and
    // alpha, glyph colour, glyph alpha at rest, hover and pressed, fieldBox. An invalid rest
    // colour with alpha 0 means no fill at rest.
    setLook({QColor(), 0, Qt::red, 220, Qt::red, 180, Qt::white, 255, 255, 255});
}

void TqzGlyphButton::setSolidLook(const QColor& colour) {
    setLook({colour, 255, colour, 255, colour, 255, Qt::white, 255, 255, 255});
}

void TqzGlyphButton::setFieldLook() {
    const QColor text = palette().color(QPalette::Active, QPalette::Text);
    // The text colour is read from the palette once, when this is called. A hover alpha of 0
    // leaves the box unfilled under the mouse, so only the frame and the glyph (180 up to 240)
    // react; the blue shows only when pressed.
    setLook({QColor(), 0, qz::kBrandBlue, 0, qz::kBrandBlue, 60, text, 180, 240, 255, true});
}

QColor TqzGlyphButton::currentFill() const {
    const QColor hover = qz::withAlpha(m_look.hoverColor, m_look.hoverAlpha);
    if (m_pressed)
        return qz::withAlpha(m_look.pressedColor, m_look.pressedAlpha);
    // With no fill at rest the hover colour fades in by its alpha alone, not through black.
    const QColor rest = (m_look.color.isValid() && m_look.colorAlpha > 0)
                            ? qz::withAlpha(m_look.color, m_look.colorAlpha)
                            : qz::withAlpha(m_look.hoverColor, 0);
    // m_hoverLevel is the weight toward the hover colour: the rest colour at 0, the hover colour
    // at 1.
    return qz::blend(rest, hover, m_hoverLevel);
}

int TqzGlyphButton::currentGlyphAlpha() const {
    if (m_pressed)
        return m_look.glyphPressedAlpha;
    // Linear between the rest and hover alpha; with the title-bar look at level 0.5: 200 + 55 *
    // 0.5 = 227.5, rounded to 228.
    return static_cast<int>(std::lround(
        m_look.glyphAlpha + (m_look.glyphHoverAlpha - m_look.glyphAlpha) * m_hoverLevel));
}

QSize TqzGlyphButton::sizeHint() const {
    const int glyph = qz::scaled(12, this);
    if (caption().isEmpty())
        return {qz::scaled(50, this), qz::scaled(33, this)};
    // For example, a caption 40 px wide at scale 1 gives 40 + 12 + 30 = 82 by 33.
    const int text = fontMetrics().horizontalAdvance(caption());
    return {text + glyph + qz::scaled(30, this), qz::scaled(33, this)};
}

void TqzGlyphButton::setHoverTarget(double target) {
    // Stopped first so that a fade still running cannot write its old values over the new target.
    m_fade->stop();
    if (!m_animation) {
        m_hoverLevel = target;
        update();
        return;
    }
    m_fade->setStartValue(m_hoverLevel);
    m_fade->setEndValue(target);
    // The duration follows the distance left: leaving at level 0.4 fades for 150 * 0.4 + 1 = 61
    // ms. The +1 keeps the duration above zero when the target equals the level.
    m_fade->setDuration(static_cast<int>(kFadeMs * std::abs(target - m_hoverLevel)) + 1);
    m_fade->start();
}

void TqzGlyphButton::enterEvent(QEnterEvent* event) {
    setHoverTarget(1.0);
    qz::StyledControl::enterEvent(event);
}

void TqzGlyphButton::leaveEvent(QEvent* event) {
    setHoverTarget(0.0);
    qz::StyledControl::leaveEvent(event);
}

void TqzGlyphButton::mousePressEvent(QMouseEvent* event) {
    // Only the left button shows the pressed look; the base class still gets every press.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    qz::StyledControl::mousePressEvent(event);
}

void TqzGlyphButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        update();
    }
    qz::StyledControl::mouseReleaseEvent(event);
}

void TqzGlyphButton::keyPressEvent(QKeyEvent* event) {
    const bool opens = event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down &&
                                                      event->modifiers().testFlag(Qt::AltModifier));
    // Only a button marked HasPopup takes F4 or Alt+Down, and it returns without passing them on.
    // A held key fires once, because auto-repeats are swallowed.
    if (m_hasPopup && opens) {
        if (!event->isAutoRepeat())
            activateByKey();
        return;
    }
    qz::StyledControl::keyPressEvent(event);
}

void TqzGlyphButton::drawGlyph(QPainter& painter, const QRectF& b) const {
    const QPointF c = b.center();
    // b is the square glyph box and r half its side; every shape is stroked with the pen that
    // paintEvent() set.
    const double r = b.width() / 2;
    switch (m_glyph) {
    case qzbgkNone:
        break;
    case qzbgkOk:
        painter.drawPolyline(QPolygonF{QPointF(b.left(), c.y()),
                                       QPointF(c.x() - r * 0.25, b.bottom() - r * 0.3),
                                       QPointF(b.right(), b.top() + r * 0.3)});
        break;
    case qzbgkCancel:
    case qzbgkClose:
        painter.drawLine(b.topLeft(), b.bottomRight());
        painter.drawLine(b.topRight(), b.bottomLeft());
        break;
    case qzbgkDetails:
        for (double y : {b.top() + r * 0.2, c.y(), b.bottom() - r * 0.2})
            painter.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
        break;
    case qzbgkNaviBottomRight:
        // A diagonal from top left to bottom right, with two short arms at that corner forming an
        // arrowhead.
        painter.drawLine(b.topLeft(), b.bottomRight());
        painter.drawLine(b.bottomRight(), QPointF(b.right(), c.y() - r * 0.1));
        painter.drawLine(b.bottomRight(), QPointF(c.x() - r * 0.1, b.bottom()));
        break;
    case qzbgkMinimize:
        painter.drawLine(QPointF(b.left(), c.y()), QPointF(b.right(), c.y()));
        break;
    case qzbgkDropDown:
        // Drawn solid, as the fields' own drop-down buttons are, and a little larger than
        // the line glyphs so that it weighs as much as they do.
        qz::paintDropTriangle(painter, b.adjusted(-r * 0.6, -r * 0.6, r * 0.6, r * 0.6),
                              painter.pen().color());
        break;
    }
}

void TqzGlyphButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QColor fill = currentFill();
    const double radius = qz::scaled(10, this);
    if (m_look.fieldBox) {
        // The frame counts as hot past half the fade, or with the focus; the fill then goes inside
        // it, inset by 1 px.
        qz::paintFieldBox(painter, this, isEnabled() && (m_hoverLevel > 0.5 || hasFocus()), true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    } else if (fill.alpha() > 0) {
        painter.fillRect(rect(), fill);
    }

    const QColor ink = qz::withAlpha(m_look.glyphColor, currentGlyphAlpha());
    const double glyphSide = qz::scaled(caption().isEmpty() ? 10 : 12, this);
    const int gap = qz::scaled(8, this);
    const int textWidth = caption().isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption());
    const double glyphWidth = m_glyph == qzbgkNone ? 0 : glyphSide;
    const double total = glyphWidth + (textWidth > 0 && glyphWidth > 0 ? gap : 0) + textWidth;
    // Glyph, gap and caption are centred as one group: width 100, glyph 12, gap 8, text 40 give a
    // total of 60, glyph at 20 and text at 40.
    const double left = (width() - total) / 2;

    if (glyphWidth > 0) {
        const QRectF box(left, (height() - glyphSide) / 2, glyphSide, glyphSide);
        QPen pen(ink, qz::scaled(m_glyphThickness, this), Qt::SolidLine, Qt::SquareCap,
                 Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        drawGlyph(painter, box);
    }
    if (textWidth > 0) {
        painter.setPen(ink);
        const double textLeft = left + glyphWidth + (glyphWidth > 0 ? gap : 0);
        painter.drawText(QRectF(textLeft, 0, textWidth + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption());
    }
    if (hasFocus()) {
        const double inset = qz::scaled(2, this);
        // Inset 2 px; in the field box the mark's corner radius shrinks by the inset, so it runs
        // parallel to the box.
        qz::paintFocusMark(painter, this, QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                           m_look.fieldBox ? radius - inset : qz::scaled(3, this));
    }
}
