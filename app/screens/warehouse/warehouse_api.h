#pragma once
// What every warehouse screen shares: the texts made from a warehouse record, the tolerant
// loaders of the lists the screens choose from (warehouses, every product), the choices made
// from them, the reading of numbers typed into the dialogs, and the message line for refusals.
#include "api/api_client.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace orvo {

// One entry of a drop-down: its value and its text.
struct WarehouseChoice {
    qint64 id = 0;
    QString text;
};

}  // namespace orvo

namespace orvo::warehouse {

// The JSON objects of a "data" value, in order; anything else in the list is dropped, and a
// value that is not a list gives none.
QList<QJsonObject> objectsOf(const QJsonValue& data);

// The rows of GET `path`: never fails. A refusal, a transport failure, a reply without "data" or
// with a "data" that is not a list all give an empty list, and nothing is shown.
[[nodiscard]] QCoro::Task<QList<QJsonObject>> loadList(QString path, std::optional<QueryMap> query = std::nullopt);

// Every product a stock dialog offers: GET "/products" with "page" 1 and "limit" 200, then the
// next pages the same way until the answer's "pages". Never fails: a failed or unreadable first
// page gives none; a later one ends the list with the pages loaded so far.
[[nodiscard]] QCoro::Task<QList<QJsonObject>> loadProductChoices();

// The drop-down entries of `rows`: each row's "id" and the text of its `nameKey` (empty when
// absent), in order.
QList<WarehouseChoice> choicesOf(const QList<QJsonObject>& rows, const QString& nameKey);
// The index of `id` among `choices`; -1 when none has it.
int indexOfChoice(const QList<WarehouseChoice>& choices, qint64 id);

// A number typed into a warehouse dialog, read from the trimmed text: nothing typed, a number, or
// a text that is no number (a decimal comma included).
struct TypedNumber {
    enum class Kind { empty, number, invalid };
    Kind kind = Kind::empty;
    double value = 0;
};
TypedNumber readTypedNumber(const QString& text);
// The JSON a number field sends: its value as a real, null when nothing was typed (a clear).
// Only for fields that are not invalid.
QJsonValue typedNumberJson(const TypedNumber& number);

// "Espresso beans 1 kg / Large": the product of a stock item or movement ("—" without a name),
// its variant after " / " when it has one.
QString productLine(const QJsonObject& row);
// A quantity as it is sent and stored: whole numbers without decimals, fractions kept.
QString quantityNumber(double quantity);
// A stock quantity of a record (a number or a numeric text; fractions are stock too); 0 when it
// does not read as a finite number. quantityOrNull: nothing then.
double quantityOf(const QJsonValue& value);
std::optional<double> quantityOrNull(const QJsonValue& value);
// quantityNumber of quantityOf: "2.5", "40".
QString stockNumber(const QJsonValue& value);
// A quantity already written as a number, in pieces: "40 pcs", "40 шт.".
QString piecesText(const QString& quantity);

// Shows `message` in the snack bar of `context`'s window; nothing once `context` is gone.
void apiError(QWidget* context, const QString& message);

// "Main (MAIN)"; the name alone when the code is empty.
QString nameLine(const QJsonObject& warehouse);
// "3 SKUs · 40 pcs": the warehouse's stock items and its total quantity.
QString quantityText(const QJsonObject& warehouse);
// The manager's full name, `fallback` without one.
QString managerName(const QJsonObject& warehouse, const QString& fallback);

}  // namespace orvo::warehouse
