#pragma once

// Pieces the two definition dialogs (the settings page's and the inline section's) are built
// from.

#include "widgets/dialogs/modal_routes.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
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

// Makes a definition dialog's content `Dialog(args..., dialog)` with its label box focused.
template <typename Dialog, typename... Args>
ModalBuilder definitionDialog(Args... args)
{
    return [args...](ModalLayer& dialog) -> QWidget* {
        auto* content = new Dialog(args..., &dialog);
        dialog.setInitialFocus(content->labelEdit());
        return content;
    };
}

// Opens a definition dialog `width` wide whose content `builder` makes; gives the request body
// the content closed it with, nothing when it was cancelled.
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> askDefinition(QWidget* context, ModalBuilder builder, int width);
// The danger confirmation of a deletion; true when confirmed.
[[nodiscard]] QCoro::Task<bool> confirmDefinitionDelete(QWidget* context, QString title, QString message);

// `field` under its caption (12, muted), as one widget.
QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent);
// A one-line box holding `text`, with `objectName` for tests.
QLineEdit* dialogLineEdit(const QString& text, const QString& objectName, QWidget* parent);
// A check box ticked as `checked`.
QCheckBox* dialogCheck(const QString& label, bool checked, const QString& objectName, QWidget* parent);
// The Cancel (closes the dialog without a value) and Save buttons at the end of `column`; gives
// Save, which the caller connects.
QPushButton* addDialogButtons(QBoxLayout* column, QWidget* parent);

}  // namespace orvo
