#pragma once

// The product category form: name, parent, description, picture address, sort order and the
// active flag. The parent choices are given when it opens. Saves from inside its dialog.

#include "screens/catalogue/reference_forms.h"
#include "widgets/views/saving_form_view.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class RecordSaveState;

class CategoryFormDialog : public SavingFormView {
    Q_OBJECT
public:
    CategoryFormDialog(std::optional<QJsonObject> item, const QList<QJsonObject>& parentOptions, RecordSaveState* save,
                       QWidget* parent = nullptr);

    const reference::CategoryForm& form() const { return m_form; }

private:
    reference::CategoryForm m_form;
    QLineEdit* m_name;
    QComboBox* m_parent;
    QPlainTextEdit* m_description;
    QLineEdit* m_image;
    QLineEdit* m_sort;
    QCheckBox* m_active;
};

}  // namespace orvo
