/*
 * Shows the website's pages as a grid of cards under a top bar, and opens the editor, preview,
 * delete question, domain dialog and template browser from there. WebsitePagesState holds the
 * data: its changed signal leads to render(), which picks the load view or the grid and rebuilds
 * the cards only when the pages or the rights behind their buttons differ. Those openings are
 * coroutines that first take a ticket from the state's FlowGuard, then await what they opened, and
 * touch the screen afterwards only once a QPointer shows that it still exists.
 */
#include "screens/website/website_pages_screen.h"

#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/shell/pushed_pages.h"
#include "screens/website/media_page_parts.h"
#include "screens/website/page_editor_screen.h"
#include "screens/website/website_controls.h"
#include "screens/website/website_pages_dialogs.h"
#include "screens/website/website_pages_state.h"
#include "screens/website/website_templates_browser.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/follow_rights.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/painted_button.h"
#include "widgets/views/painted_text.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Defined after the includes, so that it cannot replace a name L inside a header; it takes string
// literals only, since QStringLiteral builds its data at compile time.
#define L QStringLiteral

namespace orvo {

namespace {

// Written without an alpha byte: a QColor built from a QRgb ignores alpha and comes out opaque.
constexpr QRgb kBlue = 0x2563EB;
constexpr int kCardHeight = 176;
constexpr int kGap = 16;
constexpr int kSlugPadding = 6;
// Names of the flows. A card's flows add the page id, so previews of two cards can run side by
// side while a second one of the same card is turned away; the domain and the templates have one
// flow each for the whole screen.
constexpr QStringView kDomainFlow = u"domain";
constexpr QStringView kTemplatesFlow = u"templates";
constexpr QStringView kEditFlow = u"edit";
constexpr QStringView kPreviewFlow = u"preview";
constexpr QStringView kDeleteFlow = u"delete";

// The kind decides size as well as colours: the first three keep a fixed size, 34 high, while card
// stretches sideways and may grow taller than its usual 36.
enum class TopBtnKind { ghost, gold, primary, card };

// A button that paints its icon and label in its own colours: the top bar's three kinds, and the
// card's flat buttons (dimmed and inert without an action). A card button too narrow for its
// label beside its icon puts the label under the icon, and grows as high as that needs.
class LabelButton : public PaintedButton, public PaintsText {
public:
    // The colour matters to the card kind alone; paintEvent() replaces it for the top bar's kinds,
    // so those can be given an empty QColor.
    LabelButton(const QString& icon, TopBtnKind kind, QColor colour, QWidget* parent)
        : PaintedButton(parent), m_icon(icon), m_kind(kind), m_colour(colour)
    {
        // Height-for-width makes a layout ask heightForWidth() once it knows the width. A card
        // button needs that, because narrowing it moves the label under the icon and can raise its
        // height.
        QSizePolicy policy(kind == TopBtnKind::card ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        policy.setHeightForWidth(kind == TopBtnKind::card);
        setSizePolicy(policy);
        // Narrower still than its label, a card button cuts it; the whole label is its tool tip.
        if (kind == TopBtnKind::card)
            ui::markElidesText(this);
    }
    void setLabel(const QString& label)
    {
        setText(label);
        setAccessibleName(label);
        if (m_kind == TopBtnKind::card)
            setToolTip(label);
        // Every size below is worked out from the label, so the layout has to measure again; a new
        // label can also move a card button between the beside and the stacked form.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // For a text width of 60 a card button wants 85 by 36, and labelRoom() at 85 is exactly
        // 60. A top bar button wants 108 by 34, which leaves its label a room of 72.
        const int text = textWidth();
        if (m_kind == TopBtnKind::card)
            return QSize(text + 15 + 4 + 6, 36);
        return QSize(text + 18 + 6 + 24, 34);
    }
    QSize minimumSizeHint() const override
    {
        // Top bar buttons never shrink below their hint. A card button with a text width of 60 may
        // shrink to 66, where it is stacked and still has room for the 60; the floor of 40 serves
        // very short labels.
        if (m_kind != TopBtnKind::card)
            return sizeHint();
        // The label under the icon.
        const int width = std::max(40, textWidth() + kStackedPadding);
        return {width, heightForWidth(width)};
    }
    bool hasHeightForWidth() const override { return m_kind == TopBtnKind::card; }
    QList<PaintedText> paintedTexts() const override
    {
        // Cut exactly when the paint shortens it (the advance is rounded, the cut is not).
        const int room = labelRoom();
        const bool cut = ui::elideRight(fontMetrics(), text(), room) != text();
        // Keeps the reported need in step with the cut: a shortened label reports at least one
        // pixel more than its room, even if its rounded advance would just fit, and a whole label
        // never reports more than its room.
        const int need = cut ? std::max(room + 1, fontMetrics().horizontalAdvance(text())) : std::min(room, fontMetrics().horizontalAdvance(text()));
        return {{text(), need, room, m_kind == TopBtnKind::card}};
    }
    int heightForWidth(int width) const override
    {
        // With a font 16 high the stacked form needs 15 + 2 + 16 + 8 = 41; a font up to 11 high
        // stays at 36, the height of the unstacked form.
        if (m_kind != TopBtnKind::card || !isStacked(width))
            return 36;
        return std::max(36, kCardIcon + kStackedGap + fontMetrics().height() + 2 * kStackedMargin);
    }

protected:
    // Paints from back to front: the kind's background, the pressed shade, the icon and label,
    // then the focus ring. The pressed shade therefore darkens the background but not the label.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fg = m_colour;
        // The opacity stays on the painter, so it dims background, icon and label alike. A
        // disabled card button sets its own, with the muted colour, in the switch below.
        if (!isEnabled() && m_kind != TopBtnKind::card)
            p.setOpacity(0.45);
        switch (m_kind) {
        case TopBtnKind::ghost:
            p.setPen(QPen(T::border(), 1));
            p.setBrush(T::field());
            p.drawRoundedRect(box, 8, 8);
            fg = T::text();
            break;
        case TopBtnKind::gold: {
            // The gradient's ends and the dark foreground are fixed colours, not theme ones, so
            // that label and background keep their contrast in whichever theme is set.
            QLinearGradient gradient(box.topLeft(), box.topRight());
            gradient.setColorAt(0, QColor(0xFBBF24));
            gradient.setColorAt(1, QColor(0xD97706));
            p.setPen(Qt::NoPen);
            p.setBrush(gradient);
            p.drawRoundedRect(box, 8, 8);
            fg = QColor(0x1C1917);
            break;
        }
        case TopBtnKind::primary:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(kBlue));
            p.drawRoundedRect(box, 8, 8);
            fg = QColor(Qt::white);
            break;
        case TopBtnKind::card:
            // Testing for disabled first keeps the hover tint off a button that cannot be pressed.
            if (!isEnabled()) {
                fg = T::muted();
                p.setOpacity(0.4);
            } else if (underMouse()) {
                p.setPen(Qt::NoPen);
                p.setBrush(ui::tinted(m_colour, 0.08));
                p.drawRect(box);
            }
            break;
        }
        if (isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 30));
            p.drawRoundedRect(box, 8, 8);
        }
        const bool card = m_kind == TopBtnKind::card;
        // Cut to the same room that paintedTexts() measures with, so what is reported there
        // matches what is drawn here.
        const QString label = ui::elideRight(fontMetrics(), text(), labelRoom());
        if (card && isStacked(width())) {
            // Centres icon and label as one block, but never above the margin: at a height of 41
            // with a font 16 high, (41 - 15 - 2 - 16) / 2 gives 4.
            const int top = std::max(kStackedMargin, (height() - kCardIcon - kStackedGap - fontMetrics().height()) / 2);
            p.drawPixmap((width() - kCardIcon) / 2, top, icons::pixmap(m_icon, fg, kCardIcon, devicePixelRatioF()));
            p.setPen(fg);
            p.drawText(QRect(0, top + kCardIcon + kStackedGap, width(), fontMetrics().height()), Qt::AlignCenter, label);
            paintFocus(p, box);
            return;
        }
        const int icon = card ? kCardIcon : 18;
        const int gap = card ? 4 : 6;
        // Measured on the label after cutting, so that a shortened label is centred by what is
        // really drawn.
        const int content = icon + gap + fontMetrics().horizontalAdvance(label);
        // At least 3 from the left edge, also when icon and label together are wider than the
        // button.
        const int left = std::max(3, (width() - content) / 2);
        p.drawPixmap(left, (height() - icon) / 2, icons::pixmap(m_icon, fg, icon, devicePixelRatioF()));
        p.setPen(fg);
        p.drawText(QRect(left + icon + gap, 0, width() - left - icon - gap, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   label);
        paintFocus(p, box);
    }

private:
    static constexpr int kCardIcon = 15;
    static constexpr int kStackedGap = 2;
    static constexpr int kStackedMargin = 4;
    static constexpr int kStackedPadding = 6;

    // The label's width, whole pixels up (the paint shortens a label by its exact width).
    int textWidth() const { return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 1; }
    // The width the label has to be drawn in: under the icon, or beside it.
    int labelRoom() const
    {
        // Stacked, the icon takes no width and only the padding is lost, 3 on each side. Beside
        // the icon, the icon and the gap are lost too. These numbers belong with those in
        // sizeHint() and paintEvent(): change them together, or labels get cut at the wrong width.
        if (isStacked(width()))
            return width() - kStackedPadding;
        return m_kind == TopBtnKind::card ? width() - kCardIcon - 4 - 6 : width() - 18 - 6 - 12;
    }
    // Whether at `width` the label stands under the icon rather than beside it.
    bool isStacked(int width) const { return m_kind == TopBtnKind::card && width < sizeHint().width(); }
    // Called last in both forms of the button, so the ring lies over everything else.
    void paintFocus(QPainter& p, const QRectF& box) const
    {
        if (!hasFocus())
            return;
        // The painter may still carry the dimming and the background's brush. Without these resets
        // the ring could come out faint, and the brush would fill over the icon and label.
        p.setOpacity(1);
        p.setPen(QPen(T::accent(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
    }

    QString m_icon;
    TopBtnKind m_kind;
    QColor m_colour;
};

// The page card's frame: rounded, bordered, with a blue top edge.
class PageCardFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the middle of a one-pixel pen on pixel centres, which keeps
        // the straight edges sharp.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 14, 14);
        p.fillPath(shape, T::card());
        p.save();
        // The clip makes the blue strip follow the rounded corners. It is lifted again before the
        // outline is drawn, as it would cut off the outer half of the pen.
        p.setClipPath(shape);
        p.fillRect(QRectF(box.left(), box.top(), box.width(), 3), QColor(kBlue));
        p.restore();
        p.setPen(QPen(hasFocus() ? T::accent() : T::border(), hasFocus() ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
};

}  // namespace

// Builds the widgets without their translated texts, connects them, and ends with render(), which
// fills in the texts and reads nearly all of the members set here. Nothing is requested from the
// server yet; that waits for the first showEvent().
WebsitePagesScreen::WebsitePagesScreen(QWidget* parent) : QWidget(parent), m_state(new WebsitePagesState(this))
{
    setObjectName(L("websitePagesScreen"));
    setProperty("surface", L("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(L("websiteTopBar"));
    auto* topRow = new FlowLayout(top, 10, 8);
    topRow->setContentsMargins(kGap, 12, kGap, 12);
    auto* heading = new QWidget(top);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(10);
    auto* tile = new QLabel(heading);
    tile->setFixedSize(38, 38);
    tile->setAlignment(Qt::AlignCenter);
    tile->setProperty("surface", L("accentTint"));
    tile->setPixmap(icons::pixmap(L("language"), QColor(kBlue), 22));
    headingRow->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = new ElidedLabel(QString(), heading);
    // Every page of the shell is titled with the text that names it in the navigation.
    m_title->setObjectName(L("pageTitle"));
    m_title->setFont(ui::sizedFont(m_title->font(), 17, QFont::Bold));
    texts->addWidget(m_title);
    m_domainLine = ui::plainLabel(QString(), heading);
    m_domainLine->setObjectName(L("domainLine"));
    m_domainLine->setWordWrap(true);
    setStyleProperty(m_domainLine, "tone", L("muted"));
    texts->addWidget(m_domainLine);
    headingRow->addLayout(texts, 1);
    heading->setMinimumWidth(220);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    topRow->addWidget(heading);
    auto* domain = new LabelButton(L("link"), TopBtnKind::ghost, QColor(), top);
    domain->setObjectName(L("domainButton"));
    m_domain = domain;
    topRow->addWidget(domain);
    auto* templates = new LabelButton(L("layers"), TopBtnKind::gold, QColor(), top);
    templates->setObjectName(L("templatesButton"));
    m_templates = templates;
    topRow->addWidget(templates);
    auto* newPage = new LabelButton(L("add"), TopBtnKind::primary, QColor(), top);
    newPage->setObjectName(L("newPageButton"));
    m_newPage = newPage;
    topRow->addWidget(newPage);
    m_refresh = headerIconButton(L("refresh"), L("refreshButton"), top);
    topRow->addWidget(m_refresh);
    outer->addWidget(top);
    outer->addWidget(ui::horizontalDivider(this));

    // Holds two pages, the load view and the card grid; render() decides which one is in front.
    m_stack = new QStackedLayout;
    outer->addLayout(m_stack, 1);
    m_loadState = new LoadStateView(this);
    m_loadState->setObjectName(L("pagesLoadState"));
    m_stack->addWidget(m_loadState);
    CardGridOptions grid;
    grid.cardHeight = kCardHeight;
    grid.spacing = kGap;
    grid.margins = QMargins(kGap, kGap, kGap, kGap);
    grid.minCardWidth = 0;
    grid.columnsRule = [](int width) { return WebsitePagesState::columnsFor(width); };
    m_cards = new CardGrid(grid, this);
    m_cards->setObjectName(L("pageCards"));
    m_stack->addWidget(m_cards);

    onPress(domain, [this] { spawn(openDomain()); });
    onPress(templates, [this] { spawn(openTemplates()); });
    onPress(newPage, [this] { spawn(openEditor(std::nullopt)); });
    // Each key has to equal the one its coroutine begins with, or the button would follow a flow
    // that never runs. The new page button uses the edit flow without a page id, as openEditor()
    // does when it gets no id.
    bindToFlow(&m_state->flows(), FlowGuard::key(kDomainFlow), domain);
    bindToFlow(&m_state->flows(), FlowGuard::key(kTemplatesFlow), templates);
    bindToFlow(&m_state->flows(), FlowGuard::key(kEditFlow), newPage);
    connect(m_refresh, &QToolButton::clicked, this, &WebsitePagesScreen::reload);
    connect(m_loadState, &LoadStateView::retryClicked, this, &WebsitePagesScreen::reload);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut works only while the focus is on this screen or a widget inside it, so other
    // pages of the shell can have a refresh key of their own.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &WebsitePagesScreen::reload);
    connect(m_state, &WebsitePagesState::changed, this, &WebsitePagesScreen::render);
    followRights(this, [this] { render(); });
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        // The cards hold translated labels, yet neither pages nor rights change with the language.
        // Emptying the remembered rights, which are otherwise two digits, makes render() get past
        // its early return and build the cards anew.
        m_shownRights.clear();
        render();
    });
    // The state starts out as loading, so this first pass puts the loading view in front before
    // any request is made.
    render();
}

void WebsitePagesScreen::showEvent(QShowEvent* event)
{
    // Only the first showing loads. Coming back to the screen keeps the pages it has, until a
    // refresh or a change made from here loads them again.
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    reload();
}

void WebsitePagesScreen::reload()
{
    // Pressing refresh repeatedly is harmless to the result: each call starts a load of its own,
    // and the state keeps the answer of the latest.
    spawn(m_state->load());
}

// Brings the whole screen in line with the state, the rights and the language. It is run for a
// change of any of them, so it must stay repeatable; the texts are set on each run, the cards only
// when needed.
void WebsitePagesScreen::render()
{
    const AppState& app = AppState::instance();
    m_title->setFullText(i18n::tr(L("nav.marketing.pages")));
    m_domainLine->setText(WebsitePagesState::domainLine(m_state->domainRecord()));
    // The flow row gives the heading its wanted width: the line's own, up to a phone's width.
    m_domainLine->setMinimumWidth(std::min(m_domainLine->fontMetrics().horizontalAdvance(m_domainLine->text()) + 4, 240));
    // The members are plain QAbstractButton pointers because LabelButton is known only in this
    // file. The casts hold as long as the constructor puts LabelButtons into all three.
    static_cast<LabelButton*>(m_domain)->setLabel(i18n::trW(L("wp.domainContext")));
    static_cast<LabelButton*>(m_templates)->setLabel(i18n::trW(L("wp.templates")));
    static_cast<LabelButton*>(m_newPage)->setLabel(i18n::trW(L("wp.newPage")));
    // In the top bar a missing right hides the button, whereas on a card it leaves the button in
    // place but disabled.
    m_domain->setVisible(app.can(L("pages.edit")));
    m_templates->setVisible(app.can(L("pages.create")));
    m_newPage->setVisible(app.can(L("pages.create")));
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(m_refresh->toolTip());

    const QList<QJsonObject>& pages = m_state->pages();
    // The order matters: while loading, the state still has its earlier pages, and after a failure
    // too, so the list is looked at only once loading and error are ruled out.
    if (m_state->loading()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
    } else if (m_state->error()) {
        m_loadState->showError(*m_state->error());
        m_stack->setCurrentWidget(m_loadState);
    } else if (pages.isEmpty()) {
        m_loadState->showEmpty(i18n::trW(L("wp.noPages")) + L("\n") + i18n::trW(L("wp.noPagesHint")));
        m_stack->setCurrentWidget(m_loadState);
    } else {
        m_stack->setCurrentWidget(m_cards);
    }
    // The two rights that the card buttons depend on, as digits: "10" means may edit but not
    // delete. The right to create is left out because no card uses it.
    const QString rights = QString::number(int(app.can(L("pages.edit")))) + QString::number(int(app.can(L("pages.delete"))));
    // A refresh that brings the same pages keeps the existing card widgets; the stack has already
    // been switched back to them above.
    if (pages == m_shown && rights == m_shownRights)
        return;
    // Must be set before setCards(), since both callbacks look up their page in m_shown by index.
    m_shown = pages;
    m_shownRights = rights;
    m_cards->setCards(
        int(m_shown.size()), [this](int i, QWidget* p) { return card(m_shown.at(i), p); },
        [this](int i) { return QString::number(asInt(m_shown.at(i).value(L("id")))); });
}

// Builds one card from top to bottom: title with badges, slug, date if there is one, and the row
// of buttons. The caller's parent owns the card, and the card owns the widgets made here.
QWidget* WebsitePagesScreen::card(const QJsonObject& page, QWidget* parent)
{
    const qint64 id = asInt(page.value(L("id")));
    auto* card = new PageCardFrame(parent);
    card->setObjectName(L("pageCard"));
    card->setProperty("pageId", id);
    auto* column = new QVBoxLayout(card);
    // No bottom margin, so that the row of buttons reaches down to the card's lower edge.
    column->setContentsMargins(14, 14, 14, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    const QString title = asString(page.value(L("title")));
    auto* name = new ElidedLabel(title.isEmpty() ? L("—") : title, card);
    name->setObjectName(L("pageCardTitle"));
    name->setFont(ui::sizedFont(name->font(), 14.5, QFont::Bold));
    // The title takes the width that the badges leave and is shortened when that is too little.
    head->addWidget(name, 1);
    // The home badge stands beside the published or draft badge, not in its place.
    if (asBool(page.value(L("is_home")))) {
        website::StatusBadge* home = website::pageBadge(website::PageBadge::home, card);
        home->setObjectName(L("homeBadge"));
        head->addWidget(home, 0, Qt::AlignVCenter);
    }
    const bool published = asBool(page.value(L("is_published")));
    website::StatusBadge* status =
        website::pageBadge(published ? website::PageBadge::published : website::PageBadge::draft, card);
    status->setObjectName(published ? L("publishedBadge") : L("draftBadge"));
    head->addWidget(status, 0, Qt::AlignVCenter);
    column->addLayout(head);

    auto* slug = new ElidedLabel(L("/") + asString(page.value(L("slug"))), card);
    slug->setObjectName(L("pageSlug"));
    slug->setFont(ui::monoFont(slug->font(), 12));
    slug->setProperty("surface", L("field"));
    // The chip's border and rounded ends stand clear of the text (its width counts the margins).
    slug->setContentsMargins(kSlugPadding, 1, kSlugPadding, 1);
    auto* slugRow = new QHBoxLayout;
    // The stretch behind the slug takes the spare width, so the chip stays only as wide as its
    // text.
    slugRow->addWidget(slug, 0);
    slugRow->addStretch(1);
    column->addLayout(slugRow);
    const QString date = WebsitePagesState::cardDate(page);
    // Without a date the row is left out altogether, clock included.
    if (!date.isEmpty()) {
        auto* dateRow = new QHBoxLayout;
        dateRow->setSpacing(4);
        auto* clock = new QLabel(card);
        icons::bindLabel(clock, L("schedule"), Token::muted, 14);
        dateRow->addWidget(clock);
        QLabel* when = ui::plainLabel(date, card);
        when->setObjectName(L("pageDate"));
        setStyleProperty(when, "tone", L("muted"));
        dateRow->addWidget(when, 1);
        column->addLayout(dateRow);
    }
    // Takes up the spare height, which keeps the buttons at the bottom of the card whether or not
    // it has a date row.
    column->addStretch(1);
    column->addWidget(ui::horizontalDivider(card));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 2);
    buttons->setSpacing(0);
    // Adds one button to the row, with a vertical line before it unless it is the first: three
    // calls give button, line, button, line, button.
    const auto button = [card, buttons](const QString& icon, const QString& key, QRgb colour, const QString& objectName,
                                        bool enabled) {
        if (buttons->count() > 0) {
            auto* line = new QFrame(card);
            line->setFixedWidth(1);
            line->setProperty("divider", L("vertical"));
            buttons->addWidget(line);
        }
        auto* b = new LabelButton(icon, TopBtnKind::card, QColor(colour), card);
        b->setObjectName(objectName);
        b->setLabel(i18n::trW(key));
        b->setEnabled(enabled);
        // Each button takes its label's room and a share of what is left: a longer label gets more.
        buttons->addWidget(b);
        return b;
    };
    const AppState& app = AppState::instance();
    LabelButton* edit = button(L("edit"), L("wp.edit"), 0x1D4ED8, L("editPage"), app.can(L("pages.edit")));
    // Preview asks for no right, so it is enabled on every card.
    LabelButton* preview = button(L("visibility"), L("wp.preview"), 0x0369A1, L("previewPage"), true);
    LabelButton* remove = button(L("delete_outline"), L("wp.delete"), 0xDC2626, L("deletePage"), app.can(L("pages.delete")));
    column->addLayout(buttons);
    // The id and the page are captured by value, so a press does not depend on m_shown, which a
    // later render() replaces. Deletion takes the whole page because its question shows the title.
    onPress(edit, [this, id] { spawn(openEditor(id)); });
    onPress(preview, [this, id] { spawn(openPreview(id)); });
    onPress(remove, [this, page] { spawn(confirmDelete(page)); });
    FlowGuard* flows = &m_state->flows();
    // The id in the key ties each button to its own page's flow, so the other cards' buttons are
    // unaffected.
    bindToFlow(flows, FlowGuard::key(kEditFlow, id), edit);
    bindToFlow(flows, FlowGuard::key(kPreviewFlow, id), preview);
    bindToFlow(flows, FlowGuard::key(kDeleteFlow, id), remove);
    return card;
}

QCoro::Task<> WebsitePagesScreen::openEditor(std::optional<qint64> pageId)
{
    // One editor of a page (and one new page) at a time, until it is closed.
    const FlowTicket flow = m_state->flows().begin(FlowGuard::key(kEditFlow, pageId ? QVariant(*pageId) : QVariant()));
    if (!flow)
        co_return;
    // The screen can be destroyed while the editor is open; the pointer is then null and the
    // reload is skipped.
    QPointer<WebsitePagesScreen> self(this);
    PageBuilder builder = [pageId](PushedPage&) -> QWidget* { return new PageEditorScreen(pageId); };
    PushPageOptions options;
    options.showHeader = false;
    QCoro::Task<std::optional<bool>> shown = pushPage<bool>(this, std::move(builder), options);
    // An editor closed without giving a result counts as not saved, and the list is not loaded
    // again.
    const std::optional<bool> saved = co_await std::move(shown);
    if (self && saved.value_or(false))
        reload();
}

QCoro::Task<> WebsitePagesScreen::openPreview(qint64 pageId)
{
    const FlowTicket flow = m_state->flows().begin(FlowGuard::key(kPreviewFlow, pageId));
    if (!flow)
        co_return;
    QPointer<WebsitePagesScreen> self(this);
    // The page is read afresh by its id, and the preview is given that record instead of the one
    // behind the card.
    QCoro::Task<WebsiteRead> read = m_state->readPage(pageId);
    const WebsiteRead page = co_await std::move(read);
    if (!self)
        co_return;
    if (!page.record) {
        showSnackBar(this, page.error.value_or(QString()));
        co_return;
    }
    QCoro::Task<> shown = showPagePreview(this, *page.record);
    // Awaited only to hold the flow until the preview closes. No member is used afterwards, so the
    // screen needs no second check.
    co_await std::move(shown);
}

// The page is taken by value and lives in the coroutine, so its title and id stay valid while the
// question is open, even if the cards are rebuilt meanwhile.
QCoro::Task<> WebsitePagesScreen::confirmDelete(QJsonObject page)
{
    const FlowTicket flow = m_state->flows().begin(FlowGuard::key(kDeleteFlow, asInt(page.value(L("id")))));
    if (!flow)
        co_return;
    QPointer<WebsitePagesScreen> self(this);
    const QString title = asString(page.value(L("title")));
    ConfirmOptions options;
    options.title = i18n::trW(L("wp.deletePageQ"));
    options.type = ConfirmType::danger;
    QCoro::Task<bool> ask = showAppConfirm(this, title.isEmpty() ? L("—") : title, i18n::trW(L("wp.delete")),
                                           i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed)
        co_return;
    // After a success deletePage() loads the list itself, and render() follows from the state's
    // signal, so no reload() is needed here. The flow lasts until that load is done.
    QCoro::Task<std::optional<QString>> call = m_state->deletePage(asInt(page.value(L("id"))));
    const std::optional<QString> failure = co_await std::move(call);
    if (self && failure)
        showSnackBar(this, *failure);
}

QCoro::Task<> WebsitePagesScreen::openTemplates()
{
    const FlowTicket flow = m_state->flows().begin(FlowGuard::key(kTemplatesFlow));
    if (!flow)
        co_return;
    QPointer<WebsitePagesScreen> self(this);
    QCoro::Task<bool> shown = openTemplatesBrowser(this);
    const bool imported = co_await std::move(shown);
    // An import added pages: the list shows them.
    if (self && imported)
        self->reload();
}

QCoro::Task<> WebsitePagesScreen::openDomain()
{
    // From the press, through the read, until the dialog closes.
    const FlowTicket flow = m_state->flows().begin(FlowGuard::key(kDomainFlow));
    if (!flow)
        co_return;
    QPointer<WebsitePagesScreen> self(this);
    // Read again first: a dialog opened empty after a failed read would erase the domain.
    QCoro::Task<WebsiteRead> read = m_state->readDomain();
    const WebsiteRead domain = co_await std::move(read);
    if (!self)
        co_return;
    // Only an error stops here. A read that finds no domain record has no error either, and the
    // dialog then opens without a record.
    if (domain.error) {
        showSnackBar(this, *domain.error);
        co_return;
    }
    QCoro::Task<bool> shown = showDomainModal(this, domain.record);
    const bool saved = co_await std::move(shown);
    if (self && saved)
        reload();
}

}  // namespace orvo
