// The kit's card views: a grid of template cards (wide with the keyboard's card, narrow with a
// failed further page under it) and a conversation in a card list read from its end, with day
// bands, people's photos and the spinner of older messages above.

#include "screens.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/load_more_row.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/network_image_cache.h"
#include "widgets/views/pill.h"

#include <QHBoxLayout>
#include <QDateTime>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <memory>

using namespace orvo;

namespace {

struct Template {
    const char* name;
    const char* kind;
    const char* icon;
    QRgb colour;
};

constexpr std::array<Template, 8> kTemplates = {{
    {"Ամանորյա զեղչեր — 20 % բոլոր ապրանքների համար", "E-mail", "mail", 0x3B82F6},
    {"Order confirmation", "E-mail", "receipt_long", 0x22C55E},
    {"Напоминание о встрече завтра в 11:00", "SMS", "sms", 0xF59E0B},
    {"Welcome to our loyalty club", "E-mail", "card_giftcard", 0x8B5CF6},
    {"Ձեր պատվերը ճանապարհին է", "SMS", "local_shipping", 0x06B6D4},
    {"Invoice overdue: second notice", "E-mail", "warning", 0xEF4444},
    {"Сезонная распродажа обуви", "Landing page", "web", 0xEC4899},
    {"Feedback after delivery", "Survey", "rate_review", 0x10B981},
}};

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QStringLiteral("muted"));
    return label;
}

// A template card: a coloured picture band with the kind's icon, the name on two lines at most,
// the kind and when it was last changed.
QWidget* templateCard(int index, QWidget* parent)
{
    const Template& t = kTemplates[size_t(index) % kTemplates.size()];
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("templateCard"));
    setStyleProperty(card, "surface", QStringLiteral("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* picture = new QLabel(card);
    picture->setFixedHeight(96);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(icons::pixmap(QString::fromLatin1(t.icon), QColor(t.colour), 40));
    picture->setAutoFillBackground(true);
    QPalette tint = picture->palette();
    tint.setColor(QPalette::Window, ui::tinted(QColor(t.colour), 0.14));
    picture->setPalette(tint);
    column->addWidget(picture);
    // Two lines at most, the rest cut with the whole name as tool tip: the cards are one height.
    auto* name = new ElidedLabel(QString::fromUtf8(t.name), card);
    name->setMaxLines(2);
    name->setFont(ui::sizedFont(name->font(), 14, QFont::DemiBold));
    name->setFixedHeight(name->fontMetrics().lineSpacing() * 2);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(name);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new Pill(QString::fromLatin1(t.kind), QColor(t.colour), false, card));
    foot->addStretch(1);
    foot->addWidget(caption(QStringLiteral("%1 Dec").arg(1 + index % 28), card));
    column->addLayout(foot);
    return card;
}

// A page of `size` with `title` at the top of its column.
std::unique_ptr<QWidget> titledPage(QSize size, const QString& title, QVBoxLayout*& column)
{
    auto page = screens::hostPage(size);
    setStyleProperty(page.get(), "surface", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    column = new QVBoxLayout(page.get());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    auto* heading = ui::plainLabel(title, page.get());
    heading->setProperty("textStyle", QStringLiteral("pageTitle"));
    column->addWidget(heading);
    return page;
}

std::unique_ptr<QWidget> gridPage(QSize size, bool failedPage)
{
    QVBoxLayout* column = nullptr;
    auto page = titledPage(size, QStringLiteral("Templates"), column);
    auto* grid = new CardGrid({}, page.get());
    grid->setCards(failedPage ? 6 : 60, templateCard);
    column->addWidget(grid, 1);
    if (failedPage) {
        LoadMoreRowOptions paging;
        paging.canLoadMore = [] { return false; };
        paging.moreError = [] { return std::optional<QString>(i18n::tr(QStringLiteral("common.loadFailed"))); };
        auto* more = new LoadMoreRow(paging, page.get());
        column->addWidget(more);
        more->render(false);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    } else {
        grid->setFocus(Qt::TabFocusReason);
        grid->setFocusIndex(6);
    }
    return page;
}

struct Message {
    const char* author;
    const char* text;
    bool mine;
};

constexpr std::array<Message, 10> kMessages = {{
    {"Անի Հակոբյան", "Բարև, ստացա՞ք հաճախորդի նամակը։", false},
    {"Davit Sargsyan", "Yes, the order goes out on Monday.", true},
    {"Анна Петрова", "Я подготовлю счёт и отправлю его до обеда.", false},
    {"Անի Հակոբյան", "Շնորհակալություն, սպասում եմ։", false},
    {"Davit Sargsyan", "The warehouse confirmed 40 boxes; the logo print is ready on Friday.", true},
    {"Анна Петрова", "Счёт отправлен.", false},
    {"Անի Հակոբյան", "Հաճախորդը հարցնում է առաքման ժամը։ Կարո՞ղ ենք ասել 10-12-ը։", false},
    {"Davit Sargsyan", "10–12 works for the driver.", true},
    {"Анна Петрова", "Отлично, записала в задачи.", false},
    {"Davit Sargsyan", "Thanks, everyone!", true},
}};

constexpr int kChatRows = 2000;  // a long conversation: only the end is made

// The day of message `index`: the last six today, four yesterday, earlier ones eight a day.
QString dayOf(int index)
{
    const int back = kChatRows - 1 - index;
    if (back < 6)
        return i18n::tr(QStringLiteral("actl.today"));
    if (back < 10)
        return i18n::tr(QStringLiteral("actl.yesterday"));
    return i18n::fmtDate(QDateTime(QDate(2025, 12, 17).addDays(-(back - 10) / 8 - 1), QTime(12, 0)));
}

// One message: the author's avatar (a photo for some), name and time, and the text.
QWidget* messageView(int index, NetworkImageCache* photos, QWidget* parent)
{
    const Message& m = kMessages[size_t(index) % kMessages.size()];
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(10);
    auto* avatar = new InitialsAvatar(QString::fromUtf8(m.author), row);
    if (m.mine)
        photos->showOn(avatar, QStringLiteral("/uploads/avatar-2.png"));
    line->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QHBoxLayout;
    auto* author = ui::plainLabel(QString::fromUtf8(m.author), row);
    author->setFont(ui::sizedFont(author->font(), 13, QFont::DemiBold));
    head->addWidget(author);
    head->addWidget(caption(QStringLiteral("%1:%2").arg(9 + index % 9).arg(index * 7 % 60, 2, 10, QLatin1Char('0')), row));
    head->addStretch(1);
    texts->addLayout(head);
    auto* text = ui::plainLabel(QString::fromUtf8(m.text), row);
    text->setWordWrap(true);
    texts->addWidget(text);
    line->addLayout(texts, 1);
    return row;
}

std::unique_ptr<QWidget> chatPage(QSize size)
{
    QVBoxLayout* column = nullptr;
    auto page = titledPage(size, QStringLiteral("# deliveries"), column);
    auto* card = new QWidget(page.get());
    setStyleProperty(card, "surface", QStringLiteral("card"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* inCard = new QVBoxLayout(card);
    inCard->setContentsMargins(0, 4, 0, 4);
    inCard->setSpacing(0);
    // Older messages are on their way: the row above the list says so.
    LoadMoreRowOptions older;
    older.canLoadMore = [] { return false; };
    auto* more = new LoadMoreRow(older, card);
    inCard->addWidget(more);
    auto* photos = new NetworkImageCache(card);
    auto* list = new CardList(card);
    list->setOpensAtEnd(true);
    list->setRows(
        kChatRows, [photos](int index, QWidget* parent) { return messageView(index, photos, parent); }, dayOf);
    inCard->addWidget(list, 1);
    column->addWidget(card, 1);
    more->render(true);
    return page;
}

// Signs in first: the photos come from the stand-in.
bool shoot(const std::function<std::unique_ptr<QWidget>()>& make, const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    const std::unique_ptr<QWidget> page = make();
    screens::settle(400);  // photos arrive, the list settles at its end
    return screens::save(page.get(), dir, file, size);
}

}  // namespace

ORVO_SCREEN_PAGE("widgets-card-grid", [](const QString& dir, const QString& file) {
    return shoot([] { return gridPage(screens::kWindowSize, false); }, dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("widgets-card-grid-narrow", [](const QString& dir, const QString& file) {
    const QSize narrow(360, 760);
    return shoot([narrow] { return gridPage(narrow, true); }, dir, file, narrow);
});

ORVO_SCREEN_PAGE("widgets-card-list-chat", [](const QString& dir, const QString& file) {
    const QSize size(900, 700);
    return shoot([size] { return chatPage(size); }, dir, file, size);
});

ORVO_SCREEN_PAGE("widgets-card-list-chat-narrow", [](const QString& dir, const QString& file) {
    const QSize narrow(360, 700);
    return shoot([narrow] { return chatPage(narrow); }, dir, file, narrow);
});
