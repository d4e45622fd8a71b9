#pragma once

// Read-only label and value rows of a record's custom fields (the customer page, the product
// detail).

#include "models/custom_field.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

namespace orvo {

class CustomFieldsView : public QWidget {
    Q_OBJECT
public:
    // Shows, in `defs` order, the fields whose value in `values` is present and has a non-empty
    // text form; nothing (and no space) when none has.
    CustomFieldsView(QList<CustomFieldDef> defs, QJsonObject values, QWidget* parent = nullptr);

    // The definitions shown, in order.
    static QList<CustomFieldDef> shownDefs(const QList<CustomFieldDef>& defs, const QJsonObject& values);

private:
    void relabel();

    QList<CustomFieldDef> m_defs;
    QJsonObject m_values;
};

}  // namespace orvo
