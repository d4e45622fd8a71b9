/*
 * Shows one editor for each definition of the controller and writes every change the user makes
 * straight back to it. The constructor lays out captions and editors, and makeEditor() chooses the
 * builder by field type. Each builder fills its widget from the controller first and connects the
 * change signal afterwards, so building the form alters no value. Dates take a longer way, through
 * a coroutine that waits for the pickers. The handlers keep a plain pointer to the controller,
 * which must therefore live as long as the editors can report changes.
 */
#include "widgets/custom_fields/custom_fields_form.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "utils/validators.h"
#include "widgets/custom_fields/custom_fields_controller.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/chip.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/field_box.h"
#include "widgets/views/flow_layout.h"
#include "widgets/plain_text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace orvo {

namespace {

QString editorName(const QString& fieldName)
{
    // editorOf() searches by this same name, so setting and finding must both go through this
    // function.
    return QStringLiteral("cf_") + fieldName;
}

QString hintOf(const CustomFieldDef& def)
{
    return def.placeholder.value_or(QString());
}

QLabel* mutedLabel(const QString& text, qreal px, int weight, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), px, weight));
    label->setProperty("tone", QStringLiteral("muted"));
    return label;
}

}  // namespace

CustomFieldsForm::CustomFieldsForm(CustomFieldsController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("customFieldsForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_controller->defs().isEmpty()) {
        // Without definitions the form takes no height and shows no title, so the screen around it
        // needs no special case.
        setFixedHeight(0);
        return;
    }
    column->addSpacing(6);
    QLabel* title = mutedLabel(i18n::tr(QStringLiteral("cf.section")), 12, QFont::Bold, this);
    title->setObjectName(QStringLiteral("cfSectionTitle"));
    column->addWidget(title);
    column->addSpacing(8);
    for (const CustomFieldDef& def : m_controller->defs()) {
        // A check box carries the field's label itself, so a caption above it would show the label
        // twice.
        if (def.fieldType != CfType::checkbox) {
            const QString caption = def.fieldLabel + (def.isRequired ? QStringLiteral(" *") : QString());
            QLabel* label = mutedLabel(caption, 12.5, QFont::DemiBold, this);
            column->addWidget(label);
            column->addSpacing(5);
        }
        QWidget* editor = makeEditor(def);
        // The name goes on the outermost widget. For a location or a multi-select that is the
        // container, not the boxes or chips inside it.
        editor->setObjectName(editorName(def.fieldName));
        column->addWidget(editor);
        column->addSpacing(12);
    }
}

QWidget* CustomFieldsForm::editorOf(const QString& fieldName) const
{
    // Null when the form has no editor for the field.
    return findChild<QWidget*>(editorName(fieldName));
}

QWidget* CustomFieldsForm::makeEditor(const CustomFieldDef& def)
{
    // The default covers the plain and multi-line text, number, link, email, phone, colour and
    // file kinds; textEditor() tells them apart itself.
    switch (def.fieldType) {
    case CfType::date:
    case CfType::datetime:
        return dateEditor(def);
    case CfType::select:
        return selectEditor(def);
    case CfType::multiselect:
        return multiSelectEditor(def);
    case CfType::checkbox:
        return checkboxEditor(def);
    case CfType::gps:
        return gpsEditor(def);
    default:
        return textEditor(def);
    }
}

QWidget* CustomFieldsForm::textEditor(const CustomFieldDef& def)
{
    const QString name = def.fieldName;
    CustomFieldsController* controller = m_controller;
    if (def.fieldType == CfType::textarea) {
        auto* edit = new QPlainTextEdit(asString(controller->value(name)), this);
        edit->setPlaceholderText(hintOf(def));
        // Tab moves on to the next field instead of putting a tab character into the text.
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 18);
        edit->setReadOnly(def.isReadonly);
        // textChanged also fires for text set by code, so it is connected only after the
        // constructor has put in the stored text.
        connect(edit, &QPlainTextEdit::textChanged, this, [edit, controller, name] { controller->setValue(name, edit->toPlainText()); });
        return edit;
    }
    // The file box starts empty whatever is stored: the stored value stays until the user types.
    const QString start = def.fieldType == CfType::file ? QString() : asString(controller->value(name));
    auto* edit = new QLineEdit(start, this);
    edit->setPlaceholderText(hintOf(def));
    edit->setReadOnly(def.isReadonly);
    switch (def.fieldType) {
    case CfType::number:
        // The validator filters what is typed, while the input hints only suggest a keyboard. The
        // box owns the validator as its parent.
        edit->setValidator(new InputFormatterValidator(&signedDigitsFormatter, edit));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case CfType::decimal:
        edit->setValidator(new InputFormatterValidator(&signedDecimalFormatter, edit));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case CfType::url:
        edit->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        break;
    case CfType::email:
        edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        break;
    case CfType::phone:
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        break;
    case CfType::color:
        edit->addAction(icons::icon(QStringLiteral("palette"), Token::muted), QLineEdit::LeadingPosition);
        // Replaces the hint set above, so that a definition without a placeholder still shows the
        // expected form of a colour.
        edit->setPlaceholderText(def.placeholder.value_or(QStringLiteral("#RRGGBB")));
        break;
    case CfType::file:
        edit->setPlaceholderText(QStringLiteral("URL"));
        break;
    default:
        break;
    }
    // textEdited reports the user's typing but not setText(). The value is stored as text for
    // number kinds as well: typing 42 stores "42".
    connect(edit, &QLineEdit::textEdited, this, [controller, name](const QString& text) { controller->setValue(name, text); });
    return edit;
}

QWidget* CustomFieldsForm::dateEditor(const CustomFieldDef& def)
{
    auto* box = new FieldBox(this);
    box->setMinimumHeight(38);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* text = ui::plainLabel(QString(), box);
    text->setObjectName(QStringLiteral("cfDateText"));
    row->addWidget(text, 1);
    auto* icon = new QLabel(box);
    icons::bindLabel(icon, QStringLiteral("calendar_today"), Token::muted, 18);
    row->addWidget(icon);
    // Disabling the whole box is what makes the field read-only, as there is no text cursor to
    // block here.
    box->setEnabled(!def.isReadonly);
    showDate(box, def);
    // `def` is captured as a copy, so a later click does not depend on the reference passed in.
    // spawn() starts the coroutine from a handler that cannot wait for it.
    connect(box, &FieldBox::activated, this, [this, def, box] { spawn(pickDate(def, box)); });
    return box;
}

void CustomFieldsForm::showDate(FieldBox* box, const CustomFieldDef& def)
{
    // Finds the label by the name dateEditor() gave it; the two must stay the same.
    auto* text = box->findChild<QLabel*>(QStringLiteral("cfDateText"));
    const QString stored = asString(m_controller->value(def.fieldName));
    const bool empty = stored.isEmpty();
    // The stored text is shown as it is, without reformatting; the placeholder or a dash stands in
    // only for an empty value.
    text->setText(empty ? def.placeholder.value_or(QStringLiteral("—")) : stored);
    setStyleProperty(text, "tone", empty ? QStringLiteral("muted") : QString());
}

QCoro::Task<> CustomFieldsForm::pickDate(CustomFieldDef def, FieldBox* box)
{
    // The form or the box may be destroyed while a picker is open. These pointers then turn null,
    // and they must be checked after each wait before any member is touched.
    QPointer<CustomFieldsForm> self(this);
    QPointer<FieldBox> target(box);
    const QDateTime start = cfPickerStart(m_controller->value(def.fieldName), QDateTime::currentDateTime());
    const QDate today = QDate::currentDate();
    DatePickerOptions options;
    options.firstDate = cfFirstPickableDay(today);
    options.lastDate = cfLastPickableDay(today);
    options.initialDate = start.date();
    // Qualified because the member function of the same name hides the free one that shows the
    // picker.
    auto dayShown = orvo::pickDate(this, options);
    const std::optional<QDate> day = co_await std::move(dayShown);
    // No day means the picker was dismissed; the value then stays as it was.
    if (!self || !target || !day)
        co_return;
    const bool withTime = def.fieldType == CfType::datetime;
    std::optional<QTime> time;
    if (withTime) {
        auto timeShown = pickTime(this, start.time());
        // Dismissing the time picker does not cancel the day. For 3 May 2024 with no time the
        // stored text is "2024-05-03 00:00:00", with 9:30 it is "2024-05-03 09:30:00".
        time = co_await std::move(timeShown);
        if (!self || !target)
            co_return;
    }
    m_controller->setValue(def.fieldName, cfPickedValue(*day, time, withTime));
    showDate(target, def);
}

QWidget* CustomFieldsForm::selectEditor(const CustomFieldDef& def)
{
    auto* combo = new ElidedComboBox(this);
    combo->addItems(def.options);
    combo->setPlaceholderText(hintOf(def));
    const QString stored = asString(m_controller->value(def.fieldName));
    // A stored text that is not among the options gives -1, so nothing is selected. The controller
    // still holds that text, and it is saved unchanged unless the user picks an option.
    combo->setCurrentIndex(int(def.options.indexOf(stored)));
    combo->setEnabled(!def.isReadonly);
    CustomFieldsController* controller = m_controller;
    const QString name = def.fieldName;
    // activated comes from a choice by the user and not from setCurrentIndex(), so filling the box
    // writes nothing back.
    connect(combo, &QComboBox::activated, this, [combo, controller, name](int index) {
        if (index >= 0)
            controller->setValue(name, combo->itemText(index));
    });
    return combo;
}

QWidget* CustomFieldsForm::multiSelectEditor(const CustomFieldDef& def)
{
    auto* box = new QWidget(this);
    auto* flow = new FlowLayout(box, 7, 7);
    flow->setContentsMargins(0, 0, 0, 0);
    const QStringList chosen = cfChosenOptions(m_controller->value(def.fieldName));
    CustomFieldsController* controller = m_controller;
    const QString name = def.fieldName;
    for (const QString& option : def.options) {
        // Only the caption is escaped, since Qt would read "&" as a shortcut mark. The comparison
        // and the stored value use the raw option.
        auto* chip = new Chip(ui::literalAmpersands(option), box);
        chip->setCheckable(true);
        chip->setChecked(chosen.contains(option));
        chip->setEnabled(!def.isReadonly);
        connect(chip, &Chip::toggled, this, [controller, name, option](bool selected) {
            // The current value is read again at each toggle, so the chips need no shared list of
            // their own. With "a,b" stored as text, ticking "c" stores the list ["a", "b", "c"]. A
            // stored option that has no chip any more stays in the list.
            const QStringList now = cfToggleOption(cfChosenOptions(controller->value(name)), option, selected);
            controller->setValue(name, QJsonArray::fromStringList(now));
        });
        flow->addWidget(chip);
    }
    return box;
}

QWidget* CustomFieldsForm::checkboxEditor(const CustomFieldDef& def)
{
    auto* check = new QCheckBox(ui::literalAmpersands(def.fieldLabel), this);
    check->setFont(ui::sizedFont(check->font(), 13.5));
    // Set before the signal is connected, so a field without a value stays without one until the
    // user clicks.
    check->setChecked(cfCheckboxTicked(m_controller->value(def.fieldName)));
    check->setEnabled(!def.isReadonly);
    CustomFieldsController* controller = m_controller;
    const QString name = def.fieldName;
    // Stores a true or false whatever form the value had before: unticking a stored "1" leaves
    // false, not "0".
    connect(check, &QCheckBox::toggled, this, [controller, name](bool on) { controller->setValue(name, on); });
    return check;
}

QWidget* CustomFieldsForm::gpsEditor(const CustomFieldDef& def)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The coordinates as last read or typed: typing in one box keeps the other's.
    auto gps = std::make_shared<CfGps>(cfGpsOf(m_controller->value(def.fieldName)));
    CustomFieldsController* controller = m_controller;
    const QString name = def.fieldName;
    // `part` points to the member of CfGps that the box edits, so one lambda serves both
    // coordinates.
    const auto addBox = [&](const QString& hint, const QString& objectName, std::optional<double> CfGps::*part) {
        auto* edit = new QLineEdit(cfGpsText((*gps).*part), box);
        edit->setObjectName(objectName);
        edit->setPlaceholderText(hint);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setReadOnly(def.isReadonly);
        connect(edit, &QLineEdit::textEdited, this, [gps, controller, name, part](const QString& text) {
            (*gps).*part = cfGpsCoordinate(text);
            // The pair is always stored whole. With 40.18 typed as latitude and an empty longitude
            // the value is {"lat": 40.18, "lng": null}; text that does not read as a number also
            // gives null.
            controller->setValue(name, cfGpsValue(*gps));
        });
        row->addWidget(edit, 1);
    };
    // The object names are the same for each location field, so look for these boxes inside the
    // container that editorOf() returns.
    addBox(QStringLiteral("lat"), QStringLiteral("cfGpsLat"), &CfGps::lat);
    addBox(QStringLiteral("lng"), QStringLiteral("cfGpsLng"), &CfGps::lng);
    return box;
}

}  // namespace orvo
