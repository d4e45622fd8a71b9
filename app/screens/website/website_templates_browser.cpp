/*
 * Shows the template catalogue as a page and keeps its widgets in step with a state object that
 * holds the records and the chosen category. The constructor builds the widgets, connects the
 * state's signals and only then starts the load. A changed signal redraws rows and grid, while a
 * selection change redraws just the row marks and the grid. m_visible keeps the records behind the
 * cards, so a card's index leads openPreview() to its record. A preview that ends with true closes
 * this page with true, and openTemplatesBrowser() hands that on to its caller.
 */
#include "screens/website/website_templates_browser.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "screens/shell/pushed_pages.h"
#include "screens/website/website_templates_preview.h"
#include "screens/website/website_templates_records.h"
#include "screens/website/website_templates_row.h"
#include "screens/website/website_templates_state.h"
#include "screens/website/website_templates_tiles.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/snack_bar.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Defined after the includes, so the one-letter macro cannot replace an L inside the headers
// above.
#define L QStringLiteral

namespace orvo {

namespace {

// The alpha byte is written out because fromRgba() takes the opacity from the value.
constexpr QRgb kAmber = 0xFFD97706;

CardGridOptions gridOptions()
{
    CardGridOptions options;
    options.cardHeight = kTemplateTileHeight;
    options.spacing = 14;
    options.margins = QMargins(16, 16, 16, 16);
    // One column for each full 240 pixels, held between 1 and 4: a width of 700 gives 700 / 240 =
    // 2, 200 gives 0 and is raised to 1, 1200 gives 5 and is cut to 4.
    options.columnsRule = [](int width) { return std::clamp(width / TemplatesBrowserScreen::kColumnWidth, 1, 4); };
    return options;
}

QString templateKey(const QJsonObject& record)
{
    // Category and id are joined so that equal ids in two categories still give different card
    // keys.
    return asString(record.value(L("category"))) + QLatin1Char('/') + asString(record.value(L("id")));
}

}  // namespace

TemplatesBrowserScreen::TemplatesBrowserScreen(QWidget* parent)
    : QWidget(parent), m_state(new TemplatesBrowserState(this)), m_flows(new FlowGuard(this))
{
    setObjectName(L("templatesBrowserScreen"));
    const PageFrame frame = buildPageFrame(this, L("templatesSpinner"));
    m_title = frame.title;
    m_stack = frame.stack;
    m_loadState = frame.loadState;
    // The catalogue loads once: there is nothing to refresh.
    frame.refresh->hide();
    auto* layers = new QLabel(this);
    layers->setObjectName(L("templatesIcon"));
    layers->setPixmap(icons::pixmap(L("layers"), QColor::fromRgba(kAmber), 24));
    frame.bar->insertWidget(0, layers, 0, Qt::AlignVCenter);
    m_close = new QToolButton(this);
    m_close->setObjectName(L("closeButton"));
    m_close->setIcon(icons::icon(L("close"), Token::text));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::StrongFocus);
    frame.bar->addWidget(m_close);

    m_content = new QWidget(this);
    m_content->setObjectName(L("templatesContent"));
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const TemplateListColumn categories = addTemplateListColumn(row, m_content, L("templateCategories"));
    m_rowsColumn = categories.rows;
    categories.area->setFixedWidth(kSidebarWidth);
    m_sidebar = categories.area;
    m_sidebarLine = categories.divider;

    auto* gridHost = new QWidget(m_content);
    m_gridStack = new QStackedLayout(gridHost);
    m_grid = new CardGrid(gridOptions(), gridHost);
    m_grid->setObjectName(L("templatesGrid"));
    m_gridStack->addWidget(m_grid);
    auto* empty = ui::plainLabel(QString(), gridHost);
    empty->setObjectName(L("templatesEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    empty->setProperty("tone", L("muted"));
    empty->setContentsMargins(16, 16, 16, 16);
    m_empty = empty;
    m_gridStack->addWidget(m_empty);
    row->addWidget(gridHost, 1);
    m_stack->addWidget(m_content);

    connect(m_close, &QToolButton::clicked, this, [this] { closePageWith(this, false); });
    connect(m_grid, &CardGrid::cardActivated, this, [this](int index) { spawn(openPreview(index)); });
    connect(m_state, &TemplatesBrowserState::changed, this, &TemplatesBrowserScreen::render);
    // The rows are not rebuilt here: a click on a row leads to m_state->select(), and renderRows()
    // would delete that row while its own signal may still be running.
    connect(m_state, &TemplatesBrowserState::selectionChanged, this, [this] {
        renderChoice();
        renderGrid();
    });
    connect(m_state, &TemplatesBrowserState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    // Rows and tiles take their texts when they are built, so a new language needs a full render.
    // During a load that would only show the spinner again.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        relabel();
        if (!m_state->loading())
            render();
    });
    QWidget::setTabOrder(m_close, m_sidebar);
    QWidget::setTabOrder(m_sidebar, m_grid);
    relabel();
    m_loadState->showLoading();
    m_stack->setCurrentWidget(m_loadState);
    // Started last, when the spinner is up and the signals are connected, so no change the load
    // reports is missed.
    spawn(m_state->load());
}

void TemplatesBrowserScreen::relabel()
{
    m_title->setFullText(i18n::trW(L("wp.templatesTitle")));
    m_close->setToolTip(i18n::tr(L("common.close")));
    m_close->setAccessibleName(m_close->toolTip());
    // m_empty is declared as a plain QWidget; the cast relies on the constructor having put a
    // label there.
    static_cast<QLabel*>(m_empty)->setText(i18n::trW(L("wp.allTemplates")));
}

void TemplatesBrowserScreen::render()
{
    if (m_state->loading()) {
        m_loadState->showLoading();
        m_stack->setCurrentWidget(m_loadState);
        return;
    }
    renderRows();
    renderGrid();
    m_stack->setCurrentWidget(m_content);
    placeSidebar();
}

void TemplatesBrowserScreen::renderRows()
{
    // The focused row is remembered by its key, read before the rows are deleted, because the
    // widget itself does not survive the rebuild. If its category is gone afterwards, no row takes
    // the focus back.
    QWidget* focused = focusWidget();
    const bool hadFocus = focused && m_sidebar->isAncestorOf(focused);
    const QString focusedKey = hadFocus && qobject_cast<TemplateListRow*>(focused)
                                   ? static_cast<TemplateListRow*>(focused)->key()
                                   : QString();
    qDeleteAll(m_rows);
    m_rows.clear();
    QWidget* host = m_rowsColumn->parentWidget();
    auto add = [this, host](const QString& key, const QString& text, const QString& glyph, const QColor& colour) {
        auto* row = new TemplateListRow(key, true, host);
        row->setObjectName(L("categoryRow"));
        row->setIcon(glyph, colour);
        row->setText(text);
        connect(row, &TemplateListRow::activated, m_state, [this, key] { m_state->select(key); });
        // Inserting before the last item keeps that item at the end of the column: if it is the
        // only one at first, the rows go in at 0, 1, 2 and it stays behind them.
        m_rowsColumn->insertWidget(m_rowsColumn->count() - 1, row);
        m_rows.append(row);
    };
    add(website_templates::kAllCategories, i18n::trW(L("wp.allTemplates")), L("grid_view"), T::muted());
    for (const QJsonObject& category : m_state->categories()) {
        add(asString(category.value(L("id"))), website_templates::localized(category, L("name")), L("folder"),
            website_templates::hexColor(asString(category.value(L("color")))));
    }
    // New widgets join the focus chain where they were created, so the chain is threaded again:
    // close button, the rows from top to bottom, then the grid.
    QWidget* previous = m_close;
    for (TemplateListRow* row : std::as_const(m_rows)) {
        QWidget::setTabOrder(previous, row);
        previous = row;
        if (hadFocus && row->key() == focusedKey)
            row->setFocus();
    }
    QWidget::setTabOrder(previous, m_grid);
    renderChoice();
}

void TemplatesBrowserScreen::renderChoice()
{
    // Each row is set both ways, so the row chosen before loses its mark in the same pass.
    for (TemplateListRow* row : std::as_const(m_rows))
        row->setChosen(row->key() == m_state->selected());
}

void TemplatesBrowserScreen::renderGrid()
{
    // The list is stored before the cards are set, so an activated card's index refers to the
    // records it was drawn from. The two callbacks hold their own copy and do not depend on later
    // changes to m_visible.
    m_visible = m_state->visible();
    const QList<QJsonObject> shown = m_visible;
    m_grid->setCards(int(shown.size()), [shown](int i, QWidget* parent) { return templateTile(shown.value(i), parent); },
                     [shown](int i) { return templateKey(shown.value(i)); });
    m_gridStack->setCurrentWidget(shown.isEmpty() ? m_empty : static_cast<QWidget*>(m_grid));
}

void TemplatesBrowserScreen::placeSidebar()
{
    // At 760 pixels the sidebar shows, at 759 it hides. Only its visibility changes: the chosen
    // category stays in the state and goes on filtering the grid.
    const bool wide = width() >= kSidebarBreakpoint;
    m_sidebar->setVisible(wide);
    m_sidebarLine->setVisible(wide);
}

void TemplatesBrowserScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSidebar();
}

QCoro::Task<> TemplatesBrowserScreen::openPreview(int index)
{
    // The method is public and takes a plain index, so one outside the shown list ends here
    // without a page.
    if (index < 0 || index >= m_visible.size())
        co_return;
    // The ticket stays in the coroutine's frame across the wait for the preview; one that tests
    // false ends the call before a second page is pushed.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"preview"));
    if (!flow)
        co_return;
    // The fields are copied out before the wait, since a render during it can replace m_visible.
    const QJsonObject record = m_visible.at(index);
    const QString category = asString(record.value(L("category")));
    const QString id = asString(record.value(L("id")));
    const QString name = website_templates::localized(record, L("name"));
    const QString image = asString(record.value(L("preview_image")));
    PushPageOptions options;
    options.showHeader = false;
    PageBuilder build = [category, id, name, image](PushedPage&) -> QWidget* {
        return new TemplatePreviewScreen(category, id, name, image);
    };
    // The screen can be destroyed while the preview is open, so after the wait it is reached only
    // through this pointer.
    QPointer<TemplatesBrowserScreen> self(this);
    QCoro::Task<std::optional<bool>> shown = pushPage<bool>(this, std::move(build), options);
    const std::optional<bool> imported = co_await std::move(shown);
    // No value means the user went back; it counts as false and the library stays open.
    if (self && imported.value_or(false))
        closePageWith(self.data(), true);
}

QCoro::Task<bool> openTemplatesBrowser(QWidget* context)
{
    PushPageOptions options;
    options.showHeader = false;
    PageBuilder build = [](PushedPage&) -> QWidget* { return new TemplatesBrowserScreen; };
    QCoro::Task<std::optional<bool>> shown = pushPage<bool>(context, std::move(build), options);
    // The close button's false and a page closed without a value both come out as false, so
    // callers see true only for an import.
    const std::optional<bool> imported = co_await std::move(shown);
    co_return imported.value_or(false);
}

}  // namespace orvo
