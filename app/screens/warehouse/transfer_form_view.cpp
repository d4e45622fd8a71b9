/*
 * Connects the form's widgets to a TransferFormState and redraws the item lines from it. Combo
 * boxes and notes write straight into the state's fields, while lines travel the other way: the
 * add dialog or a remove button changes the state, the state emits linesChanged, and renderLines
 * rebuilds all rows. The widgets are filled before their signals are connected, and the lines host
 * must exist before the first renderLines call.
 */
#include "screens/warehouse/transfer_form_view.h"

#include "i18n/i18n.h"
#include "screens/warehouse/add_transfer_item_view.h"
#include "screens/warehouse/transfer_form_state.h"
#include "screens/warehouse/warehouse_fields.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/title_row_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

TransferFormView::TransferFormView(TransferFormState* state, QWidget* parent)
    : SavingFormView(state, warehouse::formLook(i18n::tr(L("act.newTransfer"))), parent), m_state(state)
{
    setObjectName(L("transferForm"));
    QVBoxLayout* column = fields();

    // Made without a "None" entry, so a box index is also the index into warehouseChoices. A
    // "None" entry at the top would shift each choice by one and store the wrong warehouse.
    QComboBox* from = warehouse::choiceBox(state->warehouseChoices(), false, this);
    from->setObjectName(L("from"));
    from->setCurrentIndex(state->fromIndex);
    QComboBox* to = warehouse::choiceBox(state->warehouseChoices(), false, this);
    to->setObjectName(L("to"));
    to->setCurrentIndex(state->toIndex);
    warehouse::addField(column, i18n::tr(L("wh.from")), from);
    warehouse::addField(column, i18n::tr(L("wh.to")), to);

    // The caption with its add button beside it, or the button under it where both do not fit.
    auto* caption = new TitleRowLayout(nullptr, 8);
    auto* product = new QLabel(i18n::tr(L("wh.product")), this);
    product->setProperty("tone", L("muted"));
    product->setFont(ui::sizedFont(product->font(), 13, QFont::DemiBold));
    auto* add = new QPushButton(icons::icon(L("add"), T::accent()), i18n::tr(L("wh.addItem")), this);
    add->setObjectName(L("addItem"));
    add->setProperty("variant", L("text"));
    add->setAutoDefault(false);
    product->setWordWrap(true);
    caption->addWidget(product);
    caption->addWidget(add);
    column->addLayout(caption);
    // The rows live in a host widget of their own, so a rebuild empties only this layout and
    // leaves the fields around it alone.
    m_linesHost = new QWidget(this);
    m_lines = new QVBoxLayout(m_linesHost);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(2);
    column->addWidget(m_linesHost);

    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName(L("notes"));
    notes->setTabChangesFocus(true);
    // Two lines of text and 18 pixels more: a line spacing of 16 gives 16 * 2 + 18 = 50 pixels.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 2 + 18);
    warehouse::addField(column, i18n::tr(L("wh.notes")), notes);

    // activated comes only from a choice by the user, not from setCurrentIndex.
    connect(from, &QComboBox::activated, this, [this](int i) { m_state->fromIndex = i; });
    connect(to, &QComboBox::activated, this, [this](int i) { m_state->toIndex = i; });
    onPress(add, [this] { spawn(addItem()); });
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { m_state->notes = notes->toPlainText(); });
    connect(state, &TransferFormState::linesChanged, this, &TransferFormView::renderLines);
    renderLines();
    from->setFocus();
}

QCoro::Task<> TransferFormView::addItem()
{
    // The builder holds a QPointer, so if the state is destroyed before the builder runs, it reads
    // null and not a dangling address.
    QPointer<TransferFormState> form(m_state);
    ModalBuilder builder = [form](ModalLayer&) -> QWidget* { return new AddTransferItemView(form.data()); };
    ModalOptions options;
    options.maxWidth = 420;
    options.showCloseButton = false;
    auto shown = showAppModal<bool>(this, std::move(builder), options);
    // The bool result is not needed: the new line has already reached this view through
    // linesChanged.
    co_await std::move(shown);  // the dialog appended the line itself
}

void TransferFormView::renderLines()
{
    // A line's remove button may be the sender: the old rows go later, and the keyboard moves to
    // "Add item" instead of getting lost with them.
    QWidget* keep = focusToKeep(this);
    // Focus elsewhere in the form, in the notes for example, stays where it is. This has to come
    // before the loop below, because hiding a row takes the focus away from its button.
    if (keep && m_linesHost->isAncestorOf(keep)) {
        if (auto* add = findChild<QPushButton*>(L("addItem")))
            ModalLayer::focusAfterRebuild(this, add);
    }
    // takeAt hands over the layout item but not the widget in it, so the two are released
    // separately: the item at once, the row through deleteLater.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            // The old row lives on until the event loop runs again; without its name, a search for
            // "transferLine" finds only the new rows.
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    const QList<TransferLine>& lines = m_state->lines();
    for (int i = 0; i < lines.size(); ++i) {
        auto* row = new QWidget(m_linesHost);
        row->setObjectName(L("transferLine"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new ElidedLabel(lines[i].productName, row), 1);
        auto* quantity = ui::plainLabel(warehouse::piecesText(warehouse::quantityNumber(lines[i].quantity)), row);
        quantity->setObjectName(L("lineQuantity"));
        quantity->setFont(ui::sizedFont(quantity->font(), 13, QFont::DemiBold));
        line->addWidget(quantity);
        auto* remove = new QToolButton(row);
        remove->setObjectName(L("removeLine"));
        remove->setIcon(icons::icon(L("close"), T::muted()));
        remove->setAutoRaise(true);
        remove->setToolTip(i18n::tr(L("common.delete")));
        remove->setAccessibleName(i18n::tr(L("common.delete")) + L(" ") + lines[i].productName);
        connect(remove, &QToolButton::clicked, this, [this, i] { m_state->removeLine(i); });
        line->addWidget(remove);
        m_lines->addWidget(row);
    }
    keepButtonsLast();
}

}  // namespace orvo
