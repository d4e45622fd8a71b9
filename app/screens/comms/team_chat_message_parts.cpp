/*
 * Draws the parts of a chat message: emoji pictures, file and reaction chips and the card of a
 * shared contact, with the colours and initials they need. The chips are buttons that paint
 * themselves, while the card is a plain object that measures itself and paints into a box its
 * caller supplies. Measuring and painting repeat the same sums over the same fonts and gaps, so a
 * change to one has to be made in the other. Emoji are rendered once per size and pixel ratio and
 * then served from a cache shared by all callers.
 */
#include "screens/comms/team_chat_message_parts.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_rules.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/pill.h"

#include <QApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace orvo {

namespace {

constexpr int kChipHeight = 34;
constexpr int kChipMaxWidth = 260;
constexpr int kChipText = 12 + 18 + 8;  // before the name: padding, icon, gap
constexpr int kCardPad = 10;
constexpr int kCardAvatar = 40;
constexpr int kCardGap = 10;
constexpr int kLineIcon = 14;

const QColor kCustomerInk(0x16, 0x65, 0x34);
const QColor kLeadInk(0x92, 0x40, 0x0E);
const QColor kOwnAccent(0xBF, 0xDB, 0xFE);

// The first letter whole, also one outside the basic plane, upper-cased; "?" for a blank name.

}  // namespace

QString chatInitialLetter(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // A letter outside the basic plane takes two UTF-16 units, and cutting after the first would
    // leave half a pair.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

std::optional<PillStyle> chatContactTypePill(const QString& type)
{
    if (type.isEmpty())
        return std::nullopt;
    // Any type other than "customer" that is not empty gets the lead's label and colour.
    const bool customer = type == QLatin1String("customer");
    return PillStyle{i18n::tr(customer ? QStringLiteral("contacts.customer") : QStringLiteral("contacts.lead")),
                     customer ? kCustomerInk : kLeadInk, false};
}

// The chips call this at each paint and store no colours, so they follow the theme that is current
// then.
ChatInk chatInk(bool own)
{
    if (own)
        return {QColor(kOnAccentRgb), ui::tinted(QColor(kOnAccentRgb), 0.75), kOwnAccent};
    return {T::text(), T::muted(), T::accent()};
}

QFont chatEmojiFont(const QFont& base)
{
    QFont font = base;
    QStringList families = base.families();
    // A font may carry just a single family name, which is then used as the list. The emoji font
    // goes in front, and the base families stay behind it for characters it lacks.
    if (families.isEmpty())
        families << base.family();
    families.prepend(QStringLiteral("Noto Color Emoji"));
    font.setFamilies(families);
    return font;
}

QPixmap chatEmojiPixmap(const QString& emoji, const QFont& base)
{
    static QHash<QString, QPixmap> cache;
    const qreal dpr = qApp->devicePixelRatio();
    // The pixel size is -1 for a font set in points, so the point size stands in for it. A font of
    // 18 at ratio 2 gives a key ending in "/18/2"; the ratio is included so that a picture made
    // for one screen scale is not reused at another.
    const QString key = emoji + QLatin1Char('/') + QString::number(base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF()) +
                        QLatin1Char('/') + QString::number(dpr);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QFont font = chatEmojiFont(base);
    const QFontMetricsF metrics(font);
    // Rounded up so that no fraction of the glyph is cut off: an advance of 22.4 gives 23.
    const QSize size(int(std::ceil(metrics.horizontalAdvance(emoji))), int(std::ceil(metrics.height())));
    // Allocated in device pixels but drawn in logical ones: 23 by 24 at ratio 2 becomes 46 by 48.
    // A new pixmap has undefined content, so it is cleared before drawing.
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    {
        // The painter has a scope of its own, so it has finished before the picture is copied into
        // the cache.
        QPainter p(&picture);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(QPointF(0, 0), QSizeF(size)), Qt::AlignCenter, emoji);
    }
    // Reactions may bring any emoji along: the cache stays small.
    if (cache.size() >= 256)
        cache.clear();
    // Inserted after the clearing, so the new picture is kept and the cache never exceeds 256.
    // Pictures handed out earlier stay valid, as each copy shares its data.
    cache.insert(key, picture);
    return picture;
}

// Changes only the text role of the widget's own palette and leaves its other colours as they are.
void setChatInk(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QString chatAttachmentIcon(const QString& kind)
{
    if (kind == QLatin1String("video"))
        return QStringLiteral("videocam");
    if (kind == QLatin1String("audio"))
        return QStringLiteral("music_note");
    return QStringLiteral("description");
}

ChatFileChip::ChatFileChip(const QJsonObject& attachment, bool own, QWidget* parent)
    : PaintedButton(parent)
    , m_attachment(attachment)
    , m_name(asString(attachment.value(QStringLiteral("name")), QStringLiteral("file")))
    , m_icon(chatAttachmentIcon(asString(attachment.value(QStringLiteral("kind")))))
    , m_own(own)
{
    setObjectName(QStringLiteral("chatFileChip"));
    setToolTip(m_name);
    setAccessibleName(m_name);
}

QSize ChatFileChip::sizeHint() const
{
    // A name 100 wide gives 38 + 100 + 14 = 152; one 400 wide is capped at 260 and elided when
    // painted. The 14 is the right margin that paintEvent() leaves.
    return {std::min(kChipMaxWidth, kChipText + fontMetrics().horizontalAdvance(m_name) + 14), kChipHeight};
}

QSize ChatFileChip::minimumSizeHint() const
{
    // Leaves 40 - 14 = 26 pixels for the elided name.
    return {kChipText + 40, kChipHeight};
}

void ChatFileChip::paintEvent(QPaintEvent*)
{
    const ChatInk ink = chatInk(m_own);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(hasFocus() ? QPen(ink.accent, 1.5) : Qt::NoPen);
    p.setBrush(ui::tinted(ink.text, underMouse() || isDown() ? 0.16 : 0.10));
    // Drawn in by half the pen's width, so the focus ring of 1.5 is not clipped at the widget's
    // edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 9, 9);
    p.drawPixmap(12, (height() - 18) / 2, icons::pixmap(m_icon, ink.accent, 18));
    p.setPen(ink.text);
    const QRect text = rect().adjusted(kChipText, 0, -14, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, ui::elideRight(fontMetrics(), m_name, text.width()));
}

ChatReactionChip::ChatReactionChip(const QString& emoji, int count, bool mine, bool own, QWidget* parent)
    : PaintedButton(parent), m_emoji(emoji), m_count(count), m_mine(mine), m_own(own)
{
    setObjectName(QStringLiteral("chatReaction"));
    // The text serves the accessible name; painting draws emoji and count separately, each in its
    // own font.
    setText(emoji + QLatin1Char(' ') + QString::number(count));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChatReactionChip::sizeHint() const
{
    const QSize emoji = chatEmojiPixmap(m_emoji, font()).deviceIndependentSize().toSize();
    // An emoji 24 wide and a count 8 wide give 24 + 4 + 8 = 36, and with the side room 54.
    const int width = emoji.width() + 4 + fontMetrics().horizontalAdvance(QString::number(m_count));
    return {width + 18, std::max(emoji.height(), fontMetrics().height()) + 8};
}

void ChatReactionChip::paintEvent(QPaintEvent*)
{
    const ChatInk ink = chatInk(m_own);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Two separate flags are at work: m_mine marks the user's own reaction and picks the fill,
    // m_own marks the user's own message and picks the ink.
    const QColor fill = m_mine ? ui::tinted(T::accent(), 0.25) : ui::tinted(T::card(), 0.5);
    p.setPen(hasFocus() ? QPen(ink.accent, 1.5) : Qt::NoPen);
    p.setBrush(isDown() ? fill.darker(110) : fill);
    const qreal radius = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    // The emoji from the colour font, the count in the text's own.
    const QPixmap emoji = chatEmojiPixmap(m_emoji, font());
    const QSize emojiSize = emoji.deviceIndependentSize().toSize();
    const QString count = QString::number(m_count);
    const int total = emojiSize.width() + 4 + fontMetrics().horizontalAdvance(count);
    // The same sum as in sizeHint(), centred: 36 in a chip of 54 starts at 9.
    const int left = (width() - total) / 2;
    p.drawPixmap(left, (height() - emojiSize.height()) / 2, emoji);
    p.setPen(ink.text);
    // The rectangle is wider than needed on purpose of the left alignment: the count starts right
    // after the gap and is not cut by it.
    p.drawText(QRect(left + emojiSize.width() + 4, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, count);
}

ChatShareCard::ChatShareCard(const QJsonObject& share, const QFont& base)
    : m_name(chatContactName(share))
    , m_nameFont(ui::sizedFont(base, 14, QFont::DemiBold))
    , m_lineFont(ui::sizedFont(base, 12.5))
    , m_pillFont(base)
{
    m_letter = chatInitialLetter(m_name);
    // An empty m_pill means that there is no pill; the measuring and the painting both test for
    // that.
    if (const std::optional<PillStyle> pill = chatContactTypePill(asString(share.value(QStringLiteral("snapshot_contact_type"))))) {
        m_pill = pill->label;
        m_pillColour = pill->colour;
    }
    const struct {
        const char* key;
        const char* icon;
    } lines[] = {{"snapshot_company", "work"}, {"snapshot_phone", "phone"}, {"snapshot_email", "mail"}};
    // The order of the table is the order on the card. Empty fields are skipped, and text and icon
    // are appended together, so one index fits both lists.
    for (const auto& line : lines) {
        const QString text = asString(share.value(QLatin1String(line.key)));
        if (!text.isEmpty()) {
            m_lines << text;
            m_icons << QString::fromLatin1(line.icon);
        }
    }
}

// The widest of the name row and the lines decides. A name of 100 with a pill of 50 needs 156,
// which beats a line of 14 + 6 + 120 = 140, so the card asks for 10 + 40 + 10 + 156 + 10 + 2 =
// 228, if kMaxWidth allows it.
int ChatShareCard::naturalWidth() const
{
    int text = QFontMetrics(m_nameFont).horizontalAdvance(m_name);
    if (!m_pill.isEmpty())
        text += 6 + Pill::sizeFor(m_pill, false, m_pillFont).width();
    const QFontMetrics lines(m_lineFont);
    for (const QString& line : m_lines)
        text = std::max(text, kLineIcon + 6 + lines.horizontalAdvance(line));
    return std::min(kMaxWidth, kCardPad + kCardAvatar + kCardGap + text + kCardPad + 2);
}

// The avatar sets the least height: a name row of 20 without lines still gives 2 * 10 + 40 = 60,
// while three lines of 15 give 20 + 20 + 3 * 18 = 94. The name row is measured with a sample pill,
// so a card without a pill keeps the same height.
int ChatShareCard::height() const
{
    const int name = std::max(QFontMetrics(m_nameFont).height(), Pill::sizeFor(QStringLiteral("X"), false, m_pillFont).height());
    const int lines = int(m_lines.size()) * (QFontMetrics(m_lineFont).height() + 3);
    return 2 * kCardPad + std::max(kCardAvatar, name + lines);
}

void ChatShareCard::paint(QPainter& p, const QRect& box, const ChatInk& ink) const
{
    // The caller's painter gets its font, pen, brush and hints back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::tinted(ink.text, 0.05));
    p.drawRoundedRect(QRectF(box), 12, 12);

    const QRect avatar(box.left() + kCardPad, box.top() + kCardPad, kCardAvatar, kCardAvatar);
    QLinearGradient fill(avatar.topLeft(), avatar.bottomRight());
    fill.setColorAt(0, QColor(0x06, 0xB6, 0xD4));
    fill.setColorAt(1, QColor(0x3B, 0x82, 0xF6));
    p.setBrush(fill);
    p.drawEllipse(avatar);
    p.setFont(ui::sizedFont(m_nameFont, 16, QFont::Bold));
    p.setPen(QColor(kOnAccentRgb));
    p.drawText(avatar, Qt::AlignCenter, m_letter);

    // QRect::right() is the last pixel inside, hence the + 1: in a box starting at 0 the avatar
    // covers 10 to 49 and the text starts at 60.
    const int left = avatar.right() + 1 + kCardGap;
    const int right = box.right() - kCardPad;
    int y = box.top() + kCardPad;
    const QFontMetrics nameMetrics(m_nameFont);
    // Without a pill the size is invalid with a height of -1, so the name alone sets the height of
    // the row.
    const QSize pill = m_pill.isEmpty() ? QSize() : Pill::sizeFor(m_pill, false, m_pillFont);
    const int nameHeight = std::max(nameMetrics.height(), pill.height());
    // The pill's room is taken off first, so a long name is elided and the pill stays whole: 180
    // pixels with a pill of 50 leave 124 for the name.
    const int nameRoom = std::max(0, right - left - (pill.isValid() ? pill.width() + 6 : 0));
    const QString name = ui::elideRight(nameMetrics, m_name, nameRoom);
    p.setFont(m_nameFont);
    p.setPen(ink.text);
    p.drawText(QRect(left, y, nameRoom, nameHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (pill.isValid()) {
        // Placed after the name as drawn, so the pill follows a short name closely.
        const int x = left + nameMetrics.horizontalAdvance(name) + 6;
        Pill::paint(&p, QPoint(x, y + (nameHeight - pill.height()) / 2), m_pill, m_pillColour, false, m_pillFont);
    }
    y += nameHeight;
    const QFontMetrics lineMetrics(m_lineFont);
    p.setFont(m_lineFont);
    p.setPen(ink.muted);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // The gap of 3 and the line height are the step that height() counts for each line.
        y += 3;
        const int h = lineMetrics.height();
        p.drawPixmap(left, y + (h - kLineIcon) / 2, icons::pixmap(m_icons.at(i), ink.muted, kLineIcon));
        // In a very narrow box the width stops at 0 and does not turn negative.
        const QRect text(left + kLineIcon + 6, y, std::max(0, right - left - kLineIcon - 6), h);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, ui::elideRight(lineMetrics, m_lines.at(i), text.width()));
        y += h;
    }
    p.restore();
}

}  // namespace orvo
