#pragma once

// The standard confirmation and message dialogs.

#include <QColor>
#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace orvo {

// The style of a confirmation or message dialog.
enum class ConfirmType { danger, warning, info, success, error };

// The type's colour (the icon and its circle), its icon (a Material Icons name) and the colour
// of its confirm button.
QColor confirmTypeColour(ConfirmType type);
QString confirmTypeIcon(ConfirmType type);
QColor confirmButtonColour(ConfirmType type);

struct ConfirmOptions {
    std::optional<QString> title;  // default: the text of "common.confirm"
    ConfirmType type = ConfirmType::warning;
};

struct AlertOptions {
    std::optional<QString> title;  // default: the text of "common.info"
    ConfirmType type = ConfirmType::info;
};

// Asks for a confirmation over the window of `context`: true only when the confirm button was
// pressed; false for the cancel button, the close box, a click outside and Escape. Callers pass
// the text of "common.cancel" as the cancel label.
[[nodiscard]] QCoro::Task<bool> showAppConfirm(QWidget* context, QString message, QString confirmLabel,
                                               QString cancelLabel, ConfirmOptions options = {});

// What to do with unsaved edits before leaving them.
enum class SaveChoice { save, discard, cancel };

// Asks whether to save the unsaved edits of what is being left: Save, Discard or Cancel (also the
// close box, a click outside and Escape). The cancel button has the focus.
[[nodiscard]] QCoro::Task<SaveChoice> askSaveChanges(QWidget* context);

// Shows a message with one button, "common.ok"; completes when the dialog closes in any way.
[[nodiscard]] QCoro::Task<> showAppAlert(QWidget* context, QString message, AlertOptions options = {});

}  // namespace orvo
