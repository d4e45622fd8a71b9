#pragma once

// The media category form: name (required), description and colour; saves from inside its
// dialog and keeps everything typed when the server refuses.

#include "screens/website/media_categories_state.h"
#include "widgets/views/saving_form_view.h"

class QLineEdit;

namespace orvo {

class ColorPickerField;
class RecordSaveState;

class MediaCategoryFormView : public SavingFormView {
    Q_OBJECT
public:
    MediaCategoryFormView(std::optional<QJsonObject> category, RecordSaveState* save, QWidget* parent = nullptr);

    const MediaCategoryForm& form() const { return m_form; }
    QLineEdit* nameEdit() const { return m_name; }
    ColorPickerField* colorField() const { return m_color; }

private:
    MediaCategoryForm m_form;
    QLineEdit* m_name;
    QLineEdit* m_description;
    ColorPickerField* m_color;
};

// The form's dialog for a new category (nothing) or an existing one; once saved, and while
// `context` exists, `afterSave` runs.
[[nodiscard]] QCoro::Task<> openMediaCategoryForm(QWidget* context, std::optional<QJsonObject> category,
                                                  std::function<QCoro::Task<>()> afterSave);

}  // namespace orvo
