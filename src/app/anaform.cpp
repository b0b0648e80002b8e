/*
 * Builds the program's main window. The constructor wraps the prompts so that errors wait for the
 * window, creates every component with its stored English text and first state, then wires
 * handlers, controller, keyboard and tray before FormCreate applies the settings. Creation runs in
 * three parts (title and bottom bars, the schedule area, the settings panel). Placement follows
 * afterwards from the design-pixel rows, each scaled by px for the window. layoutDescription lines
 * up the visible description labels left of the Start button, shrinking their font until they fit.
 */
#include "app/anaform.h"

#include "app/anaform_rows.h"
#include "app/artwork.h"
#include "app/held_prompts.h"
#include "app/user_prompts.h"
#include "build_config.h"
#include "i18n/language_index.h"
#include "i18n/program_titles.h"
#include "i18n/qz_lang.h"
#include "reminders/notifier.h"
#include "schedule/countdown_math.h"
#include "tray/qz_tray_icon.h"
#include "update/update_task.h"
#include "widgets/qz_button.h"
#include "widgets/qz_circled_progress_bar.h"
#include "widgets/qz_combo_box.h"
#include "widgets/qz_date_edit.h"
#include "widgets/qz_glyph_button.h"
#include "widgets/qz_image.h"
#include "widgets/qz_label.h"
#include "widgets/qz_list_group_panel.h"
#include "widgets/qz_panel.h"
#include "widgets/qz_radio_button.h"
#include "widgets/qz_scroll_box.h"
#include "widgets/qz_split_view.h"
#include "widgets/qz_style.h"
#include "widgets/qz_switch.h"
#include "widgets/qz_time_edit.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

namespace {

// The window's geometry, in design pixels, is all in its rows.
using namespace qz::window_rows;

// Places widgets at design pixels scaled as the window is.
auto placer(const QWidget* window) {
    // The lambda keeps only the window pointer. Each of x, y, width and height is scaled on its
    // own, relative to the widget's parent.
    return [window](QWidget* widget, const Place& p) {
        widget->setGeometry(qz::scaled(p.x, window), qz::scaled(p.y, window),
                            qz::scaled(p.width, window), qz::scaled(p.height, window));
    };
}

// Each widget is created with its parent, so Qt deletes it with the parent. Its objectName is the
// name the translation table and the settings match.
template <typename T> T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TAnaform::TAnaform(qz::SchedulerController& controller, qz::AnaformDeps deps, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_deps(std::move(deps)),
      m_controller(&controller) {
    setObjectName(QStringLiteral("Anaform"));
    // Without prompts from the caller, message boxes are used. Either way they are moved into a
    // HeldPrompts that owns them. m_heldPrompts stays valid only while m_deps.prompts holds that
    // object.
    if (!m_deps.prompts)
        m_deps.prompts = std::make_unique<qz::MessageBoxPrompts>();
    auto held = std::make_unique<qz::HeldPrompts>(std::move(m_deps.prompts));
    m_heldPrompts = held.get();
    m_deps.prompts = std::move(held);
    // The order matters: the handlers and the controller connect to widgets that must already
    // exist, and FormCreate runs last so that the settings land on finished controls.
    createComponents();
    connectHandlers();
    connectController();
    setUpKeyboardAndReaders();
    createTrayMenu();
    FormCreate();
}

TAnaform::~TAnaform() {
    // FormDestroy runs here, before the QWidget base destructor deletes the child widgets, so the
    // settings can still be read from the controls.
    FormDestroy();
}

int TAnaform::px(int designPixels) const {
    return qz::scaled(designPixels, this);
}

// Sizes are given in design pixels and scaled by px, so tahoma(11, …) is 11 pixels at the design
// scale and larger on a scaled screen.
QFont TAnaform::tahoma(int pixelHeight, bool bold) const {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(px(pixelHeight));
    f.setBold(bold);
    return f;
}

TqzCircledProgressBar* TAnaform::createRing(QWidget* parent, const char* name,
                                            const QString& caption, int value, int fontPixels) {
    auto* ring = named<TqzCircledProgressBar>(parent, name);
    ring->setCaption(caption);
    ring->setMinValue(0);
    ring->setMaxValue(100);
    ring->setValue(value);
    ring->setProgressColor(qz::kBrandBlue);
    ring->setShowCaption(true);
    ring->setFrameSize(8);
    ring->setFont(tahoma(fontPixels, true));
    // The ring scales its percentage font itself, so this one keeps the 96-dpi height.
    QFont percent(QStringLiteral("Tahoma"));
    percent.setPixelSize(16);
    percent.setBold(true);
    ring->setProgressFont(percent);
    ring->setProgressFontColor(qz::kAccentOrange);
    return ring;
}

void TAnaform::createComponents() {
    // The layout as stored: English texts, the controls' first states, nothing raised.
    setWindowTitle(QString::fromUtf8(qz::kProgramTitle));
    setFont(tahoma(11, false));
    // Stored as the window system takes it: no conversion on the way to the window.
    setWindowIcon(QIcon(QPixmap::fromImage(qz::windowIcon(), Qt::NoFormatConversion)));
    setAutoFillBackground(true);
    // The window size is fixed at the scaled client size, so the user cannot resize it and every
    // placement below can use fixed design coordinates.
    setFixedSize(px(kClientWidth), px(kClientHeight));

    createChrome();
    createScheduleArea();
    createSettingsPanel();

    qzTrayIcon1 = new TqzTrayIcon(this, this);
    qzTrayIcon1->setObjectName(QStringLiteral("qzTrayIcon1"));
    qzTrayIcon1->setHint(QString::fromUtf8(qz::kTrayTitle));

    qzLang1 = new TqzLang(this);
    qzLang1->setObjectName(QStringLiteral("qzLang1"));
    // The chrome's panels and title-bar buttons carry their own names as captions in the
    // table; this window never shows those captions, so the rows stay unapplied. The
    // title-bar buttons' hints (their names for screen readers) are translated.
    qzLang1->doNotTranslate() = {QStringLiteral("panelClient"), QStringLiteral("panelTop"),
                                 QStringLiteral("panelBottom"), QStringLiteral("panelAna"),
                                 QStringLiteral("panelCenter"), QStringLiteral("qzPanel1"),
                                 QStringLiteral("qzImage1")};
    qzLang1->smartExcludeProps() = {
        QStringLiteral("CloseButton.Caption"), QStringLiteral("MinButton.Caption"),
        QStringLiteral("btnUpdate.Caption"), QStringLiteral("qzGlyphButton1.Caption")};
    qzLang1->loadProgramTable();

    // Placement runs last because every place step reads widgets made by all three create steps.
    placeComponents();
}

void TAnaform::createChrome() {
    // panelClient covers the whole window and carries its frame. The top and bottom bars and
    // panelAna sit inside it, inset by kFrame.
    panelClient = named<TqzPanel>(this, "panelClient");
    panelClient->setFrameColor(qz::kBrandBlue);
    panelClient->setFrameWidth(kFrame);
    panelClient->setColor(palette().color(QPalette::Button));
    panelClient->setColorAlpha(150);

    panelTop = named<TqzPanel>(panelClient, "panelTop");
    panelTop->setColor(qz::kBrandBlue);

    qzImage1 = named<TqzImage>(panelTop, "qzImage1");
    qzImage1->setPicture(QPixmap::fromImage(qz::titleLogo()));
    qzImage1->setStretch(true);

    lblCaption = named<TqzLabel>(panelTop, "lblCaption");
    lblCaption->setAutoSize(false);
    lblCaption->setAutoSizeHeight(false);
    lblCaption->setFont(tahoma(13, true));
    lblCaption->setFontColor(Qt::white);
    lblCaption->setCaption(QString::fromUtf8(qz::kProgramTitle));
    lblCaption->setDragForm(true);

    CloseButton = named<TqzGlyphButton>(panelTop, "CloseButton");
    CloseButton->setGlyphKind(TqzGlyphButton::qzbgkClose);
    CloseButton->setCloseLook();
    MinButton = named<TqzGlyphButton>(panelTop, "MinButton");
    MinButton->setGlyphKind(TqzGlyphButton::qzbgkMinimize);
    qzGlyphButton1 = named<TqzGlyphButton>(panelTop, "qzGlyphButton1");
    qzGlyphButton1->setGlyphKind(TqzGlyphButton::qzbgkNaviBottomRight);
    btnUpdate = named<TqzGlyphButton>(panelTop, "btnUpdate");
    btnUpdate->setGlyphKind(TqzGlyphButton::qzbgkDetails);
    // CloseButton gets its own close look instead. All four title-bar buttons are animated and
    // drawn with a glyph thickness of 2.
    for (TqzGlyphButton* b : {MinButton, qzGlyphButton1, btnUpdate})
        b->setTitleBarLook();
    for (TqzGlyphButton* b : {CloseButton, MinButton, qzGlyphButton1, btnUpdate}) {
        b->setAnimation(true);
        b->setGlyphThickness(2);
    }

    panelBottom = named<TqzPanel>(panelClient, "panelBottom");
    panelBottom->setColor(qz::kBrandBlue);
    lblUrl = named<TqzLabel>(panelBottom, "lblUrl");
    lblUrl->setFont(tahoma(11, true));
    lblUrl->setFontColor(palette().color(QPalette::HighlightedText));
    lblUrl->setAutoSizeHeight(false);
    lblUrl->setCaption(QString::fromUtf8(qz::build::kMakerUrl));
    lblUrl->setCursor(Qt::PointingHandCursor);
    lblNotice = named<TqzLabel>(panelBottom, "lblNotice");
    lblNotice->setFont(tahoma(11, false));
    lblNotice->setFontColor(palette().color(QPalette::HighlightedText));
    lblNotice->setAutoSize(false);
    lblNotice->setAutoSizeHeight(false);
    lblNotice->setWordWrap(true); // a notice is longer than the bar is wide
    lblNotice->hide();

    panelAna = named<TqzPanel>(panelClient, "panelAna");
}

void TAnaform::createScheduleArea() {
    panelCenter = named<TqzPanel>(panelAna, "panelCenter");
    panelCenter->setFrameColor(qz::kBrandBlue);
    panelCenter->setFrameWidth(kFrame);

    // Each button's segment follows its position in kActionButtons. With six rows, i = 0 is First,
    // i = 5 is Last and 1 to 4 are Middle; a single row would be First. m_actionButtons is indexed
    // by the action's value, not by the row order.
    for (std::size_t i = 0; i < kActionButtons.size(); ++i) {
        const ActionButtonRow& row = kActionButtons[i];
        const std::string name(qz::namesOf(row.action).button);
        auto* b = named<TqzButton>(panelCenter, name.c_str());
        b->setGroupIndex(1);
        b->setSegment(i == 0                           ? TqzButton::First
                      : i + 1 == kActionButtons.size() ? TqzButton::Last
                                                       : TqzButton::Middle);
        b->setCaption(QString::fromUtf8(row.caption));
        b->setFont(tahoma(11, true));
        m_actionButtons[static_cast<std::size_t>(row.action)] = b;
    }
    // The first state is Shutdown pressed.
    actionButton(qz::PowerAction::Shutdown)->setDown(true);

    for (const TriggerRadioRow& row : kTriggerRadios) {
        const std::string name(qz::triggerOf(row.mode).radio);
        auto* radio = named<TqzRadioButton>(panelCenter, name.c_str());
        radio->setCaption(QString::fromUtf8(row.caption));
        radio->setFont(tahoma(13, true));
        m_triggerRadios[static_cast<std::size_t>(row.mode)] = radio;
    }
    // A trigger without a radio row of its own is chosen through the radio it shares.
    for (qz::TriggerMode mode : qz::kAllTriggerModes) {
        for (const TriggerRadioRow& row : kTriggerRadios) {
            if (qz::triggerOf(row.mode).radio == qz::triggerOf(mode).radio)
                m_triggerRadios[static_cast<std::size_t>(mode)] = radioOf(row.mode);
        }
    }
    radioOf(qz::TriggerMode::FromNow)->setChecked(true);

    dateEditBelirtilenSure = named<TqzDateEdit>(panelCenter, "dateEditBelirtilenSure");
    // A default ScheduleFields supplies each time field's first value through the row's member
    // pointer. m_timeFields follows the order of kTimeFields.
    const qz::ScheduleFields layout;
    for (std::size_t i = 0; i < kTimeFields.size(); ++i) {
        m_timeFields[i] = named<TqzTimeEdit>(panelCenter, kTimeFields[i].name);
        m_timeFields[i]->setTimeValue(layout.*kTimeFields[i].value);
    }
    createWaitRow();

    // The countdown ring runs from 0 to 100 and starts full, with its caption in English until a
    // language is applied.
    progress = createRing(panelCenter, "progress", qz::remainingTimeTitle(qz::kEnglish), 100, 11);
    progress->setFrameColor(qz::kAccentOrange);
    progress->setFrameAlpha(255);
    progress->setFontColor(qz::kBrandBlue);
    progress->setSubCaptionColor(qz::kBrandBlue);

    createDescriptionPanel();
}

void TAnaform::createDescriptionPanel() {
    qzPanel1 = named<TqzPanel>(panelCenter, "qzPanel1");
    btnStartStop = named<TqzGlyphButton>(qzPanel1, "btnStartStop");
    btnStartStop->setFont(tahoma(11, true));
    // The Start button gets its not-armed look and its English Start caption.
    setArmedLook(false);
    btnStartStop->setCaption(qz::startButtonCaption(false, qz::kEnglish));

    // Stored texts of the description labels; the first description replaces them.
    lblBil = named<TqzLabel>(qzPanel1, "lblBil");
    lblTarih = named<TqzLabel>(qzPanel1, "lblTarih");
    lblislem = named<TqzLabel>(qzPanel1, "lblislem");
    lbltarihEn = named<TqzLabel>(qzPanel1, "lbltarihEn");
    for (TqzLabel* l : {lblBil, lblTarih, lblislem, lbltarihEn}) {
        l->setFont(tahoma(kDescriptionPixels, true));
        l->setAutoSizeHeight(false);
        l->setCaption(QStringLiteral("Computer"));
    }
    lblBil->setFontColor(qz::kBrandBlue);
    lblislem->setFontColor(qz::kBrandBlue);
    lblTarih->setFontColor(qz::kAccentOrange);
    lbltarihEn->setFontColor(qz::kAccentOrange);
}

void TAnaform::createSettingsPanel() {
    qzSplitView1 = named<TqzSplitView>(panelAna, "qzSplitView1");
    // The split view stays in loading from here until every settings component exists. It closes
    // to zero width, so when closed it takes no room.
    qzSplitView1->setLoading(true);
    qzSplitView1->setOpenedWidth(kPanelOpenedWidth);
    qzSplitView1->setCompactWidth(0);
    qzSplitView1->setAnimation(true);
    qzSplitView1->setOpened(false);

    qzScrollBox1 = named<TqzScrollBox>(qzSplitView1, "qzScrollBox1");
    QWidget* content = qzScrollBox1->content();

    qzListGroupPanel1 = named<TqzListGroupPanel>(content, "qzListGroupPanel1");
    qzListGroupPanel1->setCaption(QStringLiteral("Settings"));
    // Five rows in the height four had, so the update ring below stays whole.
    qzListGroupPanel1->setRowCount(5);
    qzListGroupPanel1->setRowHeight(24);
    qzListGroupPanel1->setHeaderHeight(30);
    qzListGroupPanel1->setRowLineMargin(20);
    qzListGroupPanel1->setHeaderMargin(10);
    qzListGroupPanel1->setHeaderFont(tahoma(15, false));
    qzListGroupPanel1->setColor(palette().color(QPalette::Base));
    qzListGroupPanel1->setAutoHeight(true);
    qzListGroupPanel1->setFont(tahoma(11, false));
    createSettingsRows();

    // The update ring is made at 50 and hidden; it is placed below the group in
    // placeSettingsPanel.
    qzProgressbar1 =
        createRing(content, "qzProgressbar1", QStringLiteral("Application updating"), 50, 8);
    qzProgressbar1->setShowProgressText(true);
    qzProgressbar1->hide();
    qzSplitView1->setLoading(false);
}

void TAnaform::createSettingsRows() {
    auto rowLabel = [&](const char* name, const char* caption) {
        auto* l = named<TqzLabel>(qzListGroupPanel1, name);
        l->setFont(tahoma(11, true));
        // A line's height would clip the dots of a capital such as the "Ü" of "Üstte".
        l->setAutoSizeHeight(false);
        l->setCaption(QString::fromUtf8(caption));
        // 24 pixels matches the group's row height of 24.
        l->resize(l->width(), px(24));
        return l;
    };
    qzLabel1 = rowLabel("qzLabel1", "Lang.");
    qzLabel5 = rowLabel("qzLabel5", "Stay on top");
    qzLabel6 = rowLabel("qzLabel6", "Enable Notifications");
    qzLabel7 = rowLabel("qzLabel7", "Run at Startup");
    // The longest caption, in two lines beside its switch.
    qzLabel8 = rowLabel("qzLabel8", "Keep the computer awake until the task");
    qzLabel8->setAutoSize(false);
    qzLabel8->setWordWrap(true);
    qzLabel8->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    qzLabel8->setFont(tahoma(9, true));
    // The width is the opened panel width minus 2 × 10, the 44-pixel switch and 6 more. For
    // example, an opened width of 250 leaves 180 design pixels for the two wrapped lines.
    qzLabel8->resize(px(kPanelOpenedWidth - 2 * 10 - 44 - 6), px(24));

    cmbDil = named<TqzComboBox>(qzListGroupPanel1, "cmbDil");
    cmbDil->items()->setCaptions({QStringLiteral("Türkçe"), QStringLiteral("English")});
    // -1 leaves no language chosen in the box.
    cmbDil->setItemIndex(-1);
    cmbDil->setFont(tahoma(11, false));

    swUstte = named<TqzSwitch>(qzListGroupPanel1, "swUstte");
    swBildirim = named<TqzSwitch>(qzListGroupPanel1, "swBildirim");
    swBaslangic = named<TqzSwitch>(qzListGroupPanel1, "swBaslangic");
    swUyanik = named<TqzSwitch>(qzListGroupPanel1, "swUyanik");
    for (TqzSwitch* s : {swUstte, swBildirim, swBaslangic, swUyanik}) {
        // Each switch is put into loading before its first state is set and taken out only after
        // all four are set.
        s->setLoading(true);
        s->setFrameOnColor(qz::kBrandBlue);
        s->resize(px(44), px(20));
    }
    swUstte->setOn(true);
    swBildirim->setOn(true);
    swBaslangic->setOn(false);
    swUyanik->setOn(true);
    for (TqzSwitch* s : {swUstte, swBildirim, swBaslangic, swUyanik})
        s->setLoading(false);

    // Rows 0 to 4 pair each caption with its control: language, stay on top, notifications,
    // startup, keep awake.
    qzListGroupPanel1->placeRow(0, qzLabel1, cmbDil);
    qzListGroupPanel1->placeRow(1, qzLabel5, swUstte);
    qzListGroupPanel1->placeRow(2, qzLabel6, swBildirim);
    qzListGroupPanel1->placeRow(3, qzLabel7, swBaslangic);
    qzListGroupPanel1->placeRow(4, qzLabel8, swUyanik);
}

void TAnaform::placeComponents() {
    placeChrome();
    placeScheduleArea();
    placeSettingsPanel();
}

void TAnaform::placeChrome() {
    const auto at = placer(this);
    // Inner panels are placed relative to their parent panel. The bottom bar's top is
    // kClientHeight − kFrame − kBottomHeight, and panelAna starts just below the top bar.
    at(panelClient, {0, 0, kClientWidth, kClientHeight});
    at(panelTop, {kFrame, kFrame, kInnerWidth, kTopHeight});
    at(panelBottom, {kFrame, kClientHeight - kFrame - kBottomHeight, kInnerWidth, kBottomHeight});
    at(panelAna, {kFrame, kFrame + kTopHeight, kInnerWidth, kAnaHeight});

    // Title bar: logo and title from the left, buttons from the right edge inwards.
    at(qzImage1, kLogo);
    // Buttons are placed from the right edge inwards in list order. For example, with an inner
    // width of 400 and buttons 30 wide, Close is at 370, Min at 340, qzGlyphButton1 at 310 and
    // btnUpdate at 280. `right` ends at btnUpdate's left edge.
    int right = kInnerWidth;
    for (TqzGlyphButton* b : {CloseButton, MinButton, qzGlyphButton1, btnUpdate}) {
        right -= kTitleButtonWidth;
        at(b, {right, 0, kTitleButtonWidth, kTitleButtonHeight});
    }
    // The caption starts after the logo, with a gap equal to the logo's left margin, and reaches
    // up to the leftmost button.
    const int captionLeft = kLogo.x + kLogo.width + kLogo.x;
    at(lblCaption, {captionLeft, 0, right - captionLeft, kTopHeight});
    // The web address takes its width from its own size hint, so it follows the text and font, not
    // a fixed row.
    lblUrl->move(px(10), 0);
    lblUrl->resize(lblUrl->sizeHint().width(), px(kBottomHeight));
    at(lblNotice, {10, 0, kInnerWidth - 20, kBottomHeight});
}

void TAnaform::placeScheduleArea() {
    const auto at = placer(this);
    at(panelCenter, {kFrame, kFrame, kCenterWidth, kCenterHeight});
    for (const ActionButtonRow& row : kActionButtons)
        at(actionButton(row.action), {row.x, kActionButtonTop, row.width, kActionButtonHeight});
    for (const TriggerRadioRow& row : kTriggerRadios)
        at(radioOf(row.mode), {kTriggerRadioLeft, row.y, kTriggerRadioWidth, kTriggerRadioHeight});
    for (std::size_t i = 0; i < kTimeFields.size(); ++i) {
        const TimeFieldRow& row = kTimeFields[i];
        at(m_timeFields[i], {row.x, row.y, row.width, kFieldHeight});
    }
    // The date field shares the first time field's x and width, on its own row at kDateFieldY.
    const TimeFieldRow& fromNow = kTimeFields[0];
    at(dateEditBelirtilenSure, {fromNow.x, kDateFieldY, fromNow.width, kFieldHeight});
    placeWaitRow();
    at(progress, kRing);
    at(qzPanel1, {kFrame, kCenterHeight - kFrame - kDescriptionHeight, kCenterWidth - 2 * kFrame,
                  kDescriptionHeight});
    at(btnStartStop, kStartButton);
    // This must come after btnStartStop is placed, because the room for the description is
    // measured from the button's x.
    layoutDescription();
}

void TAnaform::placeSettingsPanel() {
    const auto at = placer(this);
    // The settings panel keeps itself at panelAna's right edge; its content is laid out
    // for the open width.
    at(qzScrollBox1, {1, 0, kPanelOpenedWidth - 1, kAnaHeight});
    at(qzListGroupPanel1, {0, 0, kPanelOpenedWidth - 1, kSettingsGroupHeight});
    // The update ring under the group at the right, in the middle of the room left below
    // it: the box is exactly as high as the panel, and a ring reaching past its bottom
    // would be cut there. Were the room ever smaller, the box would scroll instead.
    const int side = kUpdateRingSide;
    // The ring is centred in the room left under the group, with integer division rounding down.
    // For example, a height of 300, a group of 180 and a side of 80 give 180 + (300 − 180 − 80) /
    // 2 = 200.
    const int ringTop = kSettingsGroupHeight + (kAnaHeight - kSettingsGroupHeight - side) / 2;
    at(qzProgressbar1, {kPanelOpenedWidth - 1 - side, ringTop, side, side});
    // The content's minimum height reaches the ring's bottom, so the scroll box only scrolls when
    // that is taller than the box.
    qzScrollBox1->content()->setMinimumHeight(px(ringTop + side));
    // panelCenter shares panelAna as parent; raising the split view keeps the settings panel drawn
    // above the schedule area.
    qzSplitView1->raise();
}

void TAnaform::layoutDescription() {
    // Moving and refitting the labels resizes them, which calls this again.
    if (m_layingOutDescription)
        return;
    m_layingOutDescription = true;
    const QList<TqzLabel*> shown = [this] {
        QList<TqzLabel*> labels;
        for (TqzLabel* l : {lblBil, lblTarih, lblislem, lbltarihEn}) {
            if (!l->isHidden())
                labels.append(l);
        }
        return labels;
    }();
    // The sentence in its bold 11 px, or smaller where a long one (a work-done trigger's, in
    // Turkish) would run under the Start button.
    const int room = btnStartStop->x() - 2 * px(kDescriptionInset);
    int pixels = kDescriptionPixels;
    // The font shrinks one pixel at a time until the captions' summed widths fit. It stops at
    // kSmallestDescriptionPixels even when they are still too wide. For example, captions of 300
    // pixels at 11 px in a room of 280 try 10 px next.
    for (; pixels > kSmallestDescriptionPixels; --pixels) {
        const QFontMetrics metrics(tahoma(pixels, true));
        int width = 0;
        for (const TqzLabel* l : shown)
            width += metrics.horizontalAdvance(l->caption());
        if (width <= room)
            break;
    }
    const QFont face = tahoma(pixels, true);
    // Left-aligned in this order, hidden labels taking no room; a small inset keeps the
    // first word off the frame.
    int x = px(kDescriptionInset);
    for (TqzLabel* l : shown) {
        // The font is set only when its size differs, so an unchanged size does not refit the
        // label.
        if (l->font().pixelSize() != face.pixelSize())
            l->setFont(face);
        // Each label's width comes from its size hint at the chosen font, it is as tall as the
        // panel, and the next label starts where this one ends.
        l->setGeometry(x, 0, l->sizeHint().width(), qzPanel1->height());
        x += l->width();
    }
    m_layingOutDescription = false;
}
