#pragma once

// The add and edit dialog of the custom-field settings page, and the entry behind it.

#include "widgets/custom_fields/custom_field_dialog_parts.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace orvo {

// What the dialog holds: the shared entry, the uniqueness flag and the activity (options
// comma-separated).
struct CfSettingsEntry : CfEntryBase {
    bool unique = false;
    bool active = true;

    static CfSettingsEntry fromDefinition(const std::optional<QJsonObject>& definition);
    // The request body; nothing while the label (or, for a new definition, the key) is blank.
    // The key and the kind go only with a new definition, the activity only with an existing one.
    std::optional<QJsonObject> request() const;
};

class CustomFieldSettingsDialog : public SavingFormView {
    Q_OBJECT
public:
    // Saves from inside (definitionDialog gives the call); a blank label or key keeps it open and
    // sends nothing.
    explicit CustomFieldSettingsDialog(const std::optional<QJsonObject>& definition, QWidget* parent = nullptr);

    QLineEdit* labelEdit() const { return m_label; }
    const CfSettingsEntry& entry() const { return m_entry; }
    // The request body of the entry as the boxes show it (empty while it cannot be sent).
    QJsonObject request();

private:
    void readBack();
    void showOptions();

    CfSettingsEntry m_entry;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QWidget* m_optionsBox = nullptr;
    QLineEdit* m_options = nullptr;
    QLineEdit* m_default = nullptr;
    QLineEdit* m_placeholder = nullptr;
    QLineEdit* m_sort = nullptr;
    QCheckBox* m_required = nullptr;
    QCheckBox* m_unique = nullptr;
    QCheckBox* m_searchable = nullptr;
    QCheckBox* m_showInList = nullptr;
    QCheckBox* m_readonly = nullptr;
    QCheckBox* m_active = nullptr;
};

}  // namespace orvo
