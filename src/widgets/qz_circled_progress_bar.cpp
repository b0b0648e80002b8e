/*
 * Draws a square ring progress indicator: a track circle, a clockwise arc from twelve o'clock for
 * the value's share of the range, a percentage figure and an optional caption with a second line.
 * The background, track and arc are rendered into a pixmap that is reused while the arc step,
 * pixel size and device pixel ratio stay the same, so most paints copy it and draw only text on
 * top. Look and range setters go through changed(), which counts the repaint and invalidates that
 * pixmap. setValue repaints the whole widget only when the arc step moves, and otherwise only the
 * percentage area. Caption word widths are kept in a table until the font changes.
 */
#include "widgets/qz_circled_progress_bar.h"

#include "widgets/qz_accessible.h"
#include "widgets/qz_style.h"
#include "widgets/ring_geometry.h"
#include "widgets/text_fit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QtMath>

// Colours are copied once from the application palette. The percentage font starts as a bold copy
// of the widget font.
TqzCircledProgressBar::TqzCircledProgressBar(QWidget* parent) : qz::StyledControl(parent) {
    const QPalette palette = QApplication::palette();
    m_look.frameColor = palette.color(QPalette::Dark);
    m_look.progressColor = palette.color(QPalette::Highlight);
    m_look.fontColor = palette.color(QPalette::ButtonText);
    m_look.progressFontColor = m_look.fontColor;
    m_look.progressFont = font();
    m_look.progressFont.setBold(true);
    m_look.color = palette.color(QPalette::Window);
    m_look.subCaptionColor = m_look.fontColor;
    setAttribute(Qt::WA_TranslucentBackground, false);
    resize(100, 100);
}

// Setting m_ringImageStep to -1, a value arcStep never returns, makes ringImage rebuild the pixmap
// on the next paint even if the step is unchanged.
void TqzCircledProgressBar::changed() {
    ++m_repaintRequests;
    m_ringImageStep = -1;
    update();
}

// Raising the minimum drags a smaller value up with it: value 5 with a new minimum of 10 becomes
// 10.
void TqzCircledProgressBar::setMinValue(int value) {
    if (value == m_min)
        return;
    m_min = value;
    if (m_value < value)
        m_value = value;
    changed();
}

// Lowering the maximum pulls a larger value down to it, mirroring setMinValue.
void TqzCircledProgressBar::setMaxValue(int value) {
    if (value == m_max)
        return;
    m_max = value;
    if (value < m_value)
        m_value = value;
    changed();
}

// Clamping comes first, so an out-of-range value that clamps to the current one asks for nothing.
// Accessibility hears every effective change. A full repaint happens only when the arc step
// differs, because the cached ring depends on the step.
void TqzCircledProgressBar::setValue(int value) {
    const int clamped = qz::ringClampValue(value, m_min, m_max);
    if (clamped == m_value)
        return;
    const float before = qz::ringSweep(m_value, m_min, m_max);
    const float after = qz::ringSweep(clamped, m_min, m_max);
    m_value = clamped;
    qz::accessibility::notifyValue(this, clamped);
    // A countdown moves the value every second; repaint only what shows the move.
    if (arcStep(before) != arcStep(after)) {
        ++m_repaintRequests;
        update();
    } else if (m_look.showProgressText && qz::ringPercent(before) != qz::ringPercent(after)) {
        ++m_repaintRequests;
        update(currentLayout().percentArea);
    }
}

// Uses the same ringSweep and ringPercent path that setValue compares, so the partial repaint
// decision matches the text that is drawn.
QString TqzCircledProgressBar::progressText() const {
    return QString::number(qz::ringPercent(qz::ringSweep(m_value, m_min, m_max))) +
           QLatin1Char('%');
}

// The hint is square on the current height, matching what resizeEvent enforces.
QSize TqzCircledProgressBar::sizeHint() const {
    return {height(), height()};
}

// The caption is not part of the cached ring, so only its area is repainted. Nothing is repainted
// while captions are hidden.
void TqzCircledProgressBar::captionChanged() {
    if (!m_look.showCaption)
        return;
    ++m_repaintRequests;
    update(currentLayout().captionArea);
}

// The accessibility notice goes out even when the caption is hidden and nothing is repainted.
void TqzCircledProgressBar::setSubCaption(const QString& text) {
    if (!qz::assignIfChanged(m_subCaption, text))
        return;
    captionChanged();
    qz::accessibility::notify(this, QAccessible::DescriptionChanged);
}

QFont TqzCircledProgressBar::subCaptionFont() const {
    QFont regular = font();
    regular.setBold(false);
    return regular;
}

// Cached word widths were measured in the widget font, so a font change drops them all.
void TqzCircledProgressBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        m_wordWidths.clear();
    qz::StyledControl::changeEvent(event);
}

// The inner resize raises a second resize event, which passes through unchanged because the width
// then equals the height. For example, 150×100 becomes 100×100.
void TqzCircledProgressBar::resizeEvent(QResizeEvent* event) {
    // The ring is always square, its side set by the height.
    if (event->size().width() != event->size().height())
        resize(event->size().height(), event->size().height());
    qz::StyledControl::resizeEvent(event);
}

// Only fonts sized in pixels are scaled. A font sized in points reports pixelSize() -1 and is left
// as it is.
QFont TqzCircledProgressBar::scaledPercentFont() const {
    QFont percentFont = m_look.progressFont;
    if (percentFont.pixelSize() > 0)
        percentFont.setPixelSize(qz::scaled(percentFont.pixelSize(), this));
    return percentFont;
}

// The layout is recomputed on each call from the current height, the scaled frame and the
// percentage font height. It is never cached, so it follows resizes and font changes.
qz::RingLayout TqzCircledProgressBar::currentLayout() const {
    return qz::ringLayout(height(), qz::scaled(m_look.frameSize, this),
                          QFontMetrics(scaledPercentFont()).height(), m_look.showCaption,
                          m_look.showProgressText);
}

// There are two steps per device pixel of circumference, with at least 4. At height 100 and ratio
// 1: π·100 ≈ 314.16, doubled to 628.3, rounded up to 629 steps.
int TqzCircledProgressBar::arcSteps() const {
    const double circumference = M_PI * height() * devicePixelRatioF();
    return qMax(4, qCeil(circumference * 2.0));
}

// The sweep is taken in degrees. With 629 steps, 90° gives round(157.25) = 157. A sweep of 0.1°
// would round to 0 and 359.9° to 629, so the bound lifts the first to 1 and holds the second at
// 628.
int TqzCircledProgressBar::arcStep(float sweep) const {
    if (sweep <= 0.0f)
        return 0;
    const int steps = arcSteps();
    if (sweep >= 360.0f)
        return steps;
    // Any progress shows, and only a full ring is drawn full.
    return qBound(1, qRound(double(sweep) / 360.0 * steps), steps - 1);
}

// The pixmap is sized in device pixels and tagged with the ratio, so painting in logical
// coordinates fills it. It is filled with either transparency or Color, so copying it at 0,0
// replaces the whole background.
const QPixmap& TqzCircledProgressBar::ringImage(const qz::RingLayout& layout, int step) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (step == m_ringImageStep && m_ringImage.size() == pixels &&
        qFuzzyCompare(m_ringImage.devicePixelRatio(), ratio))
        return m_ringImage;

    m_ringImage = QPixmap(pixels);
    m_ringImage.setDevicePixelRatio(ratio);
    m_ringImage.fill(m_look.transparent ? QColor(Qt::transparent) : m_look.color);
    QPainter painter(&m_ringImage);
    painter.setRenderHint(QPainter::Antialiasing);
    const int frame = qz::scaled(m_look.frameSize, this);
    // Track and arc share one pen width on the same circle, so the arc lies exactly over the
    // track. The flat cap ends the arc at its exact angle.
    QPen pen(qz::withAlpha(m_look.frameColor, m_look.frameAlpha), frame, Qt::SolidLine,
             Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(layout.circle);
    if (step > 0) {
        pen.setColor(qz::withAlpha(m_look.progressColor, m_look.progressAlpha));
        painter.setPen(pen);
        // The start angle of 90·16 is twelve o'clock, and the negative span runs clockwise. Step
        // 157 of 629 spans round(157·5760/629) = 1438 sixteenths, about 89.9°.
        const int steps = arcSteps();
        if (step >= steps)
            painter.drawEllipse(layout.circle);
        else // Qt counts angles anticlockwise from three o'clock in 1/16 degrees.
            painter.drawArc(layout.circle, 90 * 16, -qRound(step * 360.0 * 16.0 / steps));
    }
    // The step is recorded only after drawing, so the next call with the same key reuses this
    // pixmap.
    m_ringImageStep = step;
    return m_ringImage;
}

int TqzCircledProgressBar::captionWidth(const QString& text) {
    // Sum of the words' widths: the same wrapping a whole-line measure gives, without
    // shaping every candidate line again each second.
    if (m_wordWidths.size() > 512)
        m_wordWidths.clear();
    const QFontMetrics metrics(font());
    int width = 0;
    int words = 0;
    // Above 512 entries the whole table is dropped. "5 min left" sums three word widths and adds
    // two space widths. An empty text splits into one empty word, so the result is 0.
    for (const QString& word : text.split(QLatin1Char(' '))) {
        auto it = m_wordWidths.constFind(word);
        if (it == m_wordWidths.constEnd())
            it = m_wordWidths.insert(word, metrics.horizontalAdvance(word));
        width += it.value();
        ++words;
    }
    return width + (words - 1) * metrics.horizontalAdvance(QLatin1Char(' '));
}

// Only the ring comes from the cache. The percentage and caption text are drawn fresh on every
// paint over the copied pixmap.
void TqzCircledProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qz::RingLayout layout = currentLayout();
    painter.drawPixmap(0, 0, ringImage(layout, arcStep(qz::ringSweep(m_value, m_min, m_max))));
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (m_look.showProgressText) {
        painter.setFont(scaledPercentFont());
        painter.setPen(m_look.progressFontColor);
        painter.drawText(layout.percentArea, Qt::AlignCenter | Qt::TextSingleLine, progressText());
    }

    if (m_look.showCaption)
        paintCaptions(painter, layout.captionArea);
}

void TqzCircledProgressBar::paintCaptions(QPainter& painter, const QRect& area) {
    // The caption's lines and the second line under them, centred together; the caption
    // gives up lines to the second one when both do not fit.
    const int lineHeight = QFontMetrics(font()).height();
    const QFontMetrics subMetrics(subCaptionFont());
    // The second line reserves its line height out of the caption area before the caption is
    // fitted. An empty second line reserves nothing.
    const int subHeight = m_subCaption.isEmpty() ? 0 : subMetrics.height();
    QStringList lines;
    if (!caption().isEmpty())
        lines = qz::fitText(caption(), area.width(), area.height() - subHeight, lineHeight,
                            [this](const QString& s) { return captionWidth(s); });
    const int captionHeight = static_cast<int>(lines.size()) * lineHeight;
    // The lines are centred as one block. With an area at top 20 and height 60, two 15-pixel
    // caption lines and a 13-pixel second line give top = 20 + 30 − 43/2 = 29.
    const int top = area.top() + area.height() / 2 - (captionHeight + subHeight) / 2;
    painter.setFont(font());
    painter.setPen(m_look.fontColor);
    qz::drawCentredLines(painter, QRect(area.left(), top, area.width(), captionHeight), lines,
                         lineHeight, Qt::AlignHCenter);
    if (subHeight == 0)
        return;
    // The second line is fitted into exactly one line's height, directly under the caption lines.
    const QStringList sub =
        qz::fitText(m_subCaption, area.width(), subHeight, subHeight,
                    [&subMetrics](const QString& s) { return subMetrics.horizontalAdvance(s); });
    painter.setFont(subCaptionFont());
    painter.setPen(m_look.subCaptionColor);
    qz::drawCentredLines(painter, QRect(area.left(), top + captionHeight, area.width(), subHeight),
                         sub, subHeight, Qt::AlignHCenter);
}
