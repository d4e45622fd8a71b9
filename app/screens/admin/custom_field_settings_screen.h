#pragma once

#include <QString>
#include <QWidget>

namespace orvo {

// Every custom-field definition of one entity type, active or not: "customer-custom-fields"
// ("customer", "nav.settings.customerFields") and "product-custom-fields" ("product",
// "nav.settings.productFields").
class CustomFieldSettingsScreen : public QWidget {
    Q_OBJECT
public:
    CustomFieldSettingsScreen(QString entityType, QString titleKey, QWidget* parent = nullptr);

    const QString& entityType() const { return m_entityType; }
    const QString& titleKey() const { return m_titleKey; }

private:
    QString m_entityType;
    QString m_titleKey;
};

}  // namespace orvo
