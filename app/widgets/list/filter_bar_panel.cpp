/*
 * Builds one editor per filter field and keeps it in step with m_working in both directions. An
 * edit reaches the copy through setWorking, while renderFields runs the closures in m_renderers to
 * push the copy back into the editors. Text and select editors write directly from their signals;
 * a date button first waits for the picker in pickDay and then stores the day as text. The date
 * helpers convert between that stored text, QDate and the caption the user reads.
 */
#include "widgets/list/filter_bar_panel.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/list/elided_button.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/page_flow.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace orvo {

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("caption"));
    return label;
}

}  // namespace

// Zero padding keeps the fixed width that parseFilterDate requires: 5 March 2024 becomes
// "2024-03-05", not "2024-3-5".
QString filterDateText(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString filterDateCaption(const QString& text)
{
    const QDate date = parseFilterDate(text);
    // The sent form stays "yyyy-MM-dd"; the user reads the date as the tables write it.
    return date.isValid() ? i18n::fmtDate(QDateTime(date, QTime(0, 0))) : text;
}

QDate parseFilterDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const auto m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape; the calendar check is QDate's. "2024-02-30" matches above
    // but yields an invalid date here, so callers test isValid() for both kinds of failure.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// The order of steps matters: buildField fills m_renderers and picks m_firstEditor, so the initial
// focus and the first renderFields can only follow the loop over the fields. relabel likewise
// needs the header and both buttons to exist.
FilterPanel::FilterPanel(const QList<FilterFieldDef>& fields, FilterValues values, ModalLayer& dialog)
    : m_dialog(dialog), m_fields(fields), m_working(std::move(values))
{
    setObjectName(QStringLiteral("filterPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The dialogs' one header: close, title, then "Clear all", on one line.
    m_header = new DialogHeader(QString(), this);
    m_clearAll = new QPushButton(this);
    m_clearAll->setObjectName(QStringLiteral("clearAllButton"));
    m_clearAll->setProperty("variant", QStringLiteral("text"));
    connect(m_clearAll, &QPushButton::clicked, this, &FilterPanel::clearAll);
    m_header->addAction(m_clearAll);
    column->addWidget(m_header);
    column->addWidget(ui::horizontalDivider(this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 24);
    body->setSpacing(14);
    for (const FilterFieldDef& field : m_fields)
        body->addWidget(buildField(field));

    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    // The dialog gets a copy as its result, so m_working stays intact for as long as the panel
    // still exists.
    connect(m_apply, &QPushButton::clicked, this, [this] { m_dialog.closeWith(FilterValues(m_working)); });
    // Enter in a text filter applies, as the button does.
    markMainButton(m_apply);
    body->addSpacing(4);
    body->addWidget(m_apply);
    column->addLayout(body);
    // The keyboard starts in the first field, not on the header's buttons.
    if (m_firstEditor)
        m_dialog.setInitialFocus(m_firstEditor);

    // The header and buttons were created without text and the editors without values; these two
    // calls fill them in and set whether "Clear all" is enabled.
    relabel();
    renderFields();
}

// Each case does the same three things: it adds the editor, connects it to the working copy under
// the field's key, and appends a closure that shows the stored value. The closures hold plain
// pointers to editors, which is sound because the editors are descendants of the panel that owns
// the closures. The key is captured by value, since the closures run long after this call returns.
QWidget* FilterPanel::buildField(const FilterFieldDef& field)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QString key = field.key;
    switch (field.type) {
    case FilterType::text: {
        layout->addWidget(caption(field.label, box));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("field-") + key);
        edit->setPlaceholderText(field.label);
        if (!m_firstEditor)
            m_firstEditor = edit;
        // The stored value is trimmed while the editor keeps what was typed: " abc " is stored as
        // "abc", and a text of blanks alone removes the key.
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) { setWorking(key, text.trimmed()); });
        m_renderers.append([this, edit, key] {
            // Without the block, setText would emit textChanged and write the value being shown
            // back into the working copy.
            const QSignalBlocker block(edit);
            // Only a differing value is written back, so the user's blanks stay as typed.
            if (edit->text().trimmed() != m_working.value(key))
                edit->setText(m_working.value(key));
        });
        layout->addWidget(edit);
        break;
    }
    case FilterType::select: {
        layout->addWidget(caption(field.label, box));
        auto* combo = new ElidedComboBox(box);
        combo->setObjectName(QStringLiteral("field-") + key);
        combo->setPlaceholderText(field.label);
        if (!m_firstEditor)
            m_firstEditor = combo;
        for (const ListFilter& option : field.options)
            combo->addItem(option.label, option.value);
        // A choice stores its value as it stands, "" included: choosing is not clearing.
        connect(combo, &QComboBox::activated, this,
                [this, combo, key](int index) { setWorking(key, combo->itemData(index).toString(), true); });
        m_renderers.append([this, combo, key] {
            const QSignalBlocker block(combo);
            const QString value = m_working.value(key);
            // An absent key and a stored "" both read as empty here. With the options "" and
            // "paid" an empty value selects index 0; with "paid" and "open" it gives -1, which
            // shows the placeholder. A value that matches no option also ends at -1.
            combo->setCurrentIndex(value.isEmpty() && combo->findData(QString()) < 0 ? -1 : combo->findData(value));
        });
        layout->addWidget(combo);
        break;
    }
    case FilterType::dateRange: {
        layout->addWidget(caption(field.label, box));
        // Side by side while both ends' captions fit whole, else one under the other.
        auto* row = new FieldRowLayout(nullptr, 10);
        // A range field without key2 still gets its second button, but with an empty key: the
        // button is disabled below and its renderer shows the bare caption.
        const QString key2 = field.key2.value_or(QString());
        const QList<std::pair<QString, QString>> ends = {{key, field.label},
                                                         {key2, i18n::tr(QStringLiteral("filter.to"))}};
        for (const auto& [endKey, emptyCaption] : ends) {
            auto* button = new ElidedButton(box);
            button->setObjectName(QStringLiteral("field-") + endKey);
            button->setProperty("variant", QStringLiteral("outlined"));
            button->setIcon(icons::icon(QStringLiteral("calendar_today"), Token::muted));
            button->setIconSize(QSize(18, 18));
            button->setCuts(false);
            button->setEnabled(!endKey.isEmpty());
            if (!m_firstEditor)
                m_firstEditor = button;
            onPress(button, [this, endKey] { spawn(pickDay(endKey)); });
            m_renderers.append([this, button, endKey, emptyCaption] {
                const QString value = endKey.isEmpty() ? QString() : m_working.value(endKey);
                button->setCaption(value.isEmpty() ? emptyCaption : filterDateCaption(value));
            });
            row->addWidget(button, 1);
        }
        layout->addLayout(row);
        break;
    }
    }
    return box;
}

void FilterPanel::relabel()
{
    m_header->setTitle(i18n::tr(QStringLiteral("filter.title")));
    m_clearAll->setText(i18n::tr(QStringLiteral("filter.clearAll")));
    m_apply->setText(i18n::tr(QStringLiteral("filter.apply")));
}

// This updates the copy and the "Clear all" button but does not redraw the editors, so typing is
// not disturbed. A caller whose editor does not show the new value by itself, as in pickDay, has
// to call renderFields afterwards.
void FilterPanel::setWorking(const QString& key, const QString& value, bool keepEmpty)
{
    // A field without a value is absent from the values.
    if (value.isEmpty() && !keepEmpty)
        m_working.remove(key);
    else
        m_working.set(key, value);
    m_clearAll->setEnabled(!m_working.isEmpty());
}

// The key is taken by value so that it lives in the coroutine's frame across the wait; a reference
// could outlive the string it refers to.
QCoro::Task<> FilterPanel::pickDay(QString key)
{
    // The panel can be destroyed while the picker is open, so no member may be touched after the
    // wait until this pointer has been checked.
    QPointer<FilterPanel> self(this);
    DatePickerOptions options;
    options.firstDate = kFilterFirstDate;
    options.lastDate = kFilterLastDate;
    options.initialDate = parseFilterDate(m_working.value(key));  // none: today
    auto picking = pickDate(this, options);
    const std::optional<QDate> day = co_await std::move(picking);
    // Closing the picker without a day leaves the stored value as it was.
    if (!self || !day)
        co_return;
    setWorking(key, filterDateText(*day));
    renderFields();
}

// Editors whose value is set here have their signals blocked by their renderers, so showing the
// copy does not change it.
void FilterPanel::renderFields()
{
    for (const auto& render : std::as_const(m_renderers))
        render();
    m_clearAll->setEnabled(!m_working.isEmpty());
}

// Only the working copy is emptied; the dialog stays open, and the cleared values are handed over
// when the user presses "Apply".
void FilterPanel::clearAll()
{
    m_working.clear();
    renderFields();
}

}  // namespace orvo
