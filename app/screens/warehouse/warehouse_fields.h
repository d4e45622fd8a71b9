#pragma once
// The pieces the warehouse screens and their dialogs are laid out from: a caption over its field,
// drop-downs of choices, a field's refusal line, the rows of the narrow stock lists and the look
// of the warehouse forms.
#include "screens/warehouse/warehouse_api.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/views/saving_form_view.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace orvo {

class EntityListView;

namespace warehouse {

// A muted caption for `field` (its buddy), then the field.
void addField(QVBoxLayout* column, const QString& label, QWidget* field);
// One row of a narrow stock list: an icon, the title over a muted line, and at the end a bold
// amount in its colour over a small muted note.
struct StockRowDef {
    QString name;  // the row's object name
    QString icon;
    QColor iconColour;
    QString title;
    QString subtitle;
    QString amount;
    QColor amountColour;
    QString note;
};
// The row; its line (a QHBoxLayout) takes further controls at its end.
QWidget* stockRow(const StockRowDef& def, QWidget* parent);
QHBoxLayout* rowLine(QWidget* row);

// A right-aligned column of bold text in a colour of the row's own (a signed change, a quantity).
TableColumnDef colouredNumberColumn(const QString& label, std::function<QString(const QJsonObject&)> textOf,
                                    std::function<QColor(const QJsonObject&)> colourOf);

// `field` under a small muted caption, as one widget (the filter rows above the lists).
QWidget* captioned(const QString& label, QWidget* field);
// Puts `text` on the caption of a widget made by captioned() (a language change).
void setCaption(QWidget* captionedField, const QString& text);
// The list's title and columns again in the current language; its header, actions and rows stay.
void relabelList(EntityListView* list, const QString& title, QList<TableColumnDef> columns);
// A drop-down of `choices`, "None" first when `withNone`; long names are cut.
QComboBox* choiceBox(const QList<WarehouseChoice>& choices, bool withNone, QWidget* parent);
// The warehouse filter above a stock list: "All warehouses" (no value), then one entry per
// warehouse whose value is its id.
QComboBox* warehouseFilterBox(QWidget* parent);
// Fills it again with `choices` and shows `current` (signals blocked); a current id without its
// warehouse shows "All warehouses".
void fillWarehouseFilter(QComboBox* box, const QList<WarehouseChoice>& choices, std::optional<qint64> current);
// The warehouse id of entry `index`; nothing for "All warehouses".
std::optional<qint64> warehouseAt(QComboBox* box, int index);
// A single-line field named `name` holding `text`.
QLineEdit* lineField(const QString& name, const QString& text, QWidget* parent);
// A captioned field (named after its JSON key) with a refusal line under it, named the key +
// "Error"; give that line to markRefused.
QLabel* addCheckedField(QVBoxLayout* column, const QString& label, QWidget* field);
// "Invalid" on the refusal line of a field while `refused`, nothing otherwise.
void markRefused(QLabel* line, bool refused);

// The look of a warehouse form dialog titled `title`: its rows close together, the buttons right
// under the last one.
SavingFormOptions formLook(const QString& title);

}  // namespace warehouse
}  // namespace orvo
