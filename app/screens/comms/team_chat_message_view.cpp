/*
 * Turns one chat record into a painted bubble and keeps its measurements until something changes.
 * The constructor reads the record and creates child widgets for pictures and chips, then
 * relabel() makes the texts that depend on the language and ends in invalidate(). From there
 * naturalWidth() tells layoutFor() how wide the bubble wants to be, and the resulting Geometry
 * serves child placement, painting and hit-testing alike, so they agree on where things lie. The
 * kept geometry and heights are looked up by width alone, so a change of content must go through
 * invalidate() or old sizes stay in use.
 */
#include "screens/comms/team_chat_message_view.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image.h"
#include "widgets/views/snack_bar.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orvo {

namespace {

constexpr int kMargin = 14;     // the row's sides
constexpr int kRowPad = 4;      // above and below the bubble
constexpr int kPadX = 12;       // inside the bubble
constexpr int kPadY = 8;
constexpr int kGap = 4;         // between the parts of a bubble
constexpr int kSeparatorGap = 6;
constexpr int kPictureWidth = 220;
constexpr int kPictureHeight = 150;
constexpr int kChipGap = 4;
// 11 is the 3-wide bar that paintEvent() draws plus 8 of space.
constexpr int kQuoteInset = 11;  // the bar and the space after it
constexpr int kQuotePad = 6;
constexpr int kMinInner = 40;

const QColor kSenderInk(0x93, 0xC5, 0xFD);

int advance(const QFont& font, const QString& text)
{
    // Rounded up, since a width cut to a whole number could leave the text a fraction too little
    // room: 41.2 gives 42.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The body's lines broken at `width`; the layout's height is their sum.
std::shared_ptr<QTextLayout> layOut(const QString& text, const QFont& font, int width, int* height)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    // A word longer than the line, such as a long web address, is broken inside instead of running
    // out of the bubble.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // Keeps the shaped text after endLayout(), because the same layout is drawn again at each
    // repaint.
    layout->setCacheEnabled(true);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The width has to be set before height() is read: it decides which text falls on this
        // line, and the next createLine() goes on from there.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    *height = int(std::ceil(y));
    return layout;
}

// The reaction chips in rows within `width`, from `origin`; the height they take.
int flow(const QList<QWidget*>& chips, const QPoint& origin, int width, QList<QRect>* placed)
{
    // With a width of 100 and three chips 40 wide, the first two start at 0 and 44; the third
    // would end at 88 + 40 = 128, so it starts a new row.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* chip : chips) {
        const QSize size = chip->sizeHint();
        // The test for x > 0 lets a chip wider than the whole row stay on the row it begins,
        // instead of leaving an empty row above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + kChipGap;
            rowHeight = 0;
        }
        // Rectangles are added in the order of the chips, as placeChildren() pairs the two lists
        // by index.
        placed->append(QRect(origin + QPoint(x, y), size));
        x += size.width() + kChipGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return chips.isEmpty() ? 0 : y + rowHeight;
}

}  // namespace

// Both the record and the context must be set, because they are dereferenced here without a check.
// Fonts, flags and child widgets are made first and relabel() comes last, since it measures and
// places what was built. The children belong to this widget through Qt's parent link; the lists
// only point at them.
TeamChatMessageView::TeamChatMessageView(ChatRecord message, std::optional<QDate> day, std::shared_ptr<const ChatRowContext> context,
                                 QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_context(std::move(context))
{
    setObjectName(QStringLiteral("chatMessage"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_small = ui::sizedFont(font(), 12.5);
    m_smallest = ui::sizedFont(font(), 11);
    m_bold = ui::sizedFont(font(), 12.5, QFont::Bold);
    m_italic = font();
    m_italic.setItalic(true);

    const QJsonObject& m = *m_message;
    m_own = asInt(m.value(QStringLiteral("sender_id"))) == m_context->myUserId;
    m_deleted = asBool(m.value(QStringLiteral("is_deleted")));
    m_edited = asBool(m.value(QStringLiteral("is_edited")));
    m_day = day;
    // An empty m_sender takes no line and no width in the bubble, so the layout needs no further
    // test for own or deleted messages.
    if (!m_own && !m_deleted)
        m_sender = chatPersonName(m);
    const qint64 replyTo = asInt(m.value(QStringLiteral("reply_to_id")));
    // The quote is copied out of the found message once, so later changes to that message do not
    // reach it. An id below 1, or one that is not found, leaves the bubble without a quote.
    if (replyTo >= 1 && !m_deleted && m_context->findMessage) {
        if (const QJsonObject* quoted = m_context->findMessage(replyTo))
            m_quote = Quote{chatPersonName(*quoted), asString(quoted->value(QStringLiteral("body")), QStringLiteral("…"))};
    }
    // For a deleted message the body and the lists of attachments and reactions stay empty, which
    // is why the layout can run over them without asking again.
    if (!m_deleted) {
        m_body = asString(m.value(QStringLiteral("body")));
        // The click handlers below capture these copies, and so use no member of this view.
        const ChatRecord record = m_message;
        const std::shared_ptr<const ChatRowContext> shared = m_context;
        for (const QJsonObject& attachment : chatObjectsOf(m.value(QStringLiteral("attachments")))) {
            const QString url = asString(attachment.value(QStringLiteral("url")));
            // An image without a URL has nothing to load and falls through to a file chip.
            if (asString(attachment.value(QStringLiteral("kind"))) == QLatin1String("image") && !url.isEmpty()) {
                auto* image = new NetworkImage(this);
                image->setObjectName(QStringLiteral("chatPicture"));
                image->setFit(NetworkImage::Fit::cover);
                image->setRadius(8);
                const QString name = asString(attachment.value(QStringLiteral("name")), QStringLiteral("file"));
                image->setToolTip(name);
                image->setAccessibleName(name);
                image->setSource(url);
                // Once it is clear that the picture cannot be shown, its name goes under it.
                connect(image->loader(), &NetworkImageLoader::changed, this, [this] { invalidate(); });
                // Widget and name are added together in both branches, because paintEvent() looks
                // up a failed picture's name by the widget's index.
                m_attachments.append(image);
                m_attachmentNames.append(name);
                continue;
            }
            auto* chip = new ChatFileChip(attachment, m_own, this);
            connect(chip, &QAbstractButton::clicked, chip, [shared, attachment] {
                if (shared->save)
                    shared->save(attachment);
            });
            m_attachments.append(chip);
            m_attachmentNames.append(chip->name());
        }
        for (const ChatReaction& reaction : aggregateChatReactions(m, m_context->myUserId)) {
            auto* chip = new ChatReactionChip(reaction.emoji, reaction.count, reaction.mine, m_own, this);
            // Without a react callback the count is still shown, but the chip cannot be pressed.
            chip->setEnabled(bool(m_context->react));
            const QString emoji = reaction.emoji;
            connect(chip, &QAbstractButton::clicked, chip, [record, shared, emoji] {
                if (shared->react)
                    shared->react(record, emoji);
            });
            m_reactions.append(chip);
        }
    }
    // Single shot, so one long press opens the menu once and does not repeat while the button is
    // held.
    m_press.setSingleShot(true);
    m_press.setInterval(kLongPressMs);
    connect(&m_press, &QTimer::timeout, this, &TeamChatMessageView::openMenu);
    relabel();
}

TeamChatMessageView::~TeamChatMessageView() = default;

// Cards are built anew because they hold texts of their own, and the list is cleared first so that
// repeated calls do not pile them up. It has to end in invalidate(), as a new language can change
// the widths of the time line, the separator and the cards.
void TeamChatMessageView::relabel()
{
    const QJsonObject& m = *m_message;
    // The formatter wants a time as well as a date; noon lies well away from the hours that a
    // daylight-saving change can skip.
    m_separatorText = m_day ? i18n::fmtShortDate(QDateTime(*m_day, QTime(12, 0))) : QString();
    m_deletedText = m_deleted ? i18n::tr(QStringLiteral("chat.deletedMessage")) : QString();
    // Only the parts that exist are joined: a date and the edited mark get a dot between them, one
    // alone stands without it, and with neither the text is empty.
    QStringList time;
    if (const std::optional<QDateTime> at = asDate(m.value(QStringLiteral("created_at"))))
        time << i18n::fmtShortDateTime(*at);
    if (m_edited && !m_deleted)
        time << i18n::tr(QStringLiteral("chat.edited"));
    m_time = time.join(QStringLiteral(" · "));
    m_shares.clear();
    if (!m_deleted) {
        for (const QJsonObject& share : chatObjectsOf(m.value(QStringLiteral("shares"))))
            m_shares.append(ChatShareCard(share, font()));
    }
    // Trimming removes the empty first line that a message without a sender's name would have.
    setAccessibleName(QStringList{m_sender, m_deleted ? m_deletedText : m_body, m_time}.join(QLatin1Char('\n')).trimmed());
    invalidate();
}

// A change of day alters the row's height as well as its text, so it takes the full way through
// relabel(). An equal day returns early and keeps the measurements.
void TeamChatMessageView::setDaySeparator(std::optional<QDate> day)
{
    if (day == m_day)
        return;
    m_day = day;
    relabel();
}

QStringList TeamChatMessageView::shareNames() const
{
    QStringList names;
    for (const ChatShareCard& card : m_shares)
        names << card.name();
    return names;
}

// The kept values are dropped before placeChildren(), which would otherwise place the children by
// the old geometry. updateGeometry() tells the parent layout that the size hints have changed, as
// when a failed picture gains its name line.
void TeamChatMessageView::invalidate()
{
    m_natural = -1;
    m_heights.clear();
    m_geometry = {};
    updateGeometry();
    placeChildren();
    update();
}

// Parts lie below one another, so the widest one decides, without the bubble's padding. The result
// is kept until invalidate() sets it back to -1, which means not measured.
int TeamChatMessageView::naturalWidth() const
{
    if (m_natural >= 0)
        return m_natural;
    int natural = 0;
    if (!m_sender.isEmpty())
        natural = std::max(natural, advance(m_bold, m_sender));
    // The 11 + 6 added here are the same 17 that layoutFor() takes off again to get the width of
    // the quote's text.
    if (m_quote)
        natural = std::max(natural, kQuoteInset + kQuotePad + std::max(advance(m_bold, m_quote->name), advance(m_small, m_quote->body)));
    for (const QString& line : m_body.split(QLatin1Char('\n')))
        natural = std::max(natural, advance(font(), line) + 1);
    if (m_deleted)
        natural = std::max(natural, advance(m_italic, m_deletedText));
    // Pictures count with their fixed width, so the bubble does not change its width when one
    // finishes loading.
    for (QWidget* part : m_attachments)
        natural = std::max(natural, qobject_cast<NetworkImage*>(part) ? kPictureWidth : part->sizeHint().width());
    for (const ChatShareCard& card : m_shares)
        natural = std::max(natural, card.naturalWidth());
    natural = std::max(natural, advance(m_smallest, m_time));
    // Chips are the exception: their widths add up as if all stood in one row. Three chips of 40
    // need 40 + 44 + 44 = 128.
    int chips = 0;
    for (QWidget* chip : m_reactions)
        chips += chip->sizeHint().width() + (chips > 0 ? kChipGap : 0);
    m_natural = std::max(natural, chips);
    return m_natural;
}

// Walks down the row with y, giving each part its rectangle. It leaves m_geometry alone, so
// heightForWidth() can try other widths without disturbing what is on screen.
TeamChatMessageView::Geometry TeamChatMessageView::layoutFor(int width) const
{
    Geometry g;
    g.width = width;
    int y = kRowPad;
    const QFontMetrics small(m_small);
    if (m_day) {
        g.separator = QRect(kMargin, y, std::max(0, width - 2 * kMargin), small.height() + 12);
        // QRect::bottom() is the last row inside the rectangle, hence the 1: a separator at 4 with
        // height 28 has its bottom at 31, and the bubble starts at 38.
        y = g.separator.bottom() + 1 + kSeparatorGap;
    }
    // A row 600 wide gives min(420, 572) - 24 = 396. For a row 60 wide the sum would be 8, so the
    // lower limit of 40 holds and the bubble is wider than the row.
    const int maxInner = std::max(kMinInner, std::min(kBubbleMaxWidth, width - 2 * kMargin) - 2 * kPadX);

    // The bubble is as wide as its widest part needs, up to its most.
    const int inner = std::clamp(naturalWidth(), 1, maxInner);

    const int bubbleWidth = inner + 2 * kPadX;
    // An own bubble is placed from the right: in a row of 600, a bubble 224 wide starts at 362 and
    // leaves the margin of 14.
    const int left = m_own ? width - kMargin - bubbleWidth : kMargin;
    const int top = y;
    const int x = left + kPadX;
    y += kPadY;
    bool first = true;
    // Gives the top of the next part and moves y past it, with a gap before each part but the
    // first. Call it once per part, in the order they are shown.
    const auto next = [&](int height) {
        if (!first)
            y += kGap;
        first = false;
        const int at = y;
        y += height;
        return at;
    };
    const QFontMetrics bold(m_bold);
    if (!m_sender.isEmpty()) {
        g.sender = QRect(x, next(bold.height()), inner, bold.height());
        g.senderShown = ui::elideRight(bold, m_sender, inner);
    }
    if (m_quote) {
        const QFontMetrics body(m_small);
        const int textWidth = std::max(1, inner - kQuoteInset - kQuotePad);
        g.quoteNameShown = ui::elideRight(bold, m_quote->name, textWidth);
        g.quoteBodyShown = elideToLines(m_quote->body, m_small, textWidth, 2);
        // The height follows the lines the elided text really has. With a name 16 high and a line
        // spacing of 15, two lines give 12 + 16 + 2 + 30 = 60.
        const int lines = std::clamp(int(g.quoteBodyShown.count(QLatin1Char('\n'))) + 1, 1, 2);
        const int height = 2 * kQuotePad + bold.height() + 2 + lines * body.lineSpacing();
        g.quote = QRect(x, next(height), inner, height);
    }
    if (m_deleted) {
        const int height = QFontMetrics(m_italic).height();
        g.body = QRect(x, next(height), inner, height);
    } else if (!m_body.isEmpty()) {
        int height = 0;
        // The layout has to come first, because it yields the height that next() needs. It is kept
        // in the geometry so that painting does not break the lines again.
        g.text = layOut(m_body, font(), inner, &height);
        g.body = QRect(x, next(height), inner, height);
    }
    for (QWidget* part : m_attachments) {
        if (auto* image = qobject_cast<NetworkImage*>(part)) {
            const bool failed = image->loader()->status() == NetworkImageLoader::Status::failed;
            // A failed picture's box grows by a gap and one text line; the widget itself keeps the
            // plain picture height.
            const int height = kPictureHeight + (failed ? kGap + small.height() : 0);
            g.attachments.append(QRect(x, next(height), std::min(kPictureWidth, inner), height));
            continue;
        }
        const QSize size = part->sizeHint();
        g.attachments.append(QRect(x, next(size.height()), std::min(size.width(), inner), size.height()));
    }
    for (const ChatShareCard& card : m_shares)
        g.shares.append(QRect(x, next(card.height()), std::min(card.naturalWidth(), inner), card.height()));
    const int timeHeight = QFontMetrics(m_smallest).height();
    g.time = QRect(x, next(timeHeight), inner, timeHeight);
    if (!m_reactions.isEmpty()) {
        // next(0) claims only the gap, since the height is not known until flow() has placed the
        // rows. With y at 100 the chips start at 106, and one row 24 high moves y to 130.
        const int at = next(0) + 2;
        y = at + flow(m_reactions, QPoint(x, at), inner, &g.reactions);
    }
    y += kPadY;
    g.bubble = QRect(left, top, bubbleWidth, y - top);
    g.height = y + kRowPad;
    return g;
}

// A cleared geometry has width -1, which no widget has, so the first call after invalidate()
// always lays out again. The reference shows new contents after a resize or invalidate(), so don't
// hold on to it.
const TeamChatMessageView::Geometry& TeamChatMessageView::geometry() const
{
    if (m_geometry.width != width())
        m_geometry = layoutFor(width());
    return m_geometry;
}

// A parent layout may ask for several widths in turn, so the last four answers are kept and the
// oldest is dropped. The current geometry is reused when its width matches.
int TeamChatMessageView::heightForWidth(int width) const
{
    for (const auto& [w, h] : m_heights) {
        if (w == width)
            return h;
    }
    const int height = width == m_geometry.width ? m_geometry.height : layoutFor(width).height;
    m_heights.append({width, height});
    if (m_heights.size() > 4)
        m_heights.removeFirst();
    return height;
}

// The height follows the width the list gives (heightForWidth); each height is worked out once
// per width and kept.
QSize TeamChatMessageView::sizeHint() const
{
    const int width = kBubbleMaxWidth + 2 * kMargin;
    return {width, heightForWidth(width)};
}

QSize TeamChatMessageView::minimumSizeHint() const
{
    // 28 + 24 + 40 = 92, the narrowest row in which the smallest bubble still keeps both margins.
    const int width = 2 * kMargin + 2 * kPadX + kMinInner;
    return {width, heightForWidth(width)};
}

QRect TeamChatMessageView::bubbleRect() const
{
    return geometry().bubble;
}

void TeamChatMessageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

// Runs after each resize and each invalidate(), because the children are placed by hand and no Qt
// layout moves them.
void TeamChatMessageView::placeChildren()
{
    if (width() <= 0)
        return;
    const Geometry& g = geometry();
    for (qsizetype i = 0; i < m_attachments.size() && i < g.attachments.size(); ++i) {
        QRect box = g.attachments.at(i);
        // The box is cut back to the picture, leaving the strip below uncovered: a child widget
        // would hide the name that paintEvent() draws there.
        if (qobject_cast<NetworkImage*>(m_attachments.at(i)))
            box.setHeight(kPictureHeight);
        m_attachments.at(i)->setGeometry(box);
    }
    for (qsizetype i = 0; i < m_reactions.size() && i < g.reactions.size(); ++i)
        m_reactions.at(i)->setGeometry(g.reactions.at(i));
}

void TeamChatMessageView::paintEvent(QPaintEvent*)
{
    const Geometry& g = geometry();
    const ChatInk ink = chatInk(m_own);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    if (!g.separator.isNull()) {
        p.setFont(m_small);
        const int textWidth = advance(m_small, m_separatorText);
        const int middle = g.separator.center().y();
        const int gap = 10;
        // For a text 60 wide centred at 300, the left line ends at 260 and the right one starts at
        // 340. The limits in the two calls keep a line from running backwards when the text nearly
        // fills the row.
        const int start = g.separator.center().x() - textWidth / 2 - gap;
        p.setPen(T::border());
        p.drawLine(g.separator.left(), middle, std::max(g.separator.left(), start), middle);
        p.drawLine(std::min(g.separator.right(), start + textWidth + 2 * gap), middle, g.separator.right(), middle);
        p.setPen(T::muted());
        p.drawText(g.separator, Qt::AlignCenter, m_separatorText);
    }

    p.setPen(Qt::NoPen);
    p.setBrush(m_own ? T::accentDark() : T::cardHover());
    p.drawRoundedRect(QRectF(g.bubble), 12, 12);

    if (!g.sender.isNull()) {
        p.setFont(m_bold);
        p.setPen(kSenderInk);
        p.drawText(g.sender, Qt::AlignLeft | Qt::AlignVCenter, g.senderShown);
    }
    if (m_quote && !g.quote.isNull()) {
        const QRect& q = g.quote;
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(ink.text, 0.06));
        p.drawRoundedRect(QRectF(q), 6, 6);
        p.setBrush(ink.accent);
        p.drawRoundedRect(QRectF(q.left(), q.top(), 3, q.height()), 1.5, 1.5);
        // Must stay the same sum as in layoutFor(), which shortened the name and the body to
        // exactly this width.
        const int textWidth = std::max(1, q.width() - kQuoteInset - kQuotePad);
        const QFontMetrics name(m_bold);
        p.setFont(m_bold);
        p.setPen(ink.accent);
        p.drawText(QRect(q.left() + kQuoteInset, q.top() + kQuotePad, textWidth, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   g.quoteNameShown);
        p.setFont(m_small);
        p.setPen(ink.muted);
        const QRect body(q.left() + kQuoteInset, q.top() + kQuotePad + name.height() + 2, textWidth,
                         q.height() - 2 * kQuotePad - name.height() - 2);
        p.drawText(body, Qt::AlignLeft | Qt::AlignTop, g.quoteBodyShown);
    }
    if (m_deleted) {
        p.setFont(m_italic);
        p.setPen(ink.muted);
        p.drawText(g.body, Qt::AlignLeft | Qt::AlignVCenter, m_deletedText);
    } else if (g.text) {
        // The layout carries its own font and takes only the colour from the painter's pen, so no
        // font is set here.
        p.setPen(ink.text);
        g.text->draw(&p, g.body.topLeft());
    }
    const QFontMetrics small(m_small);
    for (qsizetype i = 0; i < m_attachments.size() && i < g.attachments.size(); ++i) {
        auto* image = qobject_cast<NetworkImage*>(m_attachments.at(i));
        // Pictures in other states paint themselves as child widgets; only a failed one needs its
        // name from here.
        if (!image || image->loader()->status() != NetworkImageLoader::Status::failed)
            continue;
        const QRect& box = g.attachments.at(i);
        const QString& name = m_attachmentNames.at(i);
        p.setFont(m_small);
        p.setPen(ink.muted);
        p.drawText(QRect(box.left(), box.top() + kPictureHeight + kGap, box.width(), small.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   ui::elideRight(small, name, box.width()));
    }
    for (qsizetype i = 0; i < m_shares.size() && i < g.shares.size(); ++i)
        m_shares.at(i).paint(p, g.shares.at(i), ink);
    if (!m_time.isEmpty()) {
        p.setFont(m_smallest);
        p.setPen(ink.muted);
        p.drawText(g.time, (m_own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, m_time);
    }
}

// The row is wider than its bubble, so this keeps presses on the empty side or on the separator
// from opening a menu.
bool TeamChatMessageView::inBubble(const QPoint& at) const
{
    return geometry().bubble.contains(at);
}

void TeamChatMessageView::openMenu()
{
    if (!m_deleted && m_context->openMenu)
        m_context->openMenu(m_message);
}

// Outside the bubble the base class leaves the event unaccepted, and the parent gets a chance to
// handle it. Inside, it is accepted even if openMenu() then finds nothing to show.
void TeamChatMessageView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!inBubble(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    openMenu();
}

// The menu opens from the timer, not from the release: it appears once the left button has been
// held for kLongPressMs.
void TeamChatMessageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && inBubble(event->position().toPoint()))
        m_press.start();
    QWidget::mousePressEvent(event);
}

void TeamChatMessageView::mouseReleaseEvent(QMouseEvent* event)
{
    m_press.stop();
    QWidget::mouseReleaseEvent(event);
}

// Any movement ends the long press, so dragging does not open the menu. Without mouse tracking,
// moves arrive only while a button is down.
void TeamChatMessageView::mouseMoveEvent(QMouseEvent* event)
{
    m_press.stop();
    QWidget::mouseMoveEvent(event);
}

}  // namespace orvo
