#pragma once

// A form inside a dialog that saves while the dialog is open, drawn from a SavingFormState: the
// dialogs' header (title and ×), the fields a derived form puts into fields(), the refusal line
// and Cancel with the main button. The main button (and Enter in a one-line field) runs the save;
// while it runs the button shows busy, the fields take no input (input_hold.h), and Cancel, ×,
// Escape, a click outside and ModalLayer::requestClose are all refused. A refusal keeps every typed value and shows the
// server's text; the dialog closes only once the server accepted, with the answer's envelope.
// The view is the dialog's content itself: the dialog asks its content before it closes.
//
//     class LocationFormView : public SavingFormView {
//     public:
//         explicit LocationFormView(LocationFormState* state)
//             : SavingFormView(state, {.title = i18n::tr(QStringLiteral("common.edit"))})
//         {
//             fields()->addWidget(new QLineEdit(state->name, this));
//         }
//     };
//     auto shown = showSavingForm(this, [state](ModalLayer&) { return new LocationFormView(state); });
//     if (const std::optional<QJsonObject> saved = co_await std::move(shown)) ...reload...

#include "widgets/dialogs/modal_routes.h"
#include "widgets/views/dialog_form_parts.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class BusyButton;
class DialogHeader;
class SavingFormState;

// Where a refusal's text is shown: on the form's own line above the buttons, or in the window's
// snack bar over the dialog.
enum class RefusalPlace { line, snackBar };

struct SavingFormOptions {
    QString title;
    DialogButtonsOptions buttons;
    RefusalPlace refusal = RefusalPlace::line;
    QString refusalName = QStringLiteral("error");  // the refusal line's object name
    // The form's density: its margins, the space between the header, the fields and the refusal
    // line, and the space added above the buttons.
    QMargins margins{20, 16, 20, 16};
    int spacing = 10;
    int buttonGap = 6;
};

// The look of a record's form: `title`, refusals on the snack bar, fields `spacing` apart, the
// buttons named `<namePrefix>Save` and `<namePrefix>Cancel`.
SavingFormOptions recordFormLook(QString title, const QString& namePrefix, int spacing);

class SavingFormView : public QWidget {
    Q_OBJECT
public:
    // `state` is taken over (made a child of the view).
    SavingFormView(SavingFormState* state, SavingFormOptions options, QWidget* parent = nullptr);

    SavingFormState* saveState() const { return m_state; }
    DialogHeader* header() const { return m_header; }
    BusyButton* mainButton() const { return m_buttons.main; }
    QPushButton* cancelButton() const { return m_buttons.cancel; }
    // The refusal line; nullptr when refusals go to the snack bar.
    QLabel* refusalLine() const { return m_refusal; }

    // The fields go here, top to bottom (they come before the buttons in Tab order, whenever
    // they are made).
    QVBoxLayout* fields() const { return m_fields; }

    // Presses the main button: runs the save unless one is running.
    void submit();

protected:
    // Puts the buttons after every field in Tab order again (a form that adds fields while open;
    // the first time is done on polish).
    void keepButtonsLast();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void render();

    SavingFormState* m_state;
    SavingFormOptions m_options;
    DialogHeader* m_header;
    QVBoxLayout* m_fields;
    QLabel* m_refusal = nullptr;
    DialogButtons m_buttons;
};

struct SavingDialogOptions {
    int maxWidth = 460;
    bool isDismissible = true;  // a click outside (while no save runs) closes it
};

// Shows the saving form that `builder` makes over the window of `context`. Gives the envelope of
// its accepted save; nothing when it was closed without saving.
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> showSavingForm(QWidget* context, ModalBuilder builder,
                                                                     SavingDialogOptions options = {});
// The same; once the form saved, and while `context` still exists, awaits `afterSave()` (the
// opener's reload).
[[nodiscard]] QCoro::Task<> showSavingFormThen(QWidget* context, ModalBuilder builder, SavingDialogOptions options,
                                              std::function<QCoro::Task<>()> afterSave);

}  // namespace orvo
