/*
 * Builds the shared pieces of form dialogs and hands them back for the caller to place or connect.
 * The button row is the exception: it is added to the caller's column at once, with Cancel already
 * wired to the closing request. Columns made by captionedField() can be passed on to fieldPair(),
 * which adapts them and sets them side by side.
 */
#include "widgets/views/dialog_form_parts.h"

#include "widgets/layout/field_row_layout.h"

#include "i18n/i18n.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/flow_layout.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

DialogButtons addDialogButtons(QBoxLayout* column, QWidget* form, const DialogButtonsOptions& options)
{
    DialogButtons buttons;
    const QString cancelText = options.cancelText.isEmpty() ? i18n::tr(QStringLiteral("common.cancel")) : options.cancelText;
    buttons.cancel = ui::textButton(cancelText, options.cancelName, form);
    const QString mainText = options.mainText.isEmpty() ? i18n::tr(QStringLiteral("common.save")) : options.mainText;
    buttons.main = new BusyButton(mainText, 16, form);
    buttons.main->setObjectName(options.mainName);
    buttons.main->setDefault(true);
    markMainButton(buttons.main);
    // Where the two labels do not fit side by side (a narrow window, long Armenian words), the
    // main button wraps under Cancel.
    const int spacing = options.spacing >= 0 ? options.spacing : (column->spacing() >= 0 ? column->spacing() : 8);
    // The gap is the option if it is 0 or more, else the column's own spacing, else 8: an option
    // of -1 in a column spaced 12 gives 12.
    column->addWidget(ui::buttonRow({buttons.cancel, buttons.main}, form, spacing));
    // The form is also the connection's context object, so the connection ends with it and the
    // lambda cannot run with a dangling pointer.
    QObject::connect(buttons.cancel, &QPushButton::clicked, form, [form] { requestCloseDialog(form); });
    return buttons;
}

QLabel* refusalLine(const QString& name, QWidget* parent)
{
    QLabel* line = ui::plainLabel(QString(), parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    line->setProperty("tone", QStringLiteral("danger"));
    line->hide();
    return line;
}

void showRefusal(QLabel* line, const QString& text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

QVBoxLayout* captionedField(const QString& caption, QWidget* field)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel* label = ui::plainLabel(caption, field->parentWidget());
    label->setWordWrap(true);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setBuddy(field);
    column->addWidget(label);
    column->addWidget(field);
    return column;
}

FieldRowLayout* fieldPair(QVBoxLayout* left, QVBoxLayout* right)
{
    auto* row = new FieldRowLayout(nullptr, 10);
    for (QVBoxLayout* side : {left, right}) {
        // The stretch goes above the caption and pushes both down, so a one-line caption beside a
        // two-line one leaves its field at the bottom, level with the other.
        side->insertStretch(0, 1);
        side->setContentsMargins(0, 0, 0, 0);
        auto* holder = new QWidget;
        // Hands the layout to the holder, which also becomes the parent of the caption and the
        // field.
        holder->setLayout(side);
        row->addWidget(holder, 1);
    }
    return row;
}

}  // namespace orvo
