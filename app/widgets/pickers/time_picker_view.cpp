/*
 * Builds the hour and minute fields of a time dialog and closes that dialog with the chosen time.
 * Each field is a two-digit spin box placed by stepper() between an up and a down button. The
 * fields hold the state themselves: OK reads them through time() at the moment of the click, while
 * Cancel closes without a value.
 */
#include "widgets/pickers/time_picker_view.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

// A number always written with two digits ("07").
class TwoDigitSpinBox : public QSpinBox {
public:
    TwoDigitSpinBox(int maximum, QWidget* parent) : QSpinBox(parent)
    {
        setRange(0, maximum);
        // Stepping up from the maximum goes to 0 and back again, as from 59 to 0; the other field
        // does not move with it.
        setWrapping(true);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setAlignment(Qt::AlignCenter);
        setFont(ui::sizedFont(font(), 40));
        setFixedSize(96, 72);
        setAccelerated(true);
    }

protected:
    // Pads to a width of 2 in base 10, so 7 shows as "07" and 12 stays "12"; the value itself is
    // unaffected.
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

// Wraps the field in a column with its two arrows and returns that column. The name is the prefix
// of the arrows' object names: "timePickerHour" gives "timePickerHourUp" and "timePickerHourDown".
QWidget* stepper(QSpinBox* field, const char* name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* up = new QToolButton(box);
    up->setObjectName(QString::fromLatin1(name) + QStringLiteral("Up"));
    up->setIcon(icons::icon(QStringLiteral("keyboard_arrow_up"), Token::muted));
    up->setIconSize(QSize(24, 24));
    // The arrows take no focus, so a click on one leaves the keyboard in the field being edited.
    up->setFocusPolicy(Qt::NoFocus);
    auto* down = new QToolButton(box);
    down->setObjectName(QString::fromLatin1(name) + QStringLiteral("Down"));
    down->setIcon(icons::icon(QStringLiteral("keyboard_arrow_down"), Token::muted));
    down->setIconSize(QSize(24, 24));
    down->setFocusPolicy(Qt::NoFocus);
    QObject::connect(up, &QToolButton::clicked, field, [field] { field->stepUp(); });
    QObject::connect(down, &QToolButton::clicked, field, [field] { field->stepDown(); });
    // From here the box owns the field, which the caller created under another parent.
    field->setParent(box);
    column->addWidget(up, 0, Qt::AlignHCenter);
    column->addWidget(field, 0, Qt::AlignHCenter);
    column->addWidget(down, 0, Qt::AlignHCenter);
    return box;
}

}  // namespace

TimePickerView::TimePickerView(ModalLayer& dialog, const QTime& initial, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 12, 12);
    column->setSpacing(12);

    auto* icon = new QLabel(this);
    icons::bindLabel(icon, QStringLiteral("schedule"), Token::muted, 22);
    column->addWidget(icon);

    m_hour = new TwoDigitSpinBox(23, this);
    m_hour->setObjectName(QStringLiteral("timePickerHour"));
    // An invalid initial time reports -1 for hour and minute, which the spin boxes' ranges raise
    // to 0, so the picker then opens at 00:00.
    m_hour->setValue(initial.hour());
    m_minute = new TwoDigitSpinBox(59, this);
    m_minute->setObjectName(QStringLiteral("timePickerMinute"));
    m_minute->setValue(initial.minute());
    auto* fields = new QHBoxLayout;
    // Adds 12 on the right to the column's own 12, matching the 24 on the left so the fields stand
    // centred.
    fields->setContentsMargins(0, 0, 12, 0);
    fields->setSpacing(8);
    fields->addStretch(1);
    fields->addWidget(stepper(m_hour, "timePickerHour", this));
    auto* colon = ui::plainLabel(QStringLiteral(":"), this);
    colon->setFont(ui::sizedFont(colon->font(), 40));
    fields->addWidget(colon);
    fields->addWidget(stepper(m_minute, "timePickerMinute", this));
    fields->addStretch(1);
    column->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = ui::textButton(i18n::tr(QStringLiteral("common.cancel")), QStringLiteral("timePickerCancel"), this);
    auto* ok = ui::textButton(i18n::tr(QStringLiteral("common.ok")), QStringLiteral("timePickerOk"), this);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    // Enter in either field chooses the time, as OK does.
    markMainButton(ok);
    connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.closeWithoutValue(); });
    connect(ok, &QPushButton::clicked, &dialog, [&dialog, this] { dialog.closeWith(time()); });
    dialog.setInitialFocus(m_hour);
}

// The ranges 0 to 23 and 0 to 59 keep this a valid time; its seconds are 0.
QTime TimePickerView::time() const { return QTime(m_hour->value(), m_minute->value()); }

}  // namespace orvo
