/*
 * Draws one notification as a clickable list row: channel badge, title, contact, time, status, and
 * a pill for today or past. The constructor builds the contents from the row and the moment given,
 * and the only part that changes later is the delete button of system rows. Hover and focus events
 * of the row, together with focus events of the button caught by the event filter, all lead to
 * updateDeleteButton(). A click on the button and the Delete key both end in dismissRequested().
 */
#include "screens/home/notif_row_view.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/pill.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// In logical pixels; the unread dot in the constructor is placed relative to it.
constexpr int kBadgeSize = 38;

// A small icon before a line of muted text.
QWidget* iconLine(const QString& iconName, const SubtitleParts& text, const char* objectName, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* icon = new QLabel(line);
    icons::bindLabel(icon, iconName, Token::muted, 14);
    layout->addWidget(icon);
    auto* label = new ElidedLabel(text, line);
    label->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Text"));
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 12.5));
    // The stretch gives the text all width beside the icon, so a long text is shortened and the
    // icon keeps its size.
    layout->addWidget(label, 1);
    return line;
}

}  // namespace

QPixmap notifChannelBadge(const QString& channel, bool muted, int size)
{
    const qreal dpr = qApp->devicePixelRatio();
    // Allocated in device pixels but painted in logical ones: at a ratio of 2, size 38 gives a 76
    // by 76 pixmap, while the drawing below still works with 38.
    QPixmap badge(QSize(size, size) * dpr);
    badge.setDevicePixelRatio(dpr);
    badge.fill(Qt::transparent);
    const QColor colour = muted ? T::muted() : T::accent();
    QPainter p(&badge);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::tinted(colour, 0.15));
    p.drawEllipse(QRectF(0, 0, size, size));
    // The glyph takes 11/20 of the badge in whole numbers: for 38 that is 418 / 20 = 20, placed at
    // (38 - 20) / 2 = 9 from the left and top.
    const int glyph = size * 11 / 20;
    p.drawPixmap(QPoint((size - glyph) / 2, (size - glyph) / 2), icons::pixmap(notifChannelIcon(channel), colour, glyph, dpr));
    return badge;
}

NotifRowView::NotifRowView(const NotifRow& row, bool inToday, const QDateTime& now, QWidget* parent)
    : ClickableRow(parent), m_row(row)
{
    setObjectName(QStringLiteral("notifRow"));
    setTintShape(0, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 12, 10);
    layout->setSpacing(12);

    // The badge, with the unread dot over its top right corner.
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("notifBadge"));
    QPixmap picture = notifChannelBadge(row.channel, row.isRead, kBadgeSize);
    // The painter lives only inside this block, so it has finished with the pixmap before the
    // label receives it.
    if (!row.isRead) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(T::card(), 1.5));
        p.setBrush(T::accent());
        // With a badge of 38 the dot spans 27 to 37 across and 1 to 11 down. The 1.5 wide outline
        // reaches 0.75 further, to 37.75 and 0.25, and so is not cut off at the pixmap's edge. Its
        // card colour sets the dot apart from the badge.
        p.drawEllipse(QRectF(kBadgeSize - 11, 1, 10, 10));
    }
    badge->setPixmap(picture);
    badge->setFixedSize(kBadgeSize, kBadgeSize);
    layout->addWidget(badge, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new ElidedLabel(row.title.isEmpty() ? i18n::tr(QStringLiteral("notifp.action")) : row.title, this);
    title->setObjectName(QStringLiteral("notifTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, row.isRead ? QFont::Medium : QFont::Bold));
    texts->addWidget(title);
    if (!row.contactName.isEmpty())
        texts->addWidget(iconLine(QStringLiteral("person_outline"), SubtitleParts().outside(row.contactName), "notifContact", this));
    // The time is never cut: short of room the status goes under it.
    auto* factsRow = new QWidget(this);
    auto* facts = new FlowLayout(factsRow, 8, 3);
    facts->setContentsMargins(0, 0, 0, 0);
    facts->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (row.at)
        facts->addWidget(iconLine(QStringLiteral("schedule"), SubtitleParts().own(i18n::fmtShortDateTime(*row.at)), "notifTime", factsRow));
    // A pending status gets no pill, so a pill here means that something has already happened to
    // the action.
    if (row.status && *row.status != u"pending") {
        auto* pill = new Pill(notifStatusLabel(*row.status), notifStatusColour(*row.status), false, factsRow);
        pill->setObjectName(QStringLiteral("notifStatus"));
        facts->addWidget(pill);
    }
    texts->addWidget(factsRow);
    layout->addLayout(texts, 1);

    // Being in today wins over being past: a row in today's group whose hour has gone by shows
    // only the today pill.
    if (inToday) {
        auto* pill = new Pill(i18n::tr(QStringLiteral("notifp.today")), Token::accent, false, this);
        pill->setObjectName(QStringLiteral("notifDayPill"));
        layout->addWidget(pill, 0, Qt::AlignVCenter);
    } else if (row.at && *row.at < now) {
        auto* pill = new Pill(i18n::tr(QStringLiteral("notifp.past")), Token::muted, false, this);
        pill->setObjectName(QStringLiteral("notifDayPill"));
        layout->addWidget(pill, 0, Qt::AlignVCenter);
    }
    // Other rows get no button, which is why updateDeleteButton() tests for it first.
    if (row.isSystem()) {
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("notifDelete"));
        m_delete->setIcon(icons::icon(QStringLiteral("delete_outline"), QColor(kErrorRgb)));
        m_delete->setToolTip(i18n::tr(QStringLiteral("common.delete")));
        m_delete->setFocusPolicy(Qt::TabFocus);
        QSizePolicy keep = m_delete->sizePolicy();
        keep.setRetainSizeWhenHidden(true);  // the row keeps its layout when the button comes and goes
        m_delete->setSizePolicy(keep);
        // Focus events of the button go to the button and not to the row, so the row has to watch
        // it to learn of them.
        m_delete->installEventFilter(this);
        connect(m_delete, &QToolButton::clicked, this, &NotifRowView::dismissRequested);
        layout->addWidget(m_delete, 0, Qt::AlignVCenter);
        // Sets the starting state; without it the button would show until the first hover or focus
        // event.
        updateDeleteButton();
    }
    auto* chevron = new QLabel(this);
    icons::bindLabel(chevron, QStringLiteral("chevron_right"), Token::muted, 20);
    layout->addWidget(chevron, 0, Qt::AlignVCenter);
}

void NotifRowView::keyPressEvent(QKeyEvent* event)
{
    // Only system rows can be dismissed. For the others the key goes on to the base class like any
    // other key.
    if (event->key() == Qt::Key_Delete && m_row.isSystem()) {
        event->accept();
        Q_EMIT dismissRequested();
        return;
    }
    ClickableRow::keyPressEvent(event);
}

void NotifRowView::enterEvent(QEnterEvent* event)
{
    // The base class handles the event first here and in the three handlers below, so its own
    // hover and focus handling keeps working.
    ClickableRow::enterEvent(event);
    updateDeleteButton();
}

void NotifRowView::leaveEvent(QEvent* event)
{
    ClickableRow::leaveEvent(event);
    updateDeleteButton();
}

void NotifRowView::focusInEvent(QFocusEvent* event)
{
    ClickableRow::focusInEvent(event);
    updateDeleteButton();
}

void NotifRowView::focusOutEvent(QFocusEvent* event)
{
    ClickableRow::focusOutEvent(event);
    updateDeleteButton();
}

bool NotifRowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_delete && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateDeleteButton();
    // The filter only observes: the event is not consumed here, and the button still reacts to it
    // unless the base class decides otherwise.
    return ClickableRow::eventFilter(watched, event);
}

void NotifRowView::updateDeleteButton()
{
    if (!m_delete)
        return;
    // The button's own focus counts too. When Tab moves from the row to the button, the row loses
    // focus, and without this test the button would vanish just as it is reached.
    m_delete->setVisible(underMouse() || hasFocus() || m_delete->hasFocus());
}

}  // namespace orvo
