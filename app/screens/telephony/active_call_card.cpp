/*
 * Draws the call that the overlay state shows and hands the user's input back. The constructor
 * builds the widgets once, and render fills them from the current entry whenever it is called or
 * when rights, language or theme change; renderTime touches the duration alone. Typed comments go
 * straight into the state under m_serial, while the buttons only emit signals with that number.
 * paintEvent draws the shadow, the card and the coloured band beneath the child widgets, using the
 * tone that render has chosen.
 */
#include "screens/telephony/active_call_card.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/telephony/active_call_overlay_state.h"
#include "screens/telephony/pulse_dot.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_shadow.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/pill.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Defined after the includes so that the short name does not reach into the headers. It takes
// string literals only.
#define L QStringLiteral

constexpr int kIconCircle = 36;
constexpr int kMinCommentLines = 2;
constexpr int kMaxCommentLines = 5;

// The header's gradients: live incoming, live outgoing, ended.
const std::pair<QColor, QColor> kBands[] = {
    {QColor(0x22C55E), QColor(0x16A34A)},
    {QColor(0x3B82F6), QColor(0x6366F1)},
    {QColor(0x6B7280), QColor(0x4B5563)},
};
// The new-lead badge: amber, darker on light themes and lighter on dark ones.
QColor badgeColour()
{
    return T::isDark() ? QColor(0xFBBF24) : QColor(0x92400E);
}

bool mayComment()
{
    // Either right is enough; render shows or hides the comment label, the field and Save together
    // by this answer.
    const AppState& app = AppState::instance();
    return app.can(L("calls.comment")) || app.can(L("calls.link_contact"));
}

// The glyph in white on a translucent white disc.
QPixmap iconDisc(const QString& glyph, qreal dpr)
{
    // The pixmap is sized in device pixels and then told its ratio, so the painting below works in
    // logical units: at a ratio of 2 it holds 72 by 72 pixels and is drawn as 36 by 36.
    QPixmap disc(QSize(kIconCircle, kIconCircle) * dpr);
    disc.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content, so it is cleared before the disc is drawn.
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // An alpha of 56 out of 255, about 22 percent, lets the band's gradient show through.
    p.setBrush(QColor(255, 255, 255, 56));
    p.drawEllipse(QRectF(0, 0, kIconCircle, kIconCircle));
    constexpr int kGlyph = 20;
    // Centres the glyph: (36 - 20) / 2 leaves 8 on each side.
    const int at = (kIconCircle - kGlyph) / 2;
    p.drawPixmap(at, at, icons::pixmap(glyph, Qt::white, kGlyph, dpr));
    return disc;
}

// A small muted label over its value, one column of the figures box.
QLabel* stat(QBoxLayout* row, QLabel** caption, QWidget* parent)
{
    // Returns the value label and hands the caption back through the pointer. Both start empty,
    // because render sets their texts and sets them again in another language.
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    *caption = new QLabel(parent);
    setStyleProperty(*caption, "textStyle", L("caption"));
    column->addWidget(*caption);
    auto* value = new QLabel(parent);
    value->setTextFormat(Qt::PlainText);
    QFont bold = value->font();
    bold.setWeight(QFont::DemiBold);
    value->setFont(bold);
    column->addWidget(value);
    // Equal stretch gives the columns equal shares of the row.
    row->addLayout(column, 1);
    return value;
}

}  // namespace

// The state is kept by reference and must outlive the card. Texts that depend on the call or the
// language are left to render.
ActiveCallCard::ActiveCallCard(ActiveCallOverlayState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(L("activeCallCard"));
    auto* column = new QVBoxLayout(this);
    // The margin is the room paintEvent needs for the shadow; the header therefore begins at the
    // card's edge, not the widget's.
    column->setContentsMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(L("callHeader"));
    // The gradient behind the header is painted by the card, which takes the band's height from
    // this widget's geometry.
    m_header->setProperty("surface", L("colourBand"));
    auto* band = new QHBoxLayout(m_header);
    band->setContentsMargins(kPadding, 12, 10, 12);
    band->setSpacing(12);
    m_icon = new QLabel(m_header);
    m_icon->setObjectName(L("callIcon"));
    m_icon->setFixedSize(kIconCircle, kIconCircle);
    band->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(m_header);
    m_title->setObjectName(L("callTitle"));
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Bold);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 1);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    m_dot = new PulseDot(m_header);
    statusRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_headerStatus = new QLabel(m_header);
    m_headerStatus->setObjectName(L("callHeaderStatus"));
    m_headerStatus->setWordWrap(true);
    statusRow->addWidget(m_headerStatus, 1);
    titles->addLayout(statusRow);
    band->addLayout(titles, 1);
    // The band's colours are fixed whatever the theme: its texts are white on it.
    for (QLabel* onBand : {m_title, m_headerStatus}) {
        QPalette white = onBand->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        onBand->setPalette(white);
    }
    m_close = new QToolButton(m_header);
    m_close->setObjectName(L("callClose"));
    m_close->setIcon(icons::icon(L("close"), Qt::white));
    m_close->setIconSize(QSize(20, 20));
    m_close->setAutoRaise(true);
    // A tool button takes focus by Tab only unless told otherwise; this lets a click focus it as
    // well.
    m_close->setFocusPolicy(Qt::StrongFocus);
    band->addWidget(m_close, 0, Qt::AlignTop);
    column->addWidget(m_header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kPadding, 14, kPadding, 14);
    body->setSpacing(10);
    auto* nameRow = new QHBoxLayout;
    // Kept because render has to swap the badge inside this row.
    m_nameRow = nameRow;
    nameRow->setSpacing(8);
    m_name = new ElidedLabel(QString(), this);
    m_name->setObjectName(L("callName"));
    QFont nameFont = m_name->font();
    nameFont.setWeight(QFont::Bold);
    nameFont.setPointSizeF(nameFont.pointSizeF() + 2);
    m_name->setFont(nameFont);
    // The name takes the spare width and is the part that gives way when the row is tight, beside
    // the badge.
    nameRow->addWidget(m_name, 1);
    m_badge = new Pill(i18n::tr(L("call.newLead")), badgeColour(), false, this);
    m_badge->setObjectName(L("callNewLead"));
    nameRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    body->addLayout(nameRow);
    m_number = new QLabel(this);
    m_number->setObjectName(L("callNumber"));
    // Shown literally, so characters that look like markup in the number are not interpreted.
    m_number->setTextFormat(Qt::PlainText);
    m_number->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(m_number);

    auto* figures = new QWidget(this);
    figures->setProperty("surface", L("field"));
    figures->setAttribute(Qt::WA_StyledBackground);
    auto* figureRow = new QHBoxLayout(figures);
    figureRow->setContentsMargins(12, 10, 12, 10);
    figureRow->setSpacing(12);
    m_duration = stat(figureRow, &m_durationLabel, figures);
    m_duration->setObjectName(L("callDuration"));
    m_status = stat(figureRow, &m_statusLabel, figures);
    m_status->setObjectName(L("callStatus"));
    m_status->setWordWrap(true);
    body->addWidget(figures);

    m_commentLabel = new QLabel(this);
    m_commentLabel->setWordWrap(true);
    setStyleProperty(m_commentLabel, "textStyle", L("caption"));
    body->addWidget(m_commentLabel);
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(L("callComment"));
    // Tab moves on to the buttons instead of inserting a tab character.
    m_comment->setTabChangesFocus(true);
    m_commentLabel->setBuddy(m_comment);
    body->addWidget(m_comment);
    // Each edit is stored at once under the serial of the call on display, so the text is still
    // there when another call takes the card and this one returns.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { m_state.setComment(m_serial, m_comment->toPlainText()); });
    // The layout's size signal also comes when a new width wraps the text differently, which
    // textChanged would miss.
    connect(m_comment->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ActiveCallCard::fitComment);
    // Sets the height for the empty field, before any size change has been signalled.
    fitComment();

    m_buttons = new QWidget(this);
    // In the narrowest window Save goes under "Open contact" rather than cutting either.
    auto* buttonRow = new FlowLayout(m_buttons, 8, 8);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_open = new QPushButton(this);
    m_open->setObjectName(L("callOpenContact"));
    m_open->setProperty("variant", L("outlined"));
    m_open->setIcon(icons::icon(L("person"), Token::text));
    buttonRow->addWidget(m_open);
    m_save = new BusyButton(QString(), 16, this);
    m_save->setObjectName(L("callSave"));
    buttonRow->addWidget(m_save);
    body->addWidget(m_buttons);

    m_more = new QLabel(this);
    m_more->setObjectName(L("callMore"));
    m_more->setTextFormat(Qt::PlainText);
    setStyleProperty(m_more, "tone", L("muted"));
    body->addWidget(m_more);
    column->addLayout(body);

    // The three handlers read m_serial at the moment of the click, so the signal names the call
    // that is on the card then.
    connect(m_close, &QToolButton::clicked, this, [this] { Q_EMIT closeRequested(m_serial); });
    connect(m_open, &QPushButton::clicked, this, [this] { Q_EMIT openContactRequested(m_serial); });
    connect(m_save, &QPushButton::clicked, this, [this] { Q_EMIT saveRequested(m_serial); });
    // The rights decide whether the comment part is visible, the language changes the texts, and
    // the theme changes the badge's colour; each of them needs a full render.
    followRights(this, [this] { render(); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &ActiveCallCard::render);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &ActiveCallCard::render);
    // Comes last, since render uses all the widgets made above.
    render();
}

void ActiveCallCard::render()
{
    // Without an entry the widgets keep their old content and only the serial is cleared. An entry
    // that comes up afterwards differs from 0, so its comment is loaded afresh.
    const CallEntry* entry = m_state.shown();
    if (!entry) {
        m_serial = 0;
        return;
    }
    const bool ended = entry->ended();
    const bool outgoing = entry->outgoing();
    const QString status = entry->data.value(L("call_status")).toString();

    // An index into kBands, so it must stay between 0 and 2. Ended wins over the direction: an
    // ended outgoing call gets 2, not 1.
    m_tone = ended ? 2 : (outgoing ? 1 : 0);
    m_icon->setPixmap(iconDisc(ended ? L("call_end") : (outgoing ? L("call_made") : L("call_received")), devicePixelRatioF()));
    if (ended) {
        // Both statuses count as missed in the title; any other ended call is simply titled as
        // ended.
        const bool missed = status == u"missed" || status == u"no_answer";
        m_title->setText(i18n::tr(missed ? L("call.missedCall") : L("call.callEnded")));
    } else {
        m_title->setText(i18n::tr(outgoing ? L("call.outgoing") : L("call.incoming")));
    }
    // The same line goes into the header and the figures box. A live call reads as in progress
    // whatever its status field says.
    const QString statusLine = ended ? ActiveCallOverlayState::statusText(status) : i18n::tr(L("call.inProgress"));
    m_dot->setVisible(!ended);
    m_headerStatus->setText(statusLine);
    m_close->setToolTip(i18n::tr(L("common.close")));
    m_close->setAccessibleName(i18n::tr(L("common.close")));

    const QString name = entry->contactName();
    m_name->setFullText(name.isEmpty() ? i18n::tr(L("call.unknown")) : name);
    const QString badge = i18n::tr(L("call.newLead"));
    // Compared first, so that an ordinary render leaves the badge and the layout alone.
    if (m_badge->label() != badge || m_badge->colour() != badgeColour()) {
        // A pill keeps its label and colour: another language or theme takes a new one in its place.
        Pill* renamed = new Pill(badge, badgeColour(), false, this);
        renamed->setObjectName(m_badge->objectName());
        // replaceWidget returns the old layout item, which now belongs to the caller, and does not
        // delete the old widget. Hence the two deletes, one for the item and one for the pill.
        delete m_nameRow->replaceWidget(m_badge, renamed);
        delete m_badge;
        m_badge = renamed;
    }
    // Set after the swap, so that a replacement also gets the right visibility.
    m_badge->setVisible(entry->isNewLead());
    const QString number = entry->number();
    m_number->setText(number.isEmpty() ? L("—") : number);
    m_durationLabel->setText(i18n::tr(L("call.duration")));
    m_statusLabel->setText(i18n::tr(L("call.status")));
    m_status->setText(statusLine);

    const bool comments = mayComment();
    m_commentLabel->setVisible(comments);
    m_comment->setVisible(comments);
    m_save->setVisible(comments);
    m_commentLabel->setText(i18n::tr(L("call.commentLabel")));
    m_comment->setPlaceholderText(i18n::tr(L("call.commentPlaceholder")));
    if (entry->serial != m_serial) {
        // Another call came up: its own comment, not the one typed for the call before.
        m_serial = entry->serial;
        // Filling the field would otherwise emit textChanged and write the text back to the state
        // as if it had been typed. Only the field's own signals are blocked: the document layout
        // still reports its size, so the height is fitted.
        const QSignalBlocker quiet(m_comment);
        m_comment->setPlainText(entry->comment);
    }
    m_comment->setReadOnly(false);
    // Once the comment is saved the field is locked; while saving is still under way it stays
    // enabled.
    m_comment->setEnabled(!entry->saved);

    m_open->setText(i18n::tr(L("call.openContact")));
    m_save->setLabel(i18n::tr(entry->saved ? L("call.saved") : L("call.save")));
    m_save->setIcon(icons::icon(entry->saved ? L("check") : L("save"), Qt::white));
    m_save->setBusy(entry->saving);
    // Follows setBusy so that this line has the last word on whether the button can be pressed,
    // which is neither during saving nor after it.
    m_save->setEnabled(!entry->saving && !entry->saved);
    // The style is set again only when the variant changes. An unset property reads as an empty
    // string, so an unsaved call leaves a fresh button untouched.
    if (m_save->property("variant").toString() != (entry->saved ? L("success") : QString()))
        setStyleProperty(m_save, "variant", entry->saved ? QVariant(L("success")) : QVariant());

    // The call on the card is not counted: with three entries the line speaks of two more, and
    // with one it is hidden.
    const int others = int(m_state.entries().size()) - 1;
    m_more->setVisible(others > 0);
    if (others > 0)
        m_more->setText(i18n::trCount(L("call.moreCalls"), others));
    renderTime();
    // The band's colour is painted by the card itself, so a changed tone needs a repaint that the
    // child widgets would not ask for.
    update();
}

void ActiveCallCard::renderTime()
{
    // Reads the time from the state's clock and leaves the old text when no call is shown.
    if (const CallEntry* entry = m_state.shown())
        m_duration->setText(ActiveCallOverlayState::elapsed(*entry, m_state.now()));
}

void ActiveCallCard::fitComment()
{
    // As tall as its wrapped lines, from two to five; beyond five it scrolls.
    m_comment->ensurePolished();
    // A plain text layout gives its document height in lines, not pixels. One line is raised to 2,
    // three stay 3, and nine are cut to 5.
    const int lines = std::clamp(int(m_comment->document()->documentLayout()->documentSize().height()),
                                 kMinCommentLines, kMaxCommentLines);
    // Whatever the field has outside its viewport. It does not depend on the text, so repeated
    // fitting does not make the field grow.
    const int frame = m_comment->height() - m_comment->viewport()->height();
    // With a line spacing of 16 and a margin of 4, three lines need 3 * 16 + 8 = 56 pixels before
    // the frame is added.
    const int text = lines * QFontMetrics(m_comment->font()).lineSpacing() + int(2 * m_comment->document()->documentMargin());
    // The measured frame can be too small before the field has been laid out, so twice the frame
    // width is the least that is added.
    m_comment->setFixedHeight(text + std::max(frame, 2 * m_comment->frameWidth()));
}

void ActiveCallCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The extra half pixel puts the one-pixel border on pixel centres, which keeps it sharp. A
    // widget 404 wide gets a card from 12.5 to 391.5.
    const QRectF card = QRectF(rect()).adjusted(kShadowMargin + 0.5, kShadowMargin + 0.5, -kShadowMargin - 0.5,
                                                -kShadowMargin - 0.5);
    // The order matters: shadow, card, band, then the border, so that no fill covers the outline.
    paintCardShadow(p, card, kRadius, kShadowMargin);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, T::card());
    // The header band, clipped by the card's rounded top.
    const QRectF band(card.left(), card.top(), card.width(), m_header->geometry().bottom() + 1 - card.top());
    QLinearGradient gradient(band.topLeft(), band.bottomRight());
    gradient.setColorAt(0, kBands[m_tone].first);
    gradient.setColorAt(1, kBands[m_tone].second);
    QPainterPath bandPath;
    bandPath.addRect(band);
    // The intersection rounds the band's upper corners with the card and leaves its lower edge
    // straight.
    p.fillPath(shape.intersected(bandPath), gradient);
    p.setPen(QPen(T::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

}  // namespace orvo
