/*
 * Supplies the shared parts of the dialogs that edit custom-field definitions. CfEntryBase::read
 * turns a stored definition, or none, into the starting values of a form, and hasOptions tells
 * whether its type takes a list of options. The other functions set the form's look, ask before a
 * delete and build captioned fields and check boxes. The widgets belong to the parent they are
 * given, by Qt's ownership.
 */
#include "widgets/custom_fields/custom_field_dialog_parts.h"

#include "i18n/i18n.h"
#include "models/custom_field.h"
#include "models/json_readers.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/wrap_check_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

namespace {
bool flagOf(const QJsonObject& map, const char* key) { return asBool(map.value(QString::fromLatin1(key))); }
QString textOf(const QJsonObject& map, const char* key) { return asString(map.value(QString::fromLatin1(key))); }
}  // namespace

CfEntryBase CfEntryBase::read(const std::optional<QJsonObject>& definition, const QString& optionsSeparator)
{
    CfEntryBase e;
    // No definition reads as an empty map, so the options line below works for both cases.
    const QJsonObject map = definition.value_or(QJsonObject());
    e.isNew = !definition;
    e.options = CustomFieldDef::fromJson(map).options.join(optionsSeparator);
    // A new entry keeps the members' default values; an empty map must not overwrite them with
    // what its missing keys would read as.
    if (e.isNew)
        return e;
    e.label = textOf(map, "field_label");
    e.name = textOf(map, "field_name");
    // Unlike the other texts, the type has a fallback, so a definition without one is edited as
    // "text".
    e.type = asString(map.value(QStringLiteral("field_type")), QStringLiteral("text"));
    e.placeholder = textOf(map, "placeholder");
    e.defaultValue = textOf(map, "default_value");
    // Held as text, the form that sortOrderOf turns back into a number.
    e.sort = QString::number(asInt(map.value(QStringLiteral("sort_order"))));
    e.required = flagOf(map, "is_required");
    e.searchable = flagOf(map, "is_searchable");
    e.showInList = flagOf(map, "show_in_list");
    e.readonly = flagOf(map, "is_readonly");
    return e;
}

bool CfEntryBase::hasOptions() const
{
    // The type is compared in its stored spelling, so another type with options has to be added
    // here.
    return type == QLatin1String("select") || type == QLatin1String("multiselect");
}

SavingFormOptions definitionFormLook(const QString& title, int spacing)
{
    SavingFormOptions look;
    look.title = title;
    look.buttons.cancelName = QStringLiteral("cfDialogCancel");
    look.buttons.mainName = QStringLiteral("cfDialogSave");
    look.buttons.spacing = 8;
    look.refusal = RefusalPlace::snackBar;
    look.margins = QMargins(20, 16, 20, 18);
    // `spacing` varies by caller, while the gap between the buttons above is fixed.
    look.spacing = spacing;
    look.buttonGap = 8;
    return look;
}

QCoro::Task<bool> confirmDefinitionDelete(QWidget* context, QString title, QString message)
{
    ConfirmOptions options;
    options.title = title;
    options.type = ConfirmType::danger;
    auto asked = showAppConfirm(context, message, i18n::tr(QStringLiteral("common.delete")),
                                i18n::tr(QStringLiteral("common.cancel")), options);
    // False when the user declines is for the caller to act on; nothing is deleted here.
    co_return co_await std::move(asked);
}

QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* label = ui::plainLabel(caption, box);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), 12));
    // The buddy link ties the caption to its field for mnemonics and accessibility tools.
    label->setBuddy(field);
    column->addWidget(label);
    // The field moves from whatever parent it had into the box, so the box now owns it and deletes
    // it along with itself.
    field->setParent(box);
    column->addWidget(field);
    return box;
}

QWidget* wrappingCaptionedField(const QString& caption, QWidget* field, QWidget* parent)
{
    QWidget* box = captionedField(caption, field, parent);
    // The caption joins the box before the field does, so it is the first label found even when
    // the field is or holds a QLabel.
    if (auto* label = box->findChild<QLabel*>())
        label->setWordWrap(true);
    return box;
}

QLineEdit* dialogLineEdit(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    return edit;
}

QCheckBox* dialogCheck(const QString& label, bool checked, const QString& objectName, QWidget* parent)
{
    // Toggles wherever the row is clicked; a long label wraps in a narrow dialog.
    auto* check = new WrapCheckBox(label, parent);
    // The existing policy is read and changed, not replaced, so its vertical part and other flags
    // survive. Expanding makes the box fill the row's width, and with it the area that can be
    // clicked.
    QSizePolicy policy = check->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    check->setSizePolicy(policy);
    check->setObjectName(objectName);
    check->setChecked(checked);
    return check;
}

}  // namespace orvo
