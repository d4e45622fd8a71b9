#pragma once

// The editor of one import row, shown in a modal dialog: the six contact texts and one field per
// editable custom field. "Save" closes the dialog with the texts as an ImportRowEdit; any other
// way of closing gives nothing.

#include "screens/contacts/contacts_import_csv_state.h"

#include <QHash>
#include <QWidget>

class QLineEdit;

namespace orvo {

class ImportRowEditor : public QWidget {
    Q_OBJECT
public:
    ImportRowEditor(const ImportRow& row, const QList<CustomFieldDef>& editableDefs, QWidget* parent = nullptr);

    // The texts as they stand.
    ImportRowEdit edit() const;

private:
    QLineEdit* m_firstName;
    QLineEdit* m_lastName;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    QLineEdit* m_mobile;
    QLineEdit* m_company;
    QHash<QString, QLineEdit*> m_custom;
};

// Shows the editor of `row` over the window of `context`; the texts when saved.
[[nodiscard]] QCoro::Task<std::optional<ImportRowEdit>> editImportRow(QWidget* context, ImportRow row,
                                                                      QList<CustomFieldDef> editableDefs);

}  // namespace orvo
