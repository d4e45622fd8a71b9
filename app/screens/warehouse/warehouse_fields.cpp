/*
 * Builds the small widgets that warehouse dialogs and lists are put together from: captioned
 * fields, stock rows, coloured number columns and drop-downs. Some functions work in pairs and
 * depend on each other's details. setCaption finds the label by the name that captioned gave it,
 * and warehouseAt reads the item data that fillWarehouseFilter stored. choiceBox stores no ids, so
 * its users must work with indices.
 */
#include "screens/warehouse/warehouse_fields.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/dialog_form_parts.h"
#include "widgets/views/elided_combo_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo::warehouse {

void addField(QVBoxLayout* column, const QString& label, QWidget* field)
{
    // Created without a parent; the layout gives it one when it is added to a column that belongs
    // to a widget. The buddy link lets a mnemonic in the caption move the focus to the field.
    auto* caption = new QLabel(label);
    caption->setProperty("tone", L("muted"));
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
}

QWidget* stockRow(const StockRowDef& def, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(def.name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(icons::pixmap(def.icon, def.iconColour, 22));
    line->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(def.title, row);
    title->setFont(ui::sizedFont(title->font(), 14, QFont::DemiBold));
    auto* subtitle = new ElidedLabel(def.subtitle, row);
    // The parts take their names from the row's: a row named "item" holds "itemSubtitle" and
    // "itemAmount".
    subtitle->setObjectName(def.name + L("Subtitle"));
    subtitle->setProperty("tone", L("muted"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The stretch gives spare width to the texts, which can be elided, while the numbers at the
    // right keep the width they need.
    line->addLayout(texts, 1);
    auto* numbers = new QVBoxLayout;
    numbers->setSpacing(2);
    auto* amount = ui::plainLabel(def.amount, row);
    amount->setObjectName(def.name + L("Amount"));
    amount->setFont(ui::sizedFont(amount->font(), 14, QFont::Bold));
    // Starts from the label's own palette, so only the text colour changes.
    QPalette palette = amount->palette();
    palette.setColor(QPalette::WindowText, def.amountColour);
    amount->setPalette(palette);
    amount->setAlignment(Qt::AlignRight);
    auto* note = ui::plainLabel(def.note, row);
    note->setProperty("tone", L("muted"));
    note->setFont(ui::sizedFont(note->font(), 11.5));
    note->setAlignment(Qt::AlignRight);
    numbers->addWidget(amount);
    numbers->addWidget(note);
    line->addLayout(numbers);
    return row;
}

// Gives the outer layout of a row made by stockRow, for adding further widgets at its end. The
// result is null for a widget whose layout is not a QHBoxLayout, or that has none.
QHBoxLayout* rowLine(QWidget* row) { return qobject_cast<QHBoxLayout*>(row->layout()); }

TableColumnDef colouredNumberColumn(const QString& label, std::function<QString(const QJsonObject&)> textOf,
                                    std::function<QColor(const QJsonObject&)> colourOf)
{
    TableColumnDef column;
    column.label = label;
    column.numeric = true;
    // Both functions are moved into the cell maker, so the column does not depend on the caller's
    // copies. Text and colour come from the same record each time a cell is made.
    column.cell = [textOf = std::move(textOf), colourOf = std::move(colourOf)](const QJsonObject& row) {
        TableCell cell(textOf(row));
        cell.bold = true;
        cell.colour = colourOf(row);
        return cell;
    };
    return column;
}

QWidget* captioned(const QString& label, QWidget* field)
{
    // The box has no parent yet: the caller has to put it into a layout or otherwise take
    // ownership.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    addField(column, label, field);
    // Item 0 is the caption because addField adds it before the field. Changing that order would
    // put the name on the field, and setCaption would no longer find its label.
    column->itemAt(0)->widget()->setObjectName(L("caption"));
    return box;
}

void setCaption(QWidget* captionedField, const QString& text)
{
    // Only direct children are searched, so a label called "caption" deeper inside the field is
    // not changed by mistake.
    if (auto* caption = captionedField->findChild<QLabel*>(L("caption"), Qt::FindDirectChildrenOnly))
        caption->setText(text);
}

void relabelList(EntityListView* list, const QString& title, QList<TableColumnDef> columns)
{
    // Works on a copy of the current options, so whatever else was set on the list survives the
    // new title and columns.
    EntityListViewOptions look = list->options();
    look.title = title;
    look.columns = std::move(columns);
    list->setOptions(std::move(look));
}

QComboBox* choiceBox(const QList<WarehouseChoice>& choices, bool withNone, QWidget* parent)
{
    auto* box = new ElidedComboBox(parent);
    // With this entry the choice at position i sits at box index i + 1, and index 0 means that
    // nothing is chosen. Callers must allow for the shift when they convert between the two.
    if (withNone)
        box->addItem(i18n::tr(L("common.none")));
    for (const WarehouseChoice& choice : choices)
        box->addItem(choice.text);
    // The preferred width follows the minimum length of 12 characters and not the longest entry,
    // so one long name cannot widen the dialog.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

QComboBox* warehouseFilterBox(QWidget* parent)
{
    auto* box = new ElidedComboBox(parent);
    box->setObjectName(L("warehouseFilter"));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
    return box;
}

void fillWarehouseFilter(QComboBox* box, const QList<WarehouseChoice>& choices, std::optional<qint64> current)
{
    // Clearing and refilling would otherwise emit currentIndexChanged and look like a new choice.
    // Signals stay blocked until the function returns, which covers setCurrentIndex too.
    const QSignalBlocker blocker(box);
    box->clear();
    // Carries no item data, which is how warehouseAt recognises it.
    box->addItem(i18n::tr(L("wh.allWarehouses")));
    for (const WarehouseChoice& choice : choices)
        box->addItem(choice.text, choice.id);
    // findData gives -1 for an id that is not among the choices, and the max below turns that into
    // 0, the entry for all warehouses.
    const int index = current ? box->findData(*current) : 0;
    box->setCurrentIndex(std::max(0, index));
}

std::optional<qint64> warehouseAt(QComboBox* box, int index)
{
    // An index outside the box, such as -1, also gives an invalid variant and so reads as no
    // filter.
    const QVariant id = box->itemData(index);
    return id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
}

QLineEdit* lineField(const QString& name, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    return field;
}

QLabel* addCheckedField(QVBoxLayout* column, const QString& label, QWidget* field)
{
    addField(column, label, field);
    // The field needs its object name before this call: "code" gives a line named "codeError",
    // while an unnamed field gives just "Error". The parent is read after addField, since adding
    // to a layout may have changed it.
    QLabel* line = refusalLine(field->objectName() + L("Error"), field->parentWidget());
    column->addWidget(line);
    return line;
}

void markRefused(QLabel* line, bool refused)
{
    // The same call marks and clears: false passes an empty text to the line.
    showRefusal(line, refused ? i18n::tr(L("importcsv.invalid")) : QString());
}

SavingFormOptions formLook(const QString& title)
{
    SavingFormOptions look;
    look.title = title;
    look.spacing = 6;
    look.buttonGap = 0;
    return look;
}

}  // namespace orvo::warehouse
