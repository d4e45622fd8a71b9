/*
 * Shows the hub as a scrolling page of a title, a subtitle and a grid of cards, and opens an
 * account page when a card is activated. cardDefs() is the one source for both: render() builds
 * the cards from it, and an activated index is looked up in a fresh copy of it, so the order of
 * the list ties a card to its action. A change of language runs render() again, which sets the
 * texts and replaces the cards.
 */
#include "screens/admin/integrations_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/admin/integration_card.h"
#include "screens/comms/email_accounts_screen.h"
#include "screens/shell/pushed_pages.h"
#include "screens/social/social_accounts_screen.h"
#include "screens/telephony/pbx_accounts_screen.h"
#include "utils/spawn.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kPageMargin = 24;
constexpr int kGridMargin = 3;
// Each card keeps room around its face for the lift and the shadow; the faces stand kGap apart.
constexpr int kFaceRoom = IntegrationCard::kShadowRoom;

}  // namespace

IntegrationsScreen::IntegrationsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(L("integrationsScreen"));
    auto* content = new QWidget;
    content->setObjectName(L("integrationsContent"));
    auto* column = new QVBoxLayout(content);
    // Places the card faces, not the card widgets, on the page margin: 24 - 10 - 3 leaves 11, and
    // 11 plus the grid's 3 plus the card's own 10 is 24 again.
    const int side = kPageMargin - kFaceRoom - kGridMargin;
    column->setContentsMargins(side, kPageMargin, side, kPageMargin);
    column->setSpacing(6);
    m_title = ui::plainLabel(QString(), content);
    m_title->setObjectName(L("pageTitle"));  // the name every page gives its title
    m_title->setWordWrap(true);
    m_title->setFont(ui::sizedFont(m_title->font(), 26, QFont::ExtraBold));
    // Title and subtitle have no shadow room of their own, so they are indented by 13 to start on
    // the same line as the faces.
    m_title->setContentsMargins(kFaceRoom + kGridMargin, 0, 0, 0);
    column->addWidget(m_title);
    m_subtitle = ui::plainLabel(QString(), content);
    m_subtitle->setObjectName(L("integrationsSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setProperty("tone", L("muted"));
    m_subtitle->setContentsMargins(kFaceRoom + kGridMargin, 0, 0, 8);
    column->addWidget(m_subtitle);

    CardGridOptions look;
    // The cards' own rooms already hold two faces 20 apart, so the spacing comes to 20 - 2 * 10 =
    // 0. A kGap below twice the room would make it negative.
    look.spacing = kGap - 2 * kFaceRoom;
    look.margins = QMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    look.fitHeight = true;
    // Counts only the width from the first face to the last: a grid 1006 wide has 1006 - 6 - 20 =
    // 980 for its cards and gets three columns.
    look.columnsRule = [](int width) { return columnsFor(width - 2 * kGridMargin - 2 * kFaceRoom); };
    m_grid = new CardGrid(look, content);
    m_grid->setObjectName(L("integrationsGrid"));
    column->addWidget(m_grid);
    column->addStretch(1);
    QScrollArea* scroll = ui::plainScrollArea(content, this);
    scroll->setObjectName(L("integrationsScroll"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(m_grid, &CardGrid::cardActivated, this, [this](int index) {
        const QList<IntegrationCardDef> defs = cardDefs();
        // An index outside the list or a card without an action does nothing; calling an empty
        // std::function would throw.
        if (index >= 0 && index < defs.size() && defs[index].onTap)
            defs[index].onTap();
    });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &IntegrationsScreen::render);
    // The labels were made with empty texts and the grid without cards; this first call fills
    // them.
    render();
}

// The limits are inclusive and tested from the widest down: 980 gives 3, 979 gives 2, 639 gives 1.
int IntegrationsScreen::columnsFor(int available)
{
    if (available >= 980)
        return 3;
    if (available >= 640)
        return 2;
    return 1;
}

QList<IntegrationCardDef> IntegrationsScreen::cardDefs()
{
    return {
        {L("mail_outline"), QColor(0x6366F1), i18n::tr(L("integrations.emailTitle")), i18n::tr(L("integrations.emailDesc")),
         [this] { spawn(openEmail()); }},
        {L("share"), QColor(0xEC4899), i18n::tr(L("integrations.socialTitle")), i18n::tr(L("integrations.socialDesc")),
         [this] { spawn(openSocial()); }},
        {L("phone"), QColor(0x22C55E), i18n::tr(L("integrations.phoneTitle")), i18n::tr(L("integrations.phoneDesc")),
         [this] { spawn(openPhone()); }},
    };
}

void IntegrationsScreen::render()
{
    m_title->setText(i18n::tr(L("nav.company.integrations")));
    m_subtitle->setText(i18n::tr(L("integrations.subtitle")));
    const QList<IntegrationCardDef> defs = cardDefs();
    // The list is captured by value because the factory may be called after render() has returned.
    m_grid->setCards(int(defs.size()), [defs](int index, QWidget* parent) -> QWidget* {
        auto* card = new IntegrationCard(defs[index], parent);
        card->setObjectName(L("integrationCard") + QString::number(index));
        return card;
    });
}

QCoro::Task<> IntegrationsScreen::openEmail()
{
    PageBuilder build = [](PushedPage&) -> QWidget* { return new EmailAccountsScreen; };
    QCoro::Task<> shown = pushOwnHeaderPage(this, std::move(build));
    co_await std::move(shown);  // the hub keeps nothing of the page
}

QCoro::Task<> IntegrationsScreen::openSocial()
{
    // Unlike the other two pages, this one is pushed with a title in its options, the same text as
    // on its card.
    PushPageOptions options;
    options.title = i18n::tr(L("integrations.socialTitle"));  // in the language of the moment
    PageBuilder build = [](PushedPage&) -> QWidget* { return new SocialAccountsScreen; };
    QCoro::Task<std::any> shown = pushPageAny(this, std::move(build), std::move(options));
    co_await std::move(shown);
}

QCoro::Task<> IntegrationsScreen::openPhone()
{
    PageBuilder build = [](PushedPage&) -> QWidget* { return new PbxAccountsScreen; };
    QCoro::Task<> shown = pushOwnHeaderPage(this, std::move(build));
    co_await std::move(shown);  // the hub keeps nothing of the page
}

}  // namespace orvo
