#pragma once
// Filling a warehouse with catalogue products, without widgets: the seedable products, their
// filters, the selection (kept while filtered away), a quantity per product and the request.
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

class SeedState : public QObject {
    Q_OBJECT
public:
    SeedState(qint64 warehouseId, QObject* parent = nullptr);

    qint64 warehouseId() const { return m_warehouseId; }
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    const std::optional<QString>& error() const { return m_error; }
    const QList<QJsonObject>& items() const { return m_items; }

    // --- filters ---
    QString search;
    std::optional<QString> category;
    bool hideExisting = false;
    bool hideInactive = false;
    // The products the filters let through, in order.
    QList<QJsonObject> filtered() const;
    // Every non-empty category of all products, sorted by character codes.
    QStringList categories() const;

    // --- selection ---
    const QList<qint64>& selected() const { return m_selected; }
    bool isSelected(qint64 id) const { return m_selected.contains(id); }
    void setSelected(qint64 id, bool on);
    // The visible products not yet in the warehouse are all selected (false when there are none).
    bool allVisibleSelected() const;
    // Adds the visible choosable products, or removes exactly those; hidden selections stay.
    void setAllVisibleSelected(bool on);

    // --- quantities (kept per product while its row is filtered away) ---
    // The typed text, else the catalogue stock as text.
    QString quantityText(qint64 id) const;
    void setQuantityText(qint64 id, const QString& text);
    // The selected products whose typed quantity is not a number (an empty field is allowed).
    QList<qint64> invalidQuantities() const;
    // {"product_id", "quantity"} per selected product in selection order: the typed number, else
    // the catalogue stock, else null. Only meaningful while invalidQuantities() is empty.
    QJsonArray requestItems() const;

    [[nodiscard]] QCoro::Task<> load();
    // POSTs the items; the reply's "data" (an empty object without one), or nothing on a refusal
    // (error text in `refusal`), with the selection and quantities kept.
    [[nodiscard]] QCoro::Task<std::optional<QJsonObject>> submit(QJsonArray items);
    const QString& refusal() const { return m_refusal; }

Q_SIGNALS:
    void changed();

private:
    const QJsonObject* product(qint64 id) const;

    qint64 m_warehouseId;
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
    QString m_refusal;
    QList<QJsonObject> m_items;
    QList<qint64> m_selected;
    QHash<qint64, QString> m_quantities;
    LoadGuard m_guard{this};
};

}  // namespace orvo
