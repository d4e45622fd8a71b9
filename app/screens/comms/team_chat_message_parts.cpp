#include "screens/comms/team_chat_message_parts.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_rules.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/network_image.h"
#include "widgets/views/pill.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kPictureWidth = 220;
constexpr int kPictureHeight = 150;
constexpr int kChipHeight = 34;
constexpr int kChipMaxWidth = 260;
constexpr int kCardMaxWidth = 300;
constexpr int kCardAvatar = 40;

const QColor kCustomerInk(0x16, 0x65, 0x34);
const QColor kLeadInk(0x92, 0x40, 0x0E);

// A file of a message: its kind's icon and its name on a rounded chip. Enter, Space or a click
// saves it.
class FileChip : public ChatButton {
public:
    FileChip(QString name, const QString& kind, const ChatInk& ink, QWidget* parent)
        : ChatButton(parent), m_name(std::move(name)), m_icon(chatAttachmentIcon(kind)), m_ink(ink)
    {
        setObjectName(QStringLiteral("chatFileChip"));
        setToolTip(m_name);
        setAccessibleName(m_name);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QString name() const { return m_name; }
    QSize sizeHint() const override
    {
        return {std::min(kChipMaxWidth, 12 + 18 + 8 + fontMetrics().horizontalAdvance(m_name) + 14), kChipHeight};
    }
    QSize minimumSizeHint() const override { return {12 + 18 + 8 + 40, kChipHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(hasFocus() ? QPen(m_ink.accent, 1.5) : Qt::NoPen);
        p.setBrush(ui::tinted(m_ink.text, underMouse() || isDown() ? 0.16 : 0.10));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 9, 9);
        p.drawPixmap(12, (height() - 18) / 2, icons::pixmap(m_icon, m_ink.accent, 18));
        p.setPen(m_ink.text);
        const QRect text = rect().adjusted(12 + 18 + 8, 0, -14, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_name, Qt::ElideRight, text.width()));
    }
    bool event(QEvent* event) override
    {
        // The width follows the font the style gives the chip once it is polished.
        if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange)
            updateGeometry();
        return QAbstractButton::event(event);
    }

private:
    QString m_name;
    QString m_icon;
    ChatInk m_ink;
};

// The first letter of a shared contact's name on a cyan-to-blue circle.
class ShareAvatar : public QWidget {
public:
    ShareAvatar(const QString& name, QWidget* parent) : QWidget(parent)
    {
        const QString trimmed = name.trimmed();
        m_letter = trimmed.isEmpty() ? QStringLiteral("?") : initialLetter(trimmed);
        setFixedSize(kCardAvatar, kCardAvatar);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, kCardAvatar, kCardAvatar);
        fill.setColorAt(0, QColor(0x06, 0xB6, 0xD4));
        fill.setColorAt(1, QColor(0x3B, 0x82, 0xF6));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        QFont bold = ui::sizedFont(font(), 16, QFont::Bold);
        p.setFont(bold);
        p.setPen(QColor(kOnAccentRgb));
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    // The first letter whole, also one outside the basic plane, upper-cased.
    static QString initialLetter(const QString& name)
    {
        const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
        return name.left(length).toUpper();
    }

    QString m_letter;
};

// A muted line of a share card: a small icon and the text.
QWidget* shareLine(const QString& icon, const QString& text, const ChatInk& ink, const char* objectName, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* glyph = new QLabel(line);
    glyph->setPixmap(icons::pixmap(icon, ink.muted, 14));
    glyph->setFixedSize(14, 14);
    row->addWidget(glyph);
    auto* label = new ElidedLabel(text, line);
    label->setFont(ui::sizedFont(label->font(), 12.5));
    setChatInk(label, ink.muted);
    row->addWidget(label, 1);
    return line;
}

// The rounded card behind a shared contact: the text colour at 5 %.
class ShareCardFrame : public QWidget {
public:
    ShareCardFrame(const ChatInk& ink, QWidget* parent) : QWidget(parent), m_fill(ui::tinted(ink.text, 0.05)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    QColor m_fill;
};

}  // namespace

QFont chatEmojiFont(const QFont& base)
{
    QFont font = base;
    QStringList families = base.families();
    if (families.isEmpty())
        families << base.family();
    families.prepend(QStringLiteral("Noto Color Emoji"));
    font.setFamilies(families);
    return font;
}

void setChatInk(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

ChatButton::ChatButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ChatButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ChatButton::enterEvent(QEnterEvent*) { update(); }
void ChatButton::leaveEvent(QEvent*) { update(); }

QString chatAttachmentIcon(const QString& kind)
{
    if (kind == QLatin1String("video"))
        return QStringLiteral("videocam");
    if (kind == QLatin1String("audio"))
        return QStringLiteral("music_note");
    return QStringLiteral("description");
}

QWidget* chatAttachmentView(const QJsonObject& attachment, const ChatInk& ink,
                            const std::function<void(const QJsonObject&)>& save, QWidget* parent)
{
    const QString kind = asString(attachment.value(QStringLiteral("kind")));
    const QString url = asString(attachment.value(QStringLiteral("url")));
    const QString name = asString(attachment.value(QStringLiteral("name")), QStringLiteral("file"));
    if (kind == QLatin1String("image") && !url.isEmpty()) {
        auto* box = new QWidget(parent);
        box->setObjectName(QStringLiteral("chatPicture"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* image = new NetworkImage(box);
        image->setObjectName(QStringLiteral("chatPictureImage"));
        image->setFit(NetworkImage::Fit::cover);
        image->setRadius(8);
        image->setFixedSize(kPictureWidth, kPictureHeight);
        image->setToolTip(name);
        image->setSource(url);
        column->addWidget(image);
        // What the picture was, once it is clear that it cannot be shown.
        auto* label = new ElidedLabel(name, box);
        label->setObjectName(QStringLiteral("chatPictureName"));
        label->setMaximumWidth(kPictureWidth);
        setChatInk(label, ink.muted);
        label->hide();
        column->addWidget(label);
        NetworkImageLoader* loader = image->loader();
        QObject::connect(loader, &NetworkImageLoader::changed, label, [label, loader] {
            label->setVisible(loader->status() == NetworkImageLoader::Status::failed);
        });
        return box;
    }
    auto* chip = new FileChip(name, kind, ink, parent);
    QObject::connect(chip, &QAbstractButton::clicked, chip, [save, attachment] {
        if (save)
            save(attachment);
    });
    return chip;
}

QWidget* chatShareCard(const QJsonObject& share, const ChatInk& ink, QWidget* parent)
{
    auto* card = new ShareCardFrame(ink, parent);
    card->setObjectName(QStringLiteral("chatShareCard"));
    card->setMaximumWidth(kCardMaxWidth);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 10, 12, 10);
    row->setSpacing(10);
    const QString name = chatContactName(share);
    row->addWidget(new ShareAvatar(name, card), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* title = new ElidedLabel(name, card);
    title->setObjectName(QStringLiteral("chatShareName"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    setChatInk(title, ink.text);
    head->addWidget(title, 1);
    const QString type = asString(share.value(QStringLiteral("snapshot_contact_type")));
    if (!type.isEmpty()) {
        const bool customer = type == QLatin1String("customer");
        auto* pill = new Pill(i18n::tr(customer ? QStringLiteral("contacts.customers") : QStringLiteral("contacts.leads")),
                              customer ? kCustomerInk : kLeadInk, false, card);
        pill->setObjectName(QStringLiteral("chatSharePill"));
        head->addWidget(pill, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    const struct {
        const char* key;
        const char* icon;
        const char* objectName;
    } lines[] = {{"snapshot_company", "work", "chatShareCompany"},
                 {"snapshot_phone", "phone", "chatSharePhone"},
                 {"snapshot_email", "mail", "chatShareEmail"}};
    for (const auto& line : lines) {
        const QString text = asString(share.value(QLatin1String(line.key)));
        if (!text.isEmpty())
            column->addWidget(shareLine(QString::fromLatin1(line.icon), text, ink, line.objectName, card));
    }
    row->addLayout(column, 1);
    return card;
}

ChatReactionChip::ChatReactionChip(const QString& emoji, int count, bool mine, const ChatInk& ink, QWidget* parent)
    : ChatButton(parent), m_emoji(emoji), m_count(count), m_mine(mine), m_ink(ink)
{
    setObjectName(QStringLiteral("chatReaction"));
    setText(emoji + QLatin1Char(' ') + QString::number(count));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChatReactionChip::sizeHint() const
{
    const QFontMetrics emoji(chatEmojiFont(font()));
    const int width = emoji.horizontalAdvance(m_emoji) + 4 + fontMetrics().horizontalAdvance(QString::number(m_count));
    return {width + 18, std::max(emoji.height(), fontMetrics().height()) + 8};
}

void ChatReactionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_mine ? ui::tinted(T::accent(), 0.25) : ui::tinted(T::card(), 0.5);
    p.setPen(hasFocus() ? QPen(m_ink.accent, 1.5) : Qt::NoPen);
    p.setBrush(isDown() ? fill.darker(110) : fill);
    const qreal radius = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    // The emoji from the colour font, the count in the text's own.
    const QFont emojiFont = chatEmojiFont(font());
    const int emojiWidth = QFontMetrics(emojiFont).horizontalAdvance(m_emoji);
    const QString count = QString::number(m_count);
    const int total = emojiWidth + 4 + fontMetrics().horizontalAdvance(count);
    const int left = (width() - total) / 2;
    p.setPen(m_ink.text);
    p.setFont(emojiFont);
    p.drawText(QRect(left, 0, emojiWidth, height()), Qt::AlignCenter, m_emoji);
    p.setFont(font());
    p.drawText(QRect(left + emojiWidth + 4, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, count);
}

}  // namespace orvo
