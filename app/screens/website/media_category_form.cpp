/*
 * Builds the category form on top of the shared saving form and opens it in a dialog. The edited
 * values live in m_form: the fields start from it and write each edit back, and the save state
 * reads it through the callbacks set here. Whether the dialog creates or updates depends on the
 * path handed to that save state.
 */
#include "screens/website/media_category_form.h"

#include "i18n/i18n.h"
#include "screens/website/media_page_parts.h"
#include "models/json_readers.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/editors/color_picker_field.h"
#include "widgets/views/saving_form_state.h"

#include <QLineEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

SavingFormOptions formLook(bool existing)
{
    SavingFormOptions look;
    look.title = i18n::tr(existing ? L("m2.editCategory") : L("m2.addCategory"));
    return look;
}

}  // namespace

MediaCategoryFormView::MediaCategoryFormView(std::optional<QJsonObject> category, RecordSaveState* save, QWidget* parent)
    : SavingFormView(save, formLook(category.has_value()), parent),
      m_form(MediaCategoryForm::read(category))
{
    setObjectName(L("mediaCategoryForm"));
    // Read through a callback, so the save sends the values as they are at that moment, not as
    // they were when the form opened.
    save->setBody([this] { return m_form.body(); });
    // A name of blanks trims to nothing, so body() is empty; the form then shows the "required"
    // text and the check answers false.
    save->setCheck([this, save] {
        if (!m_form.body()) {
            save->refuse(i18n::tr(L("validate.required")));
            return false;
        }
        return true;
    });
    m_name = dialogLineEdit(m_form.name, L("categoryName"), this);
    fields()->addWidget(captionAbove(i18n::tr(L("common.name")) + L(" *"), m_name, this));
    m_description = dialogLineEdit(m_form.description, L("categoryDescription"), this);
    fields()->addWidget(captionAbove(i18n::tr(L("common.description")), m_description, this));
    m_color = new ColorPickerField(m_form.color, mediaCategoryPalette(), this);
    m_color->setObjectName(L("categoryColor"));
    fields()->addWidget(m_color);

    // textEdited reports typing, not setText(), so a text set by code would not reach m_form.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.name = t; });
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString& t) { m_form.description = t; });
    // The chosen colour is stored and handed back to the picker, so the picker shows the value
    // that will be saved.
    connect(m_color, &ColorPickerField::changed, this, [this](const QString& color) {
        m_form.color = color;
        m_color->setColor(color);
    });
}

QCoro::Task<> openMediaCategoryForm(QWidget* context, std::optional<QJsonObject> category,
                                    std::function<QCoro::Task<>()> afterSave)
{
    // Stays empty for a new category; a category with id 7 gets "/media/categories/7".
    std::optional<QString> path;
    if (category)
        path = MediaCategoriesState::categoryPath(asInt(category->value(L("id"))));
    // Category and path are captured by value, so the builder holds its own copies and does not
    // lean on this coroutine's variables.
    ModalBuilder builder = [category, path](ModalLayer&) -> QWidget* {
        return new MediaCategoryFormView(category, new RecordSaveState(L("/media/categories"), path));
    };
    QCoro::Task<> shown = showSavingFormThen(context, std::move(builder), {460}, std::move(afterSave));
    co_await std::move(shown);
}

}  // namespace orvo
