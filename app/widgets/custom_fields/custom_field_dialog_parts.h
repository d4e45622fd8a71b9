#pragma once

// Pieces the two definition dialogs (the settings page's and the inline section's) are built
// from.

#include "models/json_readers.h"
#include "widgets/custom_fields/custom_field_changes.h"
#include "widgets/views/saving_form_state.h"
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace orvo {

// What both dialogs hold, started from the edited definition's raw map (none for a new one):
// texts as the boxes show them, flags as the check boxes do.
struct CfEntryBase {
    bool isNew = true;
    QString label;
    QString name;
    QString type = QStringLiteral("text");
    QString placeholder;
    QString defaultValue;
    QString options;  // joined with the dialog's separator
    QString sort = QStringLiteral("0");
    bool required = false;
    bool searchable = true;
    bool showInList = false;
    bool readonly = false;

    // The options of the map (CustomFieldDef's reading) are joined with `optionsSeparator`.
    static CfEntryBase read(const std::optional<QJsonObject>& definition, const QString& optionsSeparator);
    // The kind offers options ("select", "multiselect").
    bool hasOptions() const;
};

// Makes a definition dialog's content `Dialog(definition, args..., dialog)`, a saving form whose
// save sends its request() as a new definition of `entityType` (no `definition`) or as a change
// of `definition`; its label box is focused.
template <typename Dialog, typename... Args>
ModalBuilder definitionDialog(QString entityType, std::optional<QJsonObject> definition, Args... args)
{
    return [entityType, definition, args...](ModalLayer& dialog) -> QWidget* {
        auto* content = new Dialog(definition, args..., &dialog);
        std::optional<qint64> id;
        if (definition)
            id = asInt(definition->value(QStringLiteral("id")));
        content->saveState()->setSaveCall([content, entityType, id] { return saveCustomField(entityType, id, content->request()); });
        dialog.setInitialFocus(content->labelEdit());
        return content;
    };
}

// The look of a definition dialog titled `title` with `spacing` between its rows; a refusal
// shows in the snack bar.
SavingFormOptions definitionFormLook(const QString& title, int spacing);
// The danger confirmation of a deletion; true when confirmed.
[[nodiscard]] QCoro::Task<bool> confirmDefinitionDelete(QWidget* context, QString title, QString message);

// `field` under its caption (12, muted), as one widget.
QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent);
// The same with a caption that wraps rather than widening a narrow dialog.
QWidget* wrappingCaptionedField(const QString& caption, QWidget* field, QWidget* parent);
// A one-line box holding `text`, with `objectName` for tests.
QLineEdit* dialogLineEdit(const QString& text, const QString& objectName, QWidget* parent);
// A check box ticked as `checked`.
QCheckBox* dialogCheck(const QString& label, bool checked, const QString& objectName, QWidget* parent);

}  // namespace orvo
