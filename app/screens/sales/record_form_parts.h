#pragma once

// The pieces every sales record form is built from (the order and request forms, and the
// delivery and payment transaction forms): reuse them rather than copying them into a form.
//
// Values (no widgets; tested on their own):
//   FormChoice, withStoredChoice, codedChoices   the entries of a selector, and how a stored value
//                                                that is not among them is kept ("#" + id for ids)
//   assigneeChoices                              "Unassigned" and the company's users
//   RecordStatusChoice                           the status selector's logic: built-in keys until
//                                                the company's configured statuses arrive, then
//                                                those; what goes into the body's "status"
//   storedDateText, storedDatePart, dayText,     date and number texts of the fields
//   amountOf, idText
//
// Widgets (each shows user and server text as plain text and has a visible keyboard focus):
//   CustomerTile     the customer: a click, Enter or Space opens the contact picker
//   DateField        a "YYYY-MM-DD" date with a calendar icon, "—" when empty; opens pickDate
//   FormTextField    a captioned one-line, number or multi-line text field
//   ChoiceField      a captioned selector of FormChoice entries
//   SaveButton       the form's save action; a spinner instead of its label while saving
//   formRow          two fields side by side
//   mutedLabel       a plain-text label in the muted colour at a given size
//
// The shared state of a record form (customer, assignee, status, the statuses load and the
// save) is RecordFormState, in record_form_state.h; the shared frame of its view (the dialog
// shell with the title and the save action, the customer tile, the status and assignee
// selectors and their wiring) is RecordFormView, in record_form_view.h.

#include "models/session.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/pickers/pickers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/field_box.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class ElidedComboBox;
class Spinner;

// ----- values --------------------------------------------------------------------------------

// One entry of a selector: the value the form keeps and sends, and the text shown. An empty
// value stands for "none" ("Unassigned", "No request").
struct FormChoice {
    QString value;
    QString label;

    bool operator==(const FormChoice&) const = default;
};

// `choices`, and after them one more entry (`storedLabel`) for `stored` when no entry has that
// value: a stored value the form does not offer is shown and sent back unchanged. An empty
// `stored` adds nothing.
QList<FormChoice> withStoredChoice(QList<FormChoice> choices, const QString& stored, const QString& storedLabel);

// The label of an id that is not among a selector's entries: "#" + the id.
QString storedIdLabel(const QString& id);

// One entry per key, labelled with the translation of `prefix` + key; a key without a text shows
// the looked-up key itself.
QList<FormChoice> codedChoices(const QString& prefix, const QStringList& keys);

// "common.unassigned" (value "") and each user (value: the id in decimal, label: the full name,
// the e-mail when the name is empty), then "#" + id for an assignee who is not among them.
QList<FormChoice> assigneeChoices(const QList<User>& users, std::optional<qint64> assignee);
// The users of the current bootstrap record (none when signed out).
QList<User> companyUsers();

// An optional id as a choice value ("" for none), and back (none for "" or a non-number).
QString idText(std::optional<qint64> id);
std::optional<qint64> idFromText(const QString& text);
// A stored id (an integer or a numeric text) in decimal; nothing when it does not read as one.
std::optional<QString> storedIdText(const QJsonValue& value);

// A stored date or date-time as a date field's text "YYYY-MM-DD": the date part, taken in UTC
// when the stored text carries a zone or an offset and as written otherwise (never converted to
// local time); "" when absent or unreadable.
QString storedDateText(const QJsonValue& value);
// The same for a date kept as the day it was written on: the stored text's own leading
// "YYYY-MM-DD", whatever zone or offset follows ("2025-03-14T22:00:00-05:00" gives 2025-03-14).
QString storedDatePart(const QJsonValue& value);
// A day as "YYYY-MM-DD"; the day of such a text (invalid when it does not read).
QString dayText(const QDate& day);
QDate dayOf(const QString& text);

// A number field's text as an amount: 0 when it is empty or unreadable (a lone or a second ".").
double amountOf(const QString& text);
// A number field's text as a value for a body: null when it is empty or unreadable.
QJsonValue amountOrNull(const QString& text);
// A one-line text for a body: trimmed, null when empty.
QJsonValue trimmedOrNull(const QString& text);

// The status selector of a record form. Until the company's configured statuses arrive (or when
// it has none) the entries are the form's built-in keys and the choice is a key (the fallback
// status); once they arrive the entries are the configured statuses and the choice is a
// configured status id in decimal.
//
// A stored value that is not among the entries (a key outside the built-in ones, a status id the
// company no longer has, a key stored before the company configured statuses) is offered as one
// more last entry and sent back unchanged unless the user picks another.
class RecordStatusChoice {
public:
    // `storedStatus`: the edited record's "status" as sent ("" for a new record): kept while
    // configured statuses are shown and no status id is chosen.
    RecordStatusChoice(QStringList builtInKeys, QString fallback, std::optional<QString> chosenId = std::nullopt,
                       QString storedStatus = QString());

    // Takes the company's statuses (objects with "id" and "status_name"); an empty list changes
    // nothing. True when they were taken.
    bool setConfigured(const QList<QJsonObject>& statuses);
    bool isConfigured() const { return !m_configured.isEmpty(); }
    const QList<FormChoice>& configured() const { return m_configured; }

    const QString& fallback() const { return m_fallback; }
    const std::optional<QString>& chosenId() const { return m_chosenId; }
    void setChosenId(std::optional<QString> id) { m_chosenId = std::move(id); }

    // The entries shown now and the value selected among them ("" for none).
    QList<FormChoice> choices() const;
    QString selected() const;
    // The user picked the entry of `value`.
    void choose(const QString& value);
    // The body's "status": the fallback key, or the chosen configured id (null when none).
    QJsonValue bodyValue() const;

private:
    QStringList m_keys;
    QString m_fallback;
    std::optional<QString> m_chosenId;
    QString m_storedStatus;
    QList<FormChoice> m_configured;
};

// ----- widgets -------------------------------------------------------------------------------

// The customer of a record: a person icon, the name (or "rec.pickCustomer" when empty) and a
// search icon. Activating it opens the contact picker; a picked contact is reported by picked(),
// a dismissed picker changes nothing.
class CustomerTile : public FieldBox {
    Q_OBJECT
public:
    explicit CustomerTile(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString shownText() const;

Q_SIGNALS:
    void picked(const PickedContact& contact);

private:
    [[nodiscard]] QCoro::Task<> pick();

    QLabel* m_name;
};

// A date field: its caption above a field-looking box with the date text "YYYY-MM-DD" (or "—" in
// the muted colour when empty) and a calendar icon. Activating the box (a click, Enter or Space)
// opens the date picker with the options the form gives at that moment; a picked day is
// reported by picked(), a cancelled picker changes nothing. No control empties the field.
class DateField : public QWidget {
    Q_OBJECT
public:
    DateField(const QString& caption, const QString& objectName, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setPickerOptions(std::function<DatePickerOptions()> options) { m_options = std::move(options); }
    // The box that takes the focus and the clicks.
    FieldBox* box() const { return m_box; }

Q_SIGNALS:
    void picked(const QDate& day);

private:
    [[nodiscard]] QCoro::Task<> pick();

    FieldBox* m_box;
    QLabel* m_value;
    QString m_text;
    std::function<DatePickerOptions()> m_options;
};

// A captioned text field: one line, a number (only "0"-"9" and "." can be typed or pasted), a
// count (digits only) or several lines (Tab moves on). edited() follows the user's edits only; setText from the state
// never echoes back, and leaves the caret alone when the text is already the same.
class FormTextField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { line, number, count, multiLine };

    // `lines`: the height of a multi-line field, in lines.
    FormTextField(const QString& caption, Kind kind, const QString& objectName, QWidget* parent = nullptr, int lines = 1);

    QString text() const;
    void setText(const QString& text);
    // The editor itself (a QLineEdit or a QPlainTextEdit).
    QWidget* editor() const;

Q_SIGNALS:
    void edited(const QString& text);

private:
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
};

// A captioned selector of FormChoice entries. setChoices fills it without echoing; chosen()
// follows the user's picks only. Long entries (a request's number and customer) are cut with an
// ellipsis; entries of the program's own words (statuses, kinds) are kept whole with
// setElides(false).
class ChoiceField : public QWidget {
    Q_OBJECT
public:
    ChoiceField(const QString& caption, const QString& objectName, QWidget* parent = nullptr);

    void setChoices(const QList<FormChoice>& choices, const QString& selected);
    QList<FormChoice> choices() const { return m_choices; }
    QString selected() const;
    QComboBox* comboBox() const;
    void setElides(bool elides);

Q_SIGNALS:
    void chosen(const QString& value);

private:
    ElidedComboBox* m_combo;
    QList<FormChoice> m_choices;
};

// The save action of a form's title bar ("common.save"). While busy it shows a small spinner
// instead of its label and cannot be pressed.
class SaveButton : public QPushButton {
    Q_OBJECT
public:
    explicit SaveButton(QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Spinner* m_spinner;
    bool m_busy = false;
};

// Two fields side by side, sharing the width by their stretches (equally by default); one under
// the other, each as wide as the form, where the two do not fit side by side.
FieldRowLayout* formRow(QWidget* left, QWidget* right, int leftStretch = 1, int rightStretch = 1);

// A plain-text label in the muted colour, `px` logical pixels high.
QLabel* mutedLabel(const QString& text, qreal px, QWidget* parent);

}  // namespace orvo
