/*
 * Shows a spinner, a message or a filterable product list, and turns the ticked rows into one
 * confirmed request. Filter changes go into the state and call renderRows(), which rebuilds the
 * row widgets and ends in render(). Changes reported by the state call render() alone, which
 * updates ticks, count and buttons on the existing rows. Since rows are thrown away on each
 * rebuild, the selection and the typed quantities live in the state and are read back by
 * makeRow(). onAdd() checks the quantities, asks for confirmation, submits, and closes the dialog
 * on success.
 */
#include "screens/warehouse/seed_view.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/warehouse/warehouse_fields.h"
#include "screens/warehouse/seed_state.h"
#include "screens/warehouse/warehouse_api.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/spinner.h"
#include "widgets/views/wrap_button.h"
#include "widgets/views/input_hold.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// A filter chip; a long label (Armenian) wraps in the narrowest dialog.
QPushButton* chip(const QString& text, QWidget* parent)
{
    auto* button = new WrapButton(text, parent);
    button->setCheckable(true);
    button->setProperty("chip", true);
    return button;
}

// Narrower than this, the category goes under the search field.
constexpr int kNarrowWidth = 520;

QLabel* plainLabel(const QString& text, QWidget* parent, const char* tone = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Product data and server messages may contain characters that look like markup; plain text
    // shows them literally.
    label->setTextFormat(Qt::PlainText);
    if (tone)
        label->setProperty("tone", QString::fromLatin1(tone));
    return label;
}

}  // namespace

SeedView::SeedView(SeedState* state, const QString& warehouseName, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(L("seedDialog"));
    // The view takes ownership, so the state lives exactly as long as the dialog. onAdd() depends
    // on this: while the view exists, its state pointer is valid.
    state->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->addWidget(new DialogHeader(i18n::tr(L("wh.seedProducts")) + L(" — ") + warehouseName, this));

    // The order of adding pages matters, as render() picks them by index: 0 is the spinner, 1 the
    // message, 2 the list.
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new Spinner(loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_message = plainLabel(QString(), m_body, "muted");
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_body->addWidget(m_message);

    auto* list = new QWidget(m_body);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    // Side by side in a wide dialog, one above the other in a narrow one.
    auto* searchRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_searchRow = searchRow;
    m_search = new QLineEdit(list);
    m_search->setObjectName(L("search"));
    m_search->setPlaceholderText(i18n::tr(L("common.search")));
    m_category = new ElidedComboBox(list);
    m_category->setObjectName(L("category"));
    // A caption of its own: the chosen entry stands where a hint would be.
    searchRow->addWidget(m_search, 1, Qt::AlignBottom);
    searchRow->addWidget(warehouse::captioned(i18n::tr(L("prod.category")), m_category));
    listColumn->addLayout(searchRow);
    // The bar wraps in a narrow dialog.
    auto* barBox = new QWidget(list);
    auto* bar = new FlowLayout(barBox, 8, 6);
    bar->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QCheckBox(i18n::tr(L("common.selectAll")), list);
    m_selectAll->setObjectName(L("selectAll"));
    m_hideExisting = chip(i18n::tr(L("m2.seedHideExisting")), list);
    m_hideExisting->setObjectName(L("hideExisting"));
    m_hideInactive = chip(i18n::tr(L("m2.seedHideInactive")), list);
    m_hideInactive->setObjectName(L("hideInactive"));
    m_count = plainLabel(QString(), list, "muted");
    m_count->setObjectName(L("selectedCount"));
    bar->addWidget(m_selectAll);
    bar->addWidget(m_hideExisting);
    bar->addWidget(m_hideInactive);
    bar->addWidget(m_count);
    listColumn->addWidget(barBox);
    auto* scroll = new QScrollArea(list);
    // The keyboard goes to what it holds: the area itself would be a stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::StyledPanel);
    m_rows = new QWidget(scroll);
    // Enter in a product's quantity moves on to the next one; Add is pressed by itself.
    setEnterKey(m_rows, EnterKey::next);
    m_rowsColumn = new QVBoxLayout(m_rows);
    scroll->setWidget(m_rows);
    scroll->setMinimumHeight(380);
    listColumn->addWidget(scroll, 1);
    m_body->addWidget(list);
    column->addWidget(m_body, 1);

    // At the right; in the narrowest dialog Add goes under Cancel rather than widening it.
    auto* actions = new FlowLayout(nullptr, 6, 6);
    actions->setAlignment(Qt::AlignRight);
    auto* cancel = new QPushButton(i18n::tr(L("common.cancel")), this);
    cancel->setObjectName(L("cancel"));
    cancel->setProperty("variant", L("text"));
    m_add = new BusyButton(i18n::tr(L("common.add")), 16, this);
    m_add->setObjectName(L("add"));
    actions->addWidget(cancel);
    actions->addWidget(m_add);
    column->addLayout(actions);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_state->search = t;
        renderRows();
    });
    connect(m_category, &QComboBox::activated, this, [this](int i) {
        // Entry 0 is the "all" entry and clears the filter. Other entries are category names taken
        // unchanged from the state, so the entry's text can be compared with the rows directly.
        m_state->category = i <= 0 ? std::nullopt : std::optional<QString>(m_category->itemText(i));
        renderRows();
    });
    // clicked comes from the user, while toggled would also fire when render() sets the box from
    // the state.
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool on) { m_state->setAllVisibleSelected(on); });
    connect(m_hideExisting, &QPushButton::toggled, this, [this](bool on) {
        m_state->hideExisting = on;
        renderRows();
    });
    connect(m_hideInactive, &QPushButton::toggled, this, [this](bool on) {
        m_state->hideInactive = on;
        renderRows();
    });
    // Cancelling closes with false, while a successful submit closes with the reply object, so the
    // opener can tell the two apart.
    connect(cancel, &QPushButton::clicked, this, [this] { closeDialogWith(this, false); });
    onPress(m_add, [this] { onAdd(); });
    connect(state, &SeedState::changed, this, &SeedView::render);
    render();
    renderRows();
    // Started last, when the signal is connected and all widgets exist, since the finished load
    // calls render() through changed().
    spawn(state->load());
}

void SeedView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = width() < kNarrowWidth;
    m_searchRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Rows are laid out differently in the two modes, so they are rebuilt when the width crosses
    // the limit and not on every resize step. A width of 519 is narrow, 520 is wide.
    if (narrow != m_narrow) {
        m_narrow = narrow;
        renderRows();
    }
}

// Brings everything except the row layout in line with the state. It must not rebuild the rows on
// ordinary changes: ticking a row leads here from inside that check box's own signal, and a
// rebuild would delete the box while it is still emitting.
void SeedView::render()
{
    const bool ready = !m_state->loading() && !m_state->error();
    if (m_state->error())
        m_message->setText(*m_state->error());
    m_body->setCurrentIndex(m_state->loading() ? 0 : (ready ? 2 : 1));
    // Runs once, when the list first becomes ready. The "all" entry makes the count at least 1, so
    // the render() call at the end of renderRows() skips this block and the recursion stops there.
    if (ready && m_category->count() == 0) {
        const QSignalBlocker block(m_category);
        m_category->addItem(i18n::tr(L("common.all")));
        m_category->addItems(m_state->categories());
        renderRows();
    }
    {
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setChecked(m_state->allVisibleSelected());
    }
    // Counts the whole selection, including products filtered away, so the number can be higher
    // than the ticks in view.
    m_count->setText(i18n::tr(L("m2.seedSelected")).replace(L("{n}"), QString::number(m_state->selected().size())));
    m_add->setBusy(m_state->saving());
    holdInput(this, m_state->saving());
    m_add->setEnabled(ready && !m_state->saving() && !m_state->selected().isEmpty());
    for (QCheckBox* box : m_rows->findChildren<QCheckBox*>()) {
        // Without the block setChecked() would emit toggled, which calls setSelected(), which
        // emits changed and enters render() again from within this loop.
        const QSignalBlocker block(box);
        box->setChecked(m_state->isSelected(box->property("productId").toLongLong()));
    }
}

// Deletes all row widgets and builds new ones for the products that pass the filters. As the
// widgets are deleted immediately, it must not be called from a signal of a row's own check box or
// field.
void SeedView::renderRows()
{
    while (QLayoutItem* item = m_rowsColumn->takeAt(0)) {
        // A layout item doesn't own its widget, so both are deleted. For the closing stretch
        // widget() is null, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    const QList<QJsonObject> rows = m_state->filtered();
    if (rows.isEmpty())
        m_rowsColumn->addWidget(plainLabel(i18n::tr(L("common.noData")), m_rows, "muted"));
    for (const QJsonObject& row : rows)
        m_rowsColumn->addWidget(makeRow(row, m_rows));
    // Keeps a short list at the top instead of spreading its rows over the full height.
    m_rowsColumn->addStretch();
    // The "select all" box depends on which rows are visible, so it has to be worked out again
    // after each rebuild.
    render();
}

// Builds one product row from the JSON and the state's current selection and text. A product
// already in the warehouse is shown with its tick box and quantity disabled, matching the state's
// bulk selection, which skips such products.
QWidget* SeedView::makeRow(const QJsonObject& row, QWidget* parent)
{
    const qint64 id = asInt(row.value(L("id")));
    const bool held = asBool(row.value(L("already_in_warehouse")));
    const bool active = asBool(row.value(L("is_active")));
    auto* view = new QWidget(parent);
    auto* line = new QHBoxLayout(view);
    line->setContentsMargins(0, 2, 0, 2);
    auto* check = new QCheckBox(view);
    // render() finds the product of a box through this property, since it walks the boxes without
    // the JSON rows.
    check->setProperty("productId", id);
    check->setEnabled(!held);
    // Set before the connection below, so restoring a tick doesn't report it to the state as a new
    // choice.
    check->setChecked(m_state->isSelected(id));
    connect(check, &QCheckBox::toggled, this, [this, id](bool on) { m_state->setSelected(id, on); });
    line->addWidget(check);

    auto* texts = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    // Long names and detail lines are cut with "…" (whole in the tooltip) in a narrow dialog.
    auto* name = new ElidedLabel(asString(row.value(L("product_name")), L("—")), view);
    if (held || !active)
        name->setProperty("tone", L("muted"));
    nameRow->addWidget(name);
    texts->addLayout(nameRow);
    if (!active || held) {
        // After the name; in a narrow dialog on a line of their own, wrapping, so the name keeps
        // the row's width.
        auto* pills = new QWidget(view);
        auto* flow = new FlowLayout(pills, 6, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        if (!active)
            flow->addWidget(new Pill(i18n::tr(L("products.inactive")), Token::muted, false, pills));
        if (held)
            flow->addWidget(new Pill(i18n::tr(L("m2.seedExisting")), QColor(L("#F59E0B")), false, pills));
        if (m_narrow)
            texts->addWidget(pills);
        else
            nameRow->addWidget(pills);
    }
    nameRow->addStretch(1);
    // A product already held shows its quantity in this warehouse, any other one its catalogue
    // stock.
    const QString quantity = asString(row.value(held ? L("warehouse_quantity") : L("stock_quantity")));
    QStringList parts{asString(row.value(L("sku"))), asString(row.value(L("category_name")))};
    if (!quantity.isEmpty())
        parts << i18n::tr(L("m2.currentQty")) + L(": ") + quantity;
    // Empty parts are dropped before joining: with a SKU, no category and a quantity, two parts
    // remain with a single dot between them.
    parts.removeAll(QString());
    auto* details = new ElidedLabel(parts.join(L(" · ")), view);
    details->setProperty("tone", L("muted"));
    texts->addWidget(details);
    line->addLayout(texts, 1);

    auto* field = new QLineEdit(m_state->quantityText(id), view);
    // onAdd() reads the id back from this name, so the prefix must stay four characters long or
    // the offset there must change with it.
    field->setObjectName(L("qty-%1").arg(id));
    field->setToolTip(i18n::tr(L("wh.quantity")));
    field->setEnabled(!held);
    field->setFixedWidth(90);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Stores the text without a changed signal, so typing causes no redraw and the cursor stays
    // where it is.
    connect(field, &QLineEdit::textEdited, this, [this, id](const QString& t) { m_state->setQuantityText(id, t); });
    // Captioned: a hint inside the field would go with the first digit typed. In a narrow dialog
    // it goes under the texts, so that the name and its pills keep the row's width.
    QWidget* captioned = warehouse::captioned(i18n::tr(L("wh.quantity")), field);
    if (m_narrow)
        texts->addWidget(captioned, 0, Qt::AlignLeft);
    else
        line->addWidget(captioned, 0, Qt::AlignVCenter);
    return view;
}

// Marks the fields first and stops if a selected quantity is unreadable; otherwise the rest runs
// as a coroutine that outlives this call.
void SeedView::onAdd()
{
    // A typed quantity that is not a number is refused at its field rather than replaced by the
    // catalogue stock without a word.
    const QList<qint64> invalid = m_state->invalidQuantities();
    // Visits every visible row, so a mark from an earlier attempt is removed when its field is
    // fine now. A selected product that is filtered away has no field to mark, but it still stops
    // the request below.
    for (QLineEdit* field : m_rows->findChildren<QLineEdit*>()) {
        // Skips the four characters of "qty-": the name "qty-17" gives id 17.
        const bool bad = invalid.contains(field->objectName().mid(4).toLongLong());
        field->setProperty("invalid", bad);
        field->setToolTip(bad ? i18n::tr(L("importcsv.invalid")) : i18n::tr(L("wh.quantity")));
        // A style sheet doesn't re-evaluate its property selectors by itself when a dynamic
        // property changes; unpolish and polish make it apply the new look.
        field->style()->unpolish(field);
        field->style()->polish(field);
    }
    if (!invalid.isEmpty()) {
        warehouse::apiError(this, i18n::tr(L("importcsv.invalid")));
        return;
    }
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine frame, while captures would die with the temporary lambda at the first
    // suspension. The QPointer becomes null if the dialog is destroyed during a wait.
    spawn([](QPointer<SeedView> view, SeedState* state) -> QCoro::Task<> {
        // Taken before the question is shown, so the number the user confirms is the number of
        // items sent.
        const QJsonArray items = state->requestItems();
        if (items.isEmpty())
            co_return;
        const QString message = i18n::tr(L("m2.seedConfirm")).replace(L("{n}"), QString::number(items.size()));
        ConfirmOptions options;
        options.title = i18n::tr(L("wh.seedProducts"));
        options.type = ConfirmType::warning;
        auto ask = showAppConfirm(view, message, i18n::tr(L("common.confirm")), i18n::tr(L("common.cancel")), options);
        const bool confirmed = co_await std::move(ask);
        // The view has to be checked after each wait. It owns the state, so once it is gone the
        // state pointer must not be used either.
        if (!confirmed || !view)
            co_return;
        auto send = state->submit(items);
        const std::optional<QJsonObject> result = co_await std::move(send);
        if (!view)
            co_return;
        // An empty result here means a refusal, since the view, and with it the state, is still
        // alive. The dialog then stays open with selection and quantities as they were.
        if (result)
            closeDialogWith(view.data(), *result);
        else
            warehouse::apiError(view, state->refusal());
    }(this, m_state));
}

}  // namespace orvo
