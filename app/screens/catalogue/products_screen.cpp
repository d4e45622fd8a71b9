/*
 * Shows the product list and turns presses into calls on ProductsState, which holds the rows, chip
 * choices and counts. Data comes back one way: the state emits changed, and render() redraws
 * chips, cards, columns, rows and the load-more control from it. Chips and columns are costly to
 * rebuild, so each keeps a text key of what it last showed and is left alone while the key is the
 * same. The first show starts the loading. Detail, form, deletion and export run as coroutines,
 * and the code that touches the screen after a wait first checks that it still exists.
 */
#include "screens/catalogue/products_screen.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "screens/catalogue/category_pictures.h"
#include "screens/catalogue/product_detail_sheet.h"
#include "screens/catalogue/product_form_screen.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/record_format.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/chip_strip.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/list_page_parts.h"
#include "widgets/list/list_row_delete.h"
#include "widgets/list/load_more_row.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_cards.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/chip.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/page_frame.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/views/stat_cards_row.h"
#include "widgets/views/title_row_layout.h"
#include "widgets/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kInventoryIcon = QStringLiteral("inventory_2");

// Every cell of a row reads the row's product, and each drawing or measuring pass reads them all
// again: reading a product whose texts are long costs more than drawing it, so the row read last
// is kept (the same row is the same shared object, compared at once).
Product productOf(const QJsonObject& row)
{
    // One cache serves every caller in the process and has no lock, so productOf() must stay on
    // one thread. It holds a single row: reading row A, then B, then A again parses three times.
    static QJsonObject lastRow;
    static Product lastProduct;
    // The empty test covers the first call, when lastRow is still empty: an empty row would
    // compare equal to it and get a default Product that fromJson() never made. An empty row is
    // therefore parsed each time.
    if (lastRow.isEmpty() || !(row == lastRow)) {
        lastProduct = Product::fromJson(row);
        lastRow = row;
    }
    return lastProduct;
}

// What a row shows as its price: the sale price when there is one, in whole units.
QString shownPrice(const Product& p)
{
    // The fallback depends on the sale price being absent, not on its size: with a price of 20 a
    // sale price of 15 shows 15, a sale price of 0 shows 0, and none shows 20.
    return money(p.salePrice.value_or(p.price), p.currency, 0);
}

QString countText(const std::optional<qint64>& count)
{
    // A count that is not known yet shows an ellipsis, so it cannot be taken for a real zero.
    return count ? QString::number(*count) : L("…");
}

}  // namespace

// Builds the widgets from top to bottom, then connects them, then renders once. The state is
// created in the initialiser list because columns() and the LoadMoreRow below already need it, and
// render() comes last because it touches nearly every widget made here.
ProductsScreen::ProductsScreen(QWidget* parent)
    : QWidget(parent), m_state(new ProductsState(this)),
      m_pictures(new CategoryPictures(this, PictureLook{L("primary_image"), L("product_name"), kInventoryIcon,
                                                        CategoryPictures::kSize / 2}))
{
    setObjectName(L("productsScreen"));
    setProperty("surface", L("page"));
    setAttribute(Qt::WA_StyledBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The title with the buttons beside it, or under it in a window too narrow for both; the
    // title wraps onto a second line rather than lose words.
    auto* bar = new TitleRowLayout(nullptr, 8);
    bar->setContentsMargins(kMargin + 8, 14, kMargin, 10);
    m_title = makePageTitle(this);
    m_title->setTitleWrap();
    bar->addWidget(m_title);
    m_export = new QPushButton(this);
    m_export->setObjectName(L("exportButton"));
    m_export->setProperty("variant", L("outlined"));
    m_export->setIcon(icons::icon(L("download"), Token::text));
    bar->addWidget(m_export);
    m_newProduct = new QPushButton(this);
    m_newProduct->setObjectName(L("newProductButton"));
    m_newProduct->setIcon(icons::icon(L("add"), QColor(Qt::white)));
    bar->addWidget(m_newProduct);
    m_refresh = makeRefreshButton(this);
    bar->addWidget(m_refresh);
    outer->addLayout(bar);

    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(kMargin, 0, kMargin, 10);
    searchRow->setSpacing(8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(L("searchField"));
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    searchRow->addWidget(m_search);
    m_chipStrip = new ChipStrip(this);
    m_chipStrip->setObjectName(L("productChips"));
    searchRow->addWidget(m_chipStrip);
    outer->addLayout(searchRow);
    outer->addWidget(ui::horizontalDivider(this));

    // Two pages share this space: the load state view added first and the scrolled content added
    // further down. render() hands the stack to showListFailure() together with the load state
    // view.
    m_stack = new QStackedLayout;
    outer->addLayout(m_stack, 1);

    m_loadState = new LoadStateView(this);
    m_loadState->setObjectName(L("productsError"));
    m_stack->addWidget(m_loadState);

    auto* content = new QWidget;
    content->setObjectName(L("productsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, 14, kMargin, 14);
    column->setSpacing(12);
    m_stats = new StatCardsRow({}, content);
    m_stats->setObjectName(L("productStats"));
    column->addWidget(m_stats);

    ResponsiveTableOptions table;
    // The same number as kWideWidth, by which isWide() chooses between the button and the spinner
    // row. Changing one alone would part the two switches.
    table.breakpoint = 760;
    table.defaultColWidth = 170;
    // This first set is built before any custom field has loaded. m_columnsShown is still empty,
    // so the render() at the end of the constructor sets the columns once more and records their
    // key.
    table.columns = columns();
    table.mobileCardBuilder = [this](const QJsonObject& row, QWidget* host) { return productTile(row, host); };
    // The tap hands over the raw row, so the product is parsed again here; spawn() starts the
    // coroutine without waiting for it, and showDetail() owns its copy.
    table.onRowTap = [this](const QJsonObject& row) { spawn(showDetail(productOf(row))); };
    m_table = new ResponsiveTable(std::move(table), content);
    m_table->setObjectName(L("productTable"));
    m_table->setMinimumHeight(320);
    column->addWidget(m_table, 1);
    m_empty = listEmptyLine(L("productsEmpty"), 120, content);
    column->addWidget(m_empty, 1);

    m_loadMore = new BusyButton(QString(), 16, content);
    m_loadMore->setObjectName(L("loadMoreButton"));
    m_loadMore->setProperty("variant", L("outlined"));
    column->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    m_more = new LoadMoreRow(m_state->list(), content);
    column->addWidget(m_more);
    addScrolledContent(m_stack, content, L("productsScroll"), this);

    // On narrow pages the spinner row at the end of the tiles asks for the next page once it
    // comes into view; wide pages have the button.
    m_more->watch(m_table);

    EntityListState* list = m_state->list();
    connect(m_search, &QLineEdit::textChanged, list, &EntityListState::setSearchText);
    onPress(m_export, [this] { spawn(exportCsv()); });
    onPress(m_newProduct, [this] { spawn(openForm(std::nullopt)); });
    connect(m_loadMore, &QPushButton::clicked, list, &EntityListState::loadMore);
    connectPageReload(this, m_refresh, m_loadState, m_state, [this] { m_state->refresh(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    // The shortcut answers while the keyboard focus is on this page or inside it, so a Find
    // shortcut elsewhere in the window does not compete with this one.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    connect(m_state, &ProductsState::changed, this, &ProductsScreen::render);
    // update() is overloaded in QWidget, so qOverload<>() names the version without arguments,
    // which fits a signal connected for a plain repaint.
    connect(m_pictures, &CategoryPictures::changed, m_table, qOverload<>(&QWidget::update));
    // A scroll area draws its content on a separate viewport widget, which updating the table
    // around it does not repaint. The data table is looked up at each signal because there may be
    // none at that moment.
    connect(m_pictures, &CategoryPictures::changed, this, [this] {
        if (m_table->dataTable())
            m_table->dataTable()->viewport()->update();
    });
    // Clearing the key makes render() set the columns again even if name, rights and fields come
    // out the same. The chips are left to their own key here.
    connect(&AppState::instance(), &AppState::changed, this, [this] {
        m_columnsShown.clear();
        render();
    });
    // A new language must reach every label. The column key holds just the translated name heading
    // and the chip key just the word for "all", so both are cleared rather than relied on to
    // differ.
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        m_columnsShown.clear();
        m_chipsShown.clear();
        render();
    });
    render();
}

void ProductsScreen::showEvent(QShowEvent* event)
{
    // Loading waits for the first show, so a page that is built but never opened sends no requests
    // through start(). Later shows change nothing, since start() returns at once when the list has
    // started.
    QWidget::showEvent(event);
    m_state->start();
}

void ProductsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Width decides two things outside the table: whether the header buttons are compact and which
    // load-more control is used. Chips, cards and columns do not depend on it, so a full render()
    // is not needed while the window is dragged.
    relabel();
    renderMore();
}

bool ProductsScreen::isWide() const
{
    // The limit itself counts as wide: 760 gives the button, 759 the spinner row.
    return width() >= kWideWidth;
}

// Sets every fixed text of the page from the current language. It runs on each resize as well as
// on each render, so it should stay cheap and must not start any loading.
void ProductsScreen::relabel()
{
    // Titled with the catalogue's name, the menu group the page opens.
    m_title->setFullText(i18n::tr(L("nav.products")));
    // On a narrow page the two buttons keep their icons only, so that the title stays readable.
    const bool compact = width() < kCompactWidth;
    for (const auto& [button, key] : {std::pair<QPushButton*, QString>{m_export, L("common.export")},
                                      std::pair<QPushButton*, QString>{m_newProduct, L("act.newProduct")}}) {
        // The name is passed even when compact, so the button can still be identified when it
        // shows just its icon; at 559 pixels the buttons are compact, at 560 they are not.
        ui::nameButton(button, i18n::tr(key), compact);
    }
    m_refresh->setToolTip(i18n::tr(L("common.refresh")));
    m_refresh->setAccessibleName(i18n::tr(L("common.refresh")));
    m_search->setPlaceholderText(i18n::tr(L("products.searchHint")));
    m_more->relabel();
    m_loadMore->setLabel(i18n::tr(L("common.loadMore")));
    m_empty->setText(i18n::tr(L("products.none")));
}

// The one path from state to screen, run on every changed signal, so it must be able to run many
// times in a row without disturbing what the user is doing. Rights are read afresh here, which is
// how the New button comes and goes.
void ProductsScreen::render()
{
    relabel();
    m_newProduct->setVisible(AppState::instance().can(L("products.create")));
    const EntityListState* list = m_state->list();
    showListFailure(list, m_loadState, m_stack);
    renderChips();
    renderStats();

    // The columns follow the custom fields, the rights and the language.
    QStringList shape{i18n::tr(L("common.name")), AppState::instance().can(L("products.edit")) ? L("e") : L("-"),
                      AppState::instance().can(L("products.delete")) ? L("d") : L("-")};
    for (const CustomFieldDef& def : m_state->listFields())
        shape.append(def.fieldName + QLatin1Char('=') + def.fieldLabel);
    // With the right to edit but not to delete, and one listed field "size" labelled "Size", the
    // key reads "Name|e|-|size=Size". Anything else that columns() comes to depend on has to be
    // added to this key, or the table keeps the old set until the key is cleared.
    if (shape.join(QLatin1Char('|')) != m_columnsShown) {
        m_columnsShown = shape.join(QLatin1Char('|'));
        m_table->setColumns(columns());
    }
    showListRows(list, m_table, m_empty);
    renderMore();
}

// Builds the chips from the state's choices and categories. The key must hold everything a chip
// displays, including its checked state, because an equal key ends the method before any chip is
// made.
void ProductsScreen::renderChips()
{
    const std::optional<qint64>& chosen = m_state->categoryId();
    // With category 7 chosen, the active filter on and one category of twelve products, the key
    // reads "7|true||All|7:Shoes:12". The empty place stands for the featured chip being off, so
    // the positions never shift.
    QStringList shown{chosen ? QString::number(*chosen) : QString(), m_state->activeFilter().value_or(QString()),
                      m_state->featuredOnly() ? L("f") : QString(), i18n::tr(L("common.all"))};
    for (const ProductCategory& c : m_state->categories())
        shown.append(QString::number(c.id) + QLatin1Char(':') + c.name + QLatin1Char(':') + QString::number(c.productsCount));
    // Made anew only when something on them changed, so a chip keeps the keyboard.
    if (shown.join(QLatin1Char('|')) == m_chipsShown)
        return;
    m_chipsShown = shown.join(QLatin1Char('|'));
    QList<QPushButton*> chips;
    // Captures the list by reference and is used within this method alone. The chips start without
    // a parent and are handed to the strip together at the end.
    const auto addChip = [&chips](const QString& label, const QString& name, bool checked) {
        auto* chip = new Chip(label);
        chip->setObjectName(name);
        chip->setCheckable(true);
        chip->setChecked(checked);
        chips.append(chip);
        return chip;
    };
    Chip* all = addChip(i18n::tr(L("common.all")), L("categoryChip_all"), !chosen);
    connect(all, &Chip::clicked, m_state, [this] { m_state->chooseCategory(std::nullopt); });
    for (const ProductCategory& c : m_state->categories()) {
        // The id is copied for the lambda: the category list is replaced by a later load, while
        // the chip and its connection may live on.
        const qint64 id = c.id;
        // A button takes "&" as the mark of a mnemonic, so a category named "Bags & Belts" needs
        // its ampersand made literal to be shown whole.
        Chip* chip = addChip(ui::literalAmpersands(c.name) + L(" (") + QString::number(c.productsCount) + QLatin1Char(')'),
                             L("categoryChip_") + QString::number(id), chosen == id);
        connect(chip, &Chip::clicked, m_state, [this, id] { m_state->chooseCategory(id); });
    }
    // The filter is an optional text: "true" checks this chip, "false" checks the next one, and no
    // filter equals neither, which leaves both unchecked.
    Chip* active = addChip(i18n::tr(L("prod.active")), L("activeChip"), m_state->activeFilter() == L("true"));
    connect(active, &Chip::clicked, m_state, [this](bool on) { m_state->setActiveOnly(on); });
    Chip* inactive = addChip(i18n::tr(L("products.inactive")), L("inactiveChip"), m_state->activeFilter() == L("false"));
    connect(inactive, &Chip::clicked, m_state, [this](bool on) { m_state->setInactiveOnly(on); });
    Chip* featured = addChip(i18n::tr(L("prod.featured")), L("featuredChip"), m_state->featuredOnly());
    connect(featured, &Chip::clicked, m_state, [this](bool on) { m_state->setFeaturedOnly(on); });
    // This can run inside a chip's own clicked signal: the state emits changed as soon as a choice
    // is made, and render() leads back here before the click has finished.
    m_chipStrip->setChips(chips);
}

void ProductsScreen::renderStats()
{
    const ProductCounts& c = m_state->counts();
    // The first three numbers are totals asked of the server and stay an ellipsis until they are
    // known. The fourth is simply the size of the loaded category list, so it reads 0 before that
    // list arrives.
    m_stats->setCards({{i18n::tr(L("prod.total")), countText(c.total), kInventoryIcon, T::accent()},
                       {i18n::tr(L("prod.activeCount")), countText(c.active), L("check_circle"), QColor(kSuccessRgb)},
                       {i18n::tr(L("prod.featuredCount")), countText(c.featured), L("star"), QColor(kWarningRgb)},
                       {i18n::tr(L("nav.products.categories")), QString::number(m_state->categories().size()),
                        L("category"), QColor(kSecondaryRgb)}});
}

// Wide pages end in a "Load more" button; narrow ones in a spinner row that loads the next page
// when it comes into view. A failed further page shows its message and Retry in either.
void ProductsScreen::renderMore()
{
    const EntityListState* list = m_state->list();
    const bool failedMore = list->moreError().has_value();
    // The first load has no rows and perhaps no knowledge of further pages, but it counts as
    // "more" so that the page shows a busy sign instead of nothing.
    const bool firstLoad = list->rows().isEmpty() && list->loading();
    const bool more = (list->hasMore() && !list->rows().isEmpty()) || firstLoad;
    // With 25 rows loaded and more to come, a page 800 wide shows the button and one 600 wide the
    // spinner row. After a failed further page the button goes, as the Retry in the row takes its
    // place.
    m_loadMore->setVisible(isWide() && more && !failedMore);
    m_loadMore->setBusy(list->loading());
    m_loadMore->setEnabled(!list->loading());
    // Set before render() below, so on a wide page the row is told not to ask for pages by itself
    // before it is drawn.
    m_more->setAsking(!isWide());
    m_more->render(!isWide() && more);
}

// Builds the whole column set. Labels and the two rights are fixed at this moment, while the cell
// functions run later for each row drawn, so a change of language or rights needs a new set;
// render() sees to that through its key.
QList<TableColumnDef> ProductsScreen::columns()
{
    // The action functions are stored in cells and may be called later, so they hold a guarded
    // pointer and do nothing once the screen is gone.
    QPointer<ProductsScreen> self(this);
    const bool mayEdit = AppState::instance().can(L("products.edit"));
    const bool mayDelete = AppState::instance().can(L("products.delete"));
    QList<TableColumnDef> out;
    TableColumnDef name;
    name.label = i18n::tr(L("common.name"));
    name.width = 260;
    name.cell = [](const QJsonObject& row) { return TableCell(productOf(row).name); };
    CategoryPictures* pictures = m_pictures;
    // Captures the picture helper rather than the screen. The paint function gets the raw row,
    // since the helper picks the picture and name by the keys given to it in the constructor.
    name.paint = [pictures](QPainter& p, const QRect& rect, const QJsonObject& row) { pictures->paintNameCell(p, rect, row); };
    out.append(name);
    // Makes a column for an optional text. A missing value and an empty one both become a dash, so
    // a blank cell never looks like one that failed to draw.
    const auto text = [](const QString& label, std::function<std::optional<QString>(const Product&)> read) {
        TableColumnDef column;
        column.label = label;
        column.cell = [read](const QJsonObject& row) {
            const std::optional<QString> value = read(productOf(row));
            return TableCell(value && !value->isEmpty() ? *value : L("—"));
        };
        return column;
    };
    out.append(text(i18n::tr(L("prod.category")), [](const Product& p) { return p.categoryName; }));
    out.append(text(L("SKU"), [](const Product& p) { return p.sku; }));
    TableColumnDef stock;
    stock.label = i18n::tr(L("prod.stockQty"));
    stock.numeric = true;
    stock.cell = [](const QJsonObject& row) { return TableCell(QString::number(productOf(row).stockQuantity)); };
    out.append(stock);
    TableColumnDef price;
    price.label = i18n::tr(L("prod.price"));
    price.cell = [](const QJsonObject& row) {
        TableCell cell(shownPrice(productOf(row)));
        cell.bold = true;
        return cell;
    };
    out.append(price);
    for (const CustomFieldDef& def : m_state->listFields()) {
        TableColumnDef field;
        field.label = def.fieldLabel;
        // The definition is captured by value because loadListFields() replaces the list that this
        // loop runs over. The value comes from the raw row under "custom_fields", keyed by field
        // name, not from Product.
        field.cell = [def](const QJsonObject& row) {
            const QJsonObject values = readCustomFields(row.value(L("custom_fields")));
            const QString shown = def.displayValue(values.value(def.fieldName), i18n::tr(L("common.yes")), i18n::tr(L("common.no")));
            return TableCell(shown.isEmpty() ? L("—") : shown);
        };
        out.append(field);
    }
    TableColumnDef featured;
    featured.label = i18n::tr(L("prod.featured"));
    featured.cell = [](const QJsonObject& row) {
        TableCell cell;
        const bool on = productOf(row).isFeatured;
        cell.icon = on ? L("star") : L("star_border");
        // Both states have an icon and a tooltip, so the difference does not rest on colour alone.
        cell.iconColour = on ? QColor(kWarningRgb) : ui::tinted(T::muted(), 0.5);
        cell.toolTip = i18n::tr(on ? L("common.yes") : L("common.no"));
        return cell;
    };
    out.append(featured);
    TableColumnDef status;
    status.label = i18n::tr(L("contacts.status"));
    status.cell = [](const QJsonObject& row) {
        if (productOf(row).isActive) {
            TableCell cell(i18n::tr(L("prod.active")));
            cell.colour = QColor(kSuccessRgb);
            return cell;
        }
        return TableCell::mutedText(i18n::tr(L("products.inactive")));
    };
    out.append(status);
    TableColumnDef actions;
    actions.label = i18n::tr(L("common.actions"));
    // The row passed while the cell is built is ignored: each action receives the tapped row when
    // it is pressed, so the same three functions serve all rows. View is always there, and Edit
    // and Delete follow the rights read above.
    actions.cell = [self, mayEdit, mayDelete](const QJsonObject&) {
        TableCell cell;
        cell.actions.append({L("visibility"), i18n::tr(L("common.view")),
                             [self](const QJsonObject& tapped, QPoint) {
                                 if (self)
                                     spawn(self->showDetail(productOf(tapped)));
                             },
                             T::accent()});
        if (mayEdit)
            cell.actions.append({L("edit"), i18n::tr(L("common.edit")),
                                 [self](const QJsonObject& tapped, QPoint) {
                                     if (self)
                                         spawn(self->openForm(productOf(tapped)));
                                 },
                                 T::accent()});
        if (mayDelete)
            cell.actions.append({L("delete_outline"), i18n::tr(L("common.delete")),
                                 [self](const QJsonObject& tapped, QPoint) {
                                     if (self)
                                         spawn(self->confirmDelete(productOf(tapped)));
                                 },
                                 std::nullopt});
        return cell;
    };
    out.append(actions);
    return out;
}

// Builds the card that stands for a row on narrow pages, with the same price text as the table.
// All parts are children of the tile, so they are deleted with it.
QWidget* ProductsScreen::productTile(const QJsonObject& row, QWidget* parent)
{
    const Product product = productOf(row);
    auto* tile = new ClickableRow(parent);
    tile->setObjectName(L("productTile"));
    tile->setProperty("productId", product.id);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    QWidget* picture = m_pictures->view(row, tile);
    picture->setObjectName(L("productPicture"));
    line->addWidget(picture);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(4);
    auto* title = new ElidedLabel(product.name, tile);
    title->setObjectName(L("productTitle"));
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    titleLine->addWidget(title, 1);
    if (product.isFeatured) {
        auto* star = new QLabel(tile);
        star->setObjectName(L("featuredStar"));
        star->setPixmap(icons::pixmap(L("star"), QColor(kWarningRgb), 15));
        star->setToolTip(i18n::tr(L("prod.featured")));
        titleLine->addWidget(star);
    }
    texts->addLayout(titleLine);
    // The category name is data and goes in through outside(), while the page's own words go in
    // through own(); new parts should keep to that division. A product without a category passes
    // an empty text, and one that is active gets no status word.
    SubtitleParts parts;
    parts.outside(product.categoryName.value_or(QString()))
        .own(i18n::tr(L("products.stock")) + L(": ") + QString::number(product.stockQuantity));
    if (!product.isActive)
        parts.own(i18n::tr(L("products.inactive")));
    auto* subtitle = new ElidedLabel(parts, tile);
    subtitle->setObjectName(L("productSubtitle"));
    subtitle->setFont(ui::sizedFont(subtitle->font(), 12.5));
    setStyleProperty(subtitle, "tone", L("muted"));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    QLabel* price = ui::plainLabel(shownPrice(product), tile);
    price->setObjectName(L("productPrice"));
    price->setFont(ui::sizedFont(price->font(), 14, QFont::Bold));
    line->addWidget(price);
    // The product is copied into the connection, so the tile opens what it was built from even
    // after the list's rows have been replaced.
    connect(tile, &ClickableRow::activated, this, [this, product] { spawn(showDetail(product)); });
    return tile;
}

// The product is taken by value on purpose: callers pass temporaries to spawn(), and a reference
// would dangle once the coroutine is suspended and the caller has returned.
QCoro::Task<> ProductsScreen::showDetail(Product product)
{
    QCoro::Task<> sheet = showProductDetail(this, std::move(product));
    co_await std::move(sheet);
}

// No product opens an empty form for a new one, and a product opens it for editing. Both end in
// the same reload.
QCoro::Task<> ProductsScreen::openForm(std::optional<Product> product)
{
    QPointer<ProductsScreen> self(this);
    QCoro::Task<bool> form = openProductForm(this, std::move(product));
    const bool saved = co_await std::move(form);
    // The screen may be destroyed while the form is open, so self is tested before m_state is
    // touched. A save can change the category counts as well as the rows, hence reloadAll() rather
    // than refresh().
    if (self && saved)
        m_state->reloadAll();
}

QCoro::Task<> ProductsScreen::confirmDelete(Product product)
{
    // The id is copied so that the delete callback does not refer to the product. deleteProduct()
    // returns the text of a failure, or nothing when the product was deleted.
    const qint64 id = product.id;
    QCoro::Task<> asked = askThenDeleteOrSay(this, product.name, QString(), [this, id] { return m_state->deleteProduct(id); });
    co_await std::move(asked);
}

QCoro::Task<> ProductsScreen::exportCsv()
{
    QPointer<ProductsScreen> self(this);
    QCoro::Task<std::optional<QString>> save = m_state->exportCsv();
    const std::optional<QString> failed = co_await std::move(save);
    // The message needs a living screen to appear on, so self is tested after the wait and before
    // this is used.
    if (self && failed)
        showSnackBar(this, *failed);
}

}  // namespace orvo
