#pragma once

// The product category form: name, parent, description, picture address, sort order and the
// active flag. The parent choices are given when it opens. Saves from inside its dialog.

#include "screens/catalogue/reference_dialog_frame.h"
#include "screens/catalogue/reference_forms.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class CategoryFormDialog : public ReferenceDialogFrame {
    Q_OBJECT
public:
    CategoryFormDialog(std::optional<QJsonObject> item, const QList<QJsonObject>& parentOptions, ReferenceSaveState* save,
                       QWidget* parent = nullptr);

    const reference::CategoryForm& form() const { return m_form; }
    QWidget* initialFocus() const override;

protected:
    std::optional<QJsonObject> body() const override { return m_form.body(); }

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
