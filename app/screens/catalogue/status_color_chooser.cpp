/*
 * Lets the user choose a colour from swatches or by typing, with the text field as the only place
 * the choice is kept. A picked swatch writes into the field, and each change of the field redraws
 * the swatch selection and the preview. Saving closes the dialog with the field's text as its
 * result.
 */
#include "screens/catalogue/status_color_chooser.h"

#include "i18n/i18n.h"
#include "screens/catalogue/reference_forms.h"
#include "utils/record_format.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/color_swatch.h"
#include "widgets/editors/color_swatch_row.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/dialog_form_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {
constexpr int kPreview = 36;
}  // namespace

StatusColorChooser::StatusColorChooser(const QString& color, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("statusColorChooser"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(new DialogHeader(i18n::tr(L("status.color")), this));
    m_swatches = new ColorSwatchRow(reference::statusPalette(), this);
    column->addWidget(m_swatches);

    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    m_preview = new QLabel(this);
    m_preview->setObjectName(L("statusColorPreview"));
    m_preview->setFixedSize(kPreview, kPreview);
    line->addWidget(m_preview, 0, Qt::AlignBottom);
    m_text = dialogLineEdit(color, L("statusColorText"), this);
    line->addWidget(captionedField(L("#RRGGBB"), m_text, this), 1);
    column->addLayout(line);

    column->addSpacing(6);
    DialogButtonsOptions buttons;
    buttons.cancelName = L("statusColorCancel");
    buttons.mainName = L("statusColorSave");
    BusyButton* save = addDialogButtons(column, this, buttons).main;

    // setText() emits textChanged when the text differs, so a picked swatch reaches render()
    // through the connection below and needs no call of its own.
    connect(m_swatches, &ColorSwatchRow::picked, this, [this](const QString& entry) { m_text->setText(entry); });
    connect(m_text, &QLineEdit::textChanged, this, &StatusColorChooser::render);
    connect(save, &QPushButton::clicked, this, [this] { closeDialogWith(this, m_text->text().trimmed()); });
    // The starting colour was put in the field before textChanged was connected, so the first
    // drawing has to be asked for.
    render();
}

void StatusColorChooser::render()
{
    // Selection and preview use the text as typed, while Save trims it: " #112233" is drawn with
    // its leading space but returned as "#112233".
    m_swatches->setSelected(m_text->text());
    m_preview->setPixmap(colourPatch(hexColor(QJsonValue(m_text->text())), kPreview, 8, devicePixelRatioF()));
}

}  // namespace orvo
