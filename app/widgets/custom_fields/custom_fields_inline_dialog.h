#pragma once

// The add and edit dialog of the inline custom-field section, and the entry behind it.

#include "widgets/custom_fields/custom_field_dialog_parts.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

// What the dialog holds: the shared entry (options one per line).
struct CfInlineEntry : CfEntryBase {
    static CfInlineEntry fromDefinition(const std::optional<QJsonObject>& definition);
    // The snack-bar text naming the missing label (or, for a new definition, key); nothing when
    // the entry can be sent.
    std::optional<QString> missing() const;
    // The request body: the key only for a new definition, the kind always, empty texts as null,
    // options as a list for the select kinds and null for the others.
    QJsonObject request() const;
};

// The translation keys the section hands its dialog.
struct CfInlineDialogKeys {
    QString labelPlaceholderKey;
    QString keyPlaceholderKey;
    QString showInListKey;
};

class CustomFieldsInlineDialog : public SavingFormView {
    Q_OBJECT
public:
    // Saves from inside (definitionDialog gives the call); a missing label or key is named in the
    // snack bar and nothing is sent.
    CustomFieldsInlineDialog(const std::optional<QJsonObject>& definition, CfInlineDialogKeys keys, QWidget* parent = nullptr);

    QLineEdit* labelEdit() const { return m_label; }
    const CfInlineEntry& entry() const { return m_entry; }
    // The request body of the entry as the boxes show it.
    QJsonObject request();

private:
    void readBack();

    CfInlineEntry m_entry;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_placeholder = nullptr;
    QWidget* m_optionsBox = nullptr;
    QPlainTextEdit* m_options = nullptr;
    QLineEdit* m_default = nullptr;
    QLineEdit* m_sort = nullptr;
    QCheckBox* m_required = nullptr;
    QCheckBox* m_showInList = nullptr;
    QCheckBox* m_searchable = nullptr;
    QCheckBox* m_readonly = nullptr;
};

}  // namespace orvo
