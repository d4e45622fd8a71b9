#pragma once

// A card listing every custom-field definition of one entity type, active or not, in a table; a
// user who may edit the company adds, edits, activates, deactivates and deletes definitions
// here. The company settings page shows one for customer fields and one for product fields.

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace orvo {

class CustomFieldsInlineState;
class JsonRowsModel;
class TablePane;

struct CustomFieldsInlineOptions {
    QString entityType;
    QString titleKey;
    QString descKey;
    QString icon;  // Material Icons glyph name
    QString showInListKey;
    QString labelPlaceholderKey;
    QString keyPlaceholderKey;
    QString deleteConfirmKey;
    bool canEdit = false;

    // The two sections of the company settings page.
    static CustomFieldsInlineOptions customers(bool canEdit);
    static CustomFieldsInlineOptions products(bool canEdit);
};

class CustomFieldsInlineSection : public QWidget {
    Q_OBJECT
public:
    // The table is laid out this wide at least; narrower, it scrolls sideways.
    static constexpr int kTableWidth = 720;

    explicit CustomFieldsInlineSection(CustomFieldsInlineOptions options, QWidget* parent = nullptr);

    CustomFieldsInlineState* state() const { return m_state; }
    const CustomFieldsInlineOptions& options() const { return m_options; }
    TablePane* table() const { return m_table; }
    QScrollArea* tableScroll() const { return m_scroll; }

    [[nodiscard]] QCoro::Task<> openDialog(std::optional<QJsonObject> definition);
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject definition);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relabel();
    void fitTable();

    CustomFieldsInlineOptions m_options;
    CustomFieldsInlineState* m_state;
    bool m_started = false;
    QLabel* m_title = nullptr;
    QLabel* m_desc = nullptr;
    QPushButton* m_add = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_emptyText = nullptr;
    QScrollArea* m_scroll = nullptr;
    JsonRowsModel* m_model = nullptr;
    TablePane* m_table = nullptr;
};

}  // namespace orvo
