#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvo {

class CustomFieldSettingsState;
class EntityListView;
struct EntityListViewOptions;

// Every custom-field definition of one entity type, active or not: "customer-custom-fields"
// ("customer", "nav.settings.customerFields") and "product-custom-fields" ("product",
// "nav.settings.productFields"). With "company.edit" the user adds, edits, activates,
// deactivates and deletes definitions; without it the page only lists them.
class CustomFieldSettingsScreen : public QWidget {
    Q_OBJECT
public:
    CustomFieldSettingsScreen(QString entityType, QString titleKey, QWidget* parent = nullptr);

    const QString& entityType() const { return m_entityType; }
    const QString& titleKey() const { return m_titleKey; }
    CustomFieldSettingsState* state() const { return m_state; }
    EntityListView* listView() const { return m_view; }

    // Opens the dialog on `definition` (a new one without it) and saves what it closes with.
    [[nodiscard]] QCoro::Task<> openDialog(std::optional<QJsonObject> definition);
    // Asks for a confirmation, then deletes the definition.
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject definition);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    EntityListViewOptions look();
    void fitAddButton();
    QWidget* card(const QJsonObject& row, QWidget* parent);

    QString m_entityType;
    QString m_titleKey;
    CustomFieldSettingsState* m_state;
    EntityListView* m_view;
    QPointer<QPushButton> m_add;
};

}  // namespace orvo
