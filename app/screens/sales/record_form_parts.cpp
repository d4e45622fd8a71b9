/*
 * Holds the building blocks of the sales record forms: conversions between stored JSON values and
 * field texts, lists of choices, and the widgets that edit them. A value goes from the record
 * through a stored... or ...Choices helper into a field, and returns through helpers such as
 * amountOrNull or bodyValue when the request body is made. The widgets report what the user does
 * by signal, while their setters change the display without signalling an edit. The pickers run as
 * coroutines that may outlast their widget, so they check that it still exists before they use it.
 * Choices are matched by value, and a stored value missing from a list is added so that it stays
 * selectable.
 */
#include "screens/sales/record_form_parts.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/spawn.h"
#include "utils/validators.h"
#include "widgets/editors/line_item_fields.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/views/status_pills.h"
#include "widgets/dialogs/modal_layer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

namespace orvo {

namespace {

// Font size of the captions above the fields, in pixels.
constexpr int kCaptionPx = 12;
// The outer height of a line edit under the application style.
constexpr int kFieldHeight = 38;

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    return mutedLabel(text, kCaptionPx, parent);
}

QLabel* iconLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    icons::bindLabel(label, name, Token::muted, 20);
    label->setFixedSize(22, 22);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A picker that failed outright (the pickers show their own load failures inside).
void showPickerFailure(QWidget* field)
{
    // The field is null when it was destroyed while its picker was open; there is then no place
    // left to show the message.
    if (field)
        showSnackBar(field, i18n::tr(QStringLiteral("common.error")));
}

// Tells a numeric id from a status word: "12" passes, while "new" and an empty text do not.
bool isDecimalId(const QString& text)
{
    return !text.isEmpty() && parseIntText(text).has_value();
}

}  // namespace

// ----- values --------------------------------------------------------------------------------

QList<FormChoice> withStoredChoice(QList<FormChoice> choices, const QString& stored, const QString& storedLabel)
{
    // An empty value stands for nothing stored, so no entry is made for it. Otherwise the
    // comparison goes by value alone: with stored "7" and choices "3" and "5" a third entry is
    // appended, and with "5" the list comes back unchanged and `storedLabel` is not used.
    if (stored.isEmpty())
        return choices;
    for (const FormChoice& choice : choices) {
        if (choice.value == stored)
            return choices;
    }
    choices.append({stored, storedLabel});
    return choices;
}

// The label for an id whose name is not known: "7" reads "#7".
QString storedIdLabel(const QString& id)
{
    return QLatin1Char('#') + id;
}

// Each key is both the value of its choice and the tail of its translation key, so `prefix` must
// bring its own separator.
QList<FormChoice> codedChoices(const QString& prefix, const QStringList& keys)
{
    QList<FormChoice> choices;
    choices.reserve(keys.size());
    for (const QString& key : keys)
        choices.append({key, i18n::tr(prefix + key)});
    return choices;
}

// The first entry has an empty value and stands for no assignee. An assignee who is not among the
// users, say 12, is kept as a last entry "#12"; without it the selector would show nothing
// selected for a record that has one.
QList<FormChoice> assigneeChoices(const QList<User>& users, std::optional<qint64> assignee)
{
    QList<FormChoice> choices{{QString(), i18n::tr(QStringLiteral("common.unassigned"))}};
    for (const User& user : users)
        choices.append({QString::number(user.id), user.fullName()});
    const QString stored = idText(assignee);
    return withStoredChoice(std::move(choices), stored, storedIdLabel(stored));
}

QList<User> companyUsers()
{
    // Before the bootstrap data is there the list is empty, which leaves assigneeChoices with the
    // unassigned entry and the stored id.
    const std::optional<Bootstrap>& bootstrap = AppState::instance().bootstrap();
    return bootstrap ? bootstrap->users : QList<User>();
}

// The counterpart of idFromText: no id becomes an empty text and an empty text becomes no id,
// which matches the empty value of the unassigned choice.
QString idText(std::optional<qint64> id)
{
    return id ? QString::number(*id) : QString();
}

std::optional<qint64> idFromText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return parseIntText(text);
}

// Unlike idText this keeps absence apart from a text, as the `chosenId` of RecordStatusChoice
// expects: unset means that no id is chosen.
std::optional<QString> storedIdText(const QJsonValue& value)
{
    const std::optional<qint64> id = asIntOrNull(value);
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

QString storedDateText(const QJsonValue& value)
{
    const std::optional<QDateTime> moment = asDate(value);
    if (!moment)
        return QString();
    // A zoned text reads as a UTC instant: its UTC date is the stored date. A zone-less one is
    // taken as written, whatever the local zone.
    const QDate day = moment->timeSpec() == Qt::LocalTime ? moment->date() : moment->toUTC().date();
    return dayText(day);
}

// Takes the date as it is written, without moving it to UTC. For "2024-03-05T01:00:00+04:00" the
// head is "2024-03-05", whereas storedDateText, going by the UTC instant, gives "2024-03-04".
QString storedDatePart(const QJsonValue& value)
{
    if (!asDate(value))
        return QString();
    // A text that reads as a date or date-time begins with its date (a year of other than four
    // digits is read through the moment instead).
    const QString head = asString(value).trimmed().left(10);
    return dayOf(head).isValid() ? head : storedDateText(value);
}

QString dayText(const QDate& day)
{
    return day.isValid() ? day.toString(Qt::ISODate) : QString();
}

QDate dayOf(const QString& text)
{
    return QDate::fromString(text, Qt::ISODate);
}

// Text that does not read as a number counts as 0.0, which suits sums. Use amountOrNull where an
// empty field must stay distinct from a typed zero.
double amountOf(const QString& text)
{
    return parseNumberFieldText(text).value_or(0.0);
}

QJsonValue amountOrNull(const QString& text)
{
    const std::optional<double> amount = parseNumberFieldText(text);
    return amount ? QJsonValue(*amount) : QJsonValue(QJsonValue::Null);
}

// Text of nothing but white space is sent as null, and other text without its outer white space.
QJsonValue trimmedOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

// Keeps the status in one of two forms. With built-in keys the selection is `m_fallback`; once
// statuses are configured it is the chosen id or, failing that, the stored status text. Both are
// kept side by side, so switching to the configured list does not carry the fallback over.
RecordStatusChoice::RecordStatusChoice(QStringList builtInKeys, QString fallback, std::optional<QString> chosenId,
                                       QString storedStatus)
    : m_keys(std::move(builtInKeys)), m_fallback(std::move(fallback)), m_chosenId(std::move(chosenId)),
      m_storedStatus(std::move(storedStatus))
{
}

// An empty list is refused with false and leaves the present choices as they are, so the built-in
// keys stay in use for a company without statuses of its own.
bool RecordStatusChoice::setConfigured(const QList<QJsonObject>& statuses)
{
    if (statuses.isEmpty())
        return false;
    m_configured.clear();
    for (const QJsonObject& status : statuses) {
        m_configured.append({QString::number(asInt(status.value(QStringLiteral("id")), 0)),
                             asString(status.value(QStringLiteral("status_name")))});
    }
    return true;
}

QList<FormChoice> RecordStatusChoice::choices() const
{
    if (isConfigured()) {
        const QString stored = selected();
        // The selection can be an id that is no longer configured or a status word from the
        // record. With ids "1" and "2" configured, a stored "9" is added as "#9", and a word is
        // added under its translated status label.
        return withStoredChoice(m_configured, stored, isDecimalId(stored) ? storedIdLabel(stored) : statusLabel(stored));
    }
    QList<FormChoice> builtIn;
    for (const QString& key : m_keys)
        builtIn.append({key, statusLabel(key)});
    return withStoredChoice(std::move(builtIn), m_fallback, statusLabel(m_fallback));
}

QString RecordStatusChoice::selected() const
{
    if (!isConfigured())
        return m_fallback;
    return m_chosenId.value_or(m_storedStatus);
}

// An empty value means different things in the two modes: the built-in list must have a status, so
// it is ignored there, while in the configured list it drops the chosen id and the selection
// returns to the stored status.
void RecordStatusChoice::choose(const QString& value)
{
    if (!isConfigured()) {
        if (!value.isEmpty())
            m_fallback = value;
        return;
    }
    if (value.isEmpty())
        m_chosenId.reset();
    else
        m_chosenId = value;
}

QJsonValue RecordStatusChoice::bodyValue() const
{
    const QString value = selected();
    // With configured statuses nothing selected is sent as null. In the built-in mode the value
    // goes out as it is.
    if (isConfigured() && value.isEmpty())
        return QJsonValue(QJsonValue::Null);
    return value;
}

// ----- widgets -------------------------------------------------------------------------------

CustomerTile::CustomerTile(QWidget* parent) : FieldBox(parent)
{
    setObjectName(QStringLiteral("customerTile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(iconLabel(QStringLiteral("person"), this));
    m_name = ui::plainLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("customerName"));
    m_name->setFont(ui::sizedFont(m_name->font(), 14, QFont::DemiBold));
    m_name->setMinimumWidth(40);
    row->addWidget(m_name, 1);
    row->addWidget(iconLabel(QStringLiteral("search"), this));
    // Puts the prompt in place, so that the tile has a text before its owner sets a name.
    setName(QString());
    connect(this, &ClickableRow::activated, this, [this] { spawn(pick()); });
}

// An empty name shows the muted prompt instead, so shownText returns the translated prompt and not
// an empty text while no customer is set.
void CustomerTile::setName(const QString& name)
{
    m_name->setText(name.isEmpty() ? i18n::tr(QStringLiteral("rec.pickCustomer")) : name);
    setStyleProperty(m_name, "tone", name.isEmpty() ? QStringLiteral("muted") : QString());
}

QString CustomerTile::shownText() const
{
    return m_name->text();
}

QCoro::Task<> CustomerTile::pick()
{
    // The tile may be destroyed while the picker is open, and the coroutine then resumes with
    // `this` dangling. From the co_await on, the code goes through this pointer.
    QPointer<CustomerTile> self(this);
    std::optional<PickedContact> contact;
    try {
        auto picking = pickContact(this);
        contact = co_await std::move(picking);
    } catch (...) {
        showPickerFailure(self);
        co_return;
    }
    if (!self || !contact)
        co_return;
    // The tile does not change its own name here; its owner receives the contact and calls
    // setName.
    Q_EMIT picked(*contact);
}

DateField::DateField(const QString& caption, const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(captionLabel(caption, this));
    m_box = new FieldBox(this);
    m_box->setObjectName(QStringLiteral("dateBox"));
    // As high as the line edits beside it.
    m_box->setMinimumHeight(kFieldHeight);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(12, 6, 10, 6);
    row->setSpacing(8);
    m_value = ui::plainLabel(QString(), m_box);
    m_value->setObjectName(QStringLiteral("dateValue"));
    m_value->setFont(ui::sizedFont(m_value->font(), 14));
    row->addWidget(m_value, 1);
    row->addWidget(iconLabel(QStringLiteral("calendar_today"), m_box));
    column->addWidget(m_box);
    // Focus given to the field goes to the box, which is the part that can be activated.
    setFocusProxy(m_box);
    setText(QString());
    connect(m_box, &ClickableRow::activated, this, [this] { spawn(pick()); });
}

// Keeps the full text and shows a date made from its first ten characters: "2024-03-05T10:00:00"
// is displayed as that day but stays whole in `m_text`. Text that is not a date is shown
// unchanged, and an empty one as a muted dash.
void DateField::setText(const QString& text)
{
    m_text = text;
    // The value is kept as the server writes it; it is shown as the language writes a date.
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    m_value->setText(text.isEmpty() ? QStringLiteral("—") : day.isValid() ? i18n::fmtDay(day) : text);
    setStyleProperty(m_value, "tone", text.isEmpty() ? QStringLiteral("muted") : QString());
}

QCoro::Task<> DateField::pick()
{
    QPointer<DateField> self(this);
    std::optional<QDate> day;
    try {
        // The options are asked for at each opening, so limits that depend on other fields are
        // current. The call is inside the try block, so an exception from it also ends in the
        // snack bar.
        const DatePickerOptions options = m_options ? m_options() : DatePickerOptions{};
        auto picking = pickDate(this, options);
        day = co_await std::move(picking);
    } catch (...) {
        showPickerFailure(self);
        co_return;
    }
    if (!self || !day)
        co_return;
    Q_EMIT picked(*day);
}

// Creates exactly one of the two editors: `m_multi` for the multi-line kind, `m_line` for the
// others. The remaining methods rely on this and choose by whether `m_line` is null.
FormTextField::FormTextField(const QString& caption, Kind kind, const QString& objectName, QWidget* parent, int lines)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(captionLabel(caption, this));
    if (kind == Kind::multiLine) {
        m_multi = new QPlainTextEdit(this);
        // Tab moves on to the next field instead of entering a tab character.
        m_multi->setTabChangesFocus(true);
        const QFontMetrics metrics(m_multi->font());
        // Room for at least one line plus 22 pixels for the frame and margins: three lines at a
        // spacing of 17 give 3 * 17 + 22 = 73.
        m_multi->setFixedHeight(metrics.lineSpacing() * qMax(1, lines) + 22);
        column->addWidget(m_multi);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            // Programmatic changes are made under a signal blocker: this is the user typing.
            Q_EMIT edited(m_multi->toPlainText());
        });
        return;
    }
    m_line = new QLineEdit(this);
    if (kind == Kind::number) {
        m_line->setValidator(new InputFormatterValidator(&decimalCharsFormatter, m_line));
        m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    } else if (kind == Kind::count) {
        m_line->setValidator(makeDigitsValidator(m_line));
        m_line->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    column->addWidget(m_line);
    onUserEdit(m_line, this, [this](const QString& text) { Q_EMIT edited(text); });
}

QString FormTextField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void FormTextField::setText(const QString& text)
{
    // Writing back the text that is already there would reset the cursor, which matters when a
    // form refreshes its fields while the user is typing.
    if (this->text() == text)
        return;
    if (m_line) {
        const QSignalBlocker blocker(m_line);
        m_line->setText(text);
        // Kept equal to the text set here, since the blocked signal cannot report this change to
        // anyone listening for edits.
        m_line->setProperty("lastUserText", text);
    } else {
        const QSignalBlocker blocker(m_multi);
        m_multi->setPlainText(text);
    }
}

QWidget* FormTextField::editor() const
{
    if (m_line)
        return m_line;
    return m_multi;
}

QComboBox* ChoiceField::comboBox() const
{
    return m_combo;
}

void ChoiceField::setElides(bool elides)
{
    m_combo->setElides(elides);
}

ChoiceField::ChoiceField(const QString& caption, const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(captionLabel(caption, this));
    m_combo = new ElidedComboBox(this);
    // Long entries (a request's number and customer) are cut with an ellipsis rather than
    // widening the form; two selectors side by side fit the narrowest dialog.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(5);
    m_combo->view()->setTextElideMode(Qt::ElideRight);
    // Shown while nothing is selected (a new order whose company has no "Completed" status).
    m_combo->setPlaceholderText(QStringLiteral("—"));
    column->addWidget(m_combo);
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so
    // filling the field from code does not emit chosen.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_choices.size())
            Q_EMIT chosen(m_choices.at(index).value);
    });
}

// The entries are rebuilt only when the list differs, and `m_choices` is replaced together with
// them because an index in the combo box is also an index in that list. The selection is set
// either way.
void ChoiceField::setChoices(const QList<FormChoice>& choices, const QString& selected)
{
    const QSignalBlocker blocker(m_combo);
    if (choices != m_choices) {
        m_choices = choices;
        m_combo->clear();
        for (const FormChoice& choice : choices)
            m_combo->addItem(choice.label);
    }
    // The first entry with the value wins. If there is none the index stays at -1, which clears
    // the selection and brings up the placeholder.
    int index = -1;
    for (int i = 0; i < m_choices.size(); ++i) {
        if (m_choices.at(i).value == selected) {
            index = i;
            break;
        }
    }
    m_combo->setCurrentIndex(index);
}

// Gives an empty text when nothing is selected, the same as for an entry whose value is empty,
// such as the unassigned one.
QString ChoiceField::selected() const
{
    const int index = m_combo->currentIndex();
    return index >= 0 && index < m_choices.size() ? m_choices.at(index).value : QString();
}

SaveButton::SaveButton(QWidget* parent) : QPushButton(i18n::tr(QStringLiteral("common.save")), parent)
{
    setObjectName(QStringLiteral("saveButton"));
    setProperty("variant", QStringLiteral("text"));
    setAutoDefault(false);
    // Enter in a field and Ctrl+Enter anywhere in the form save, as in every form dialog.
    markMainButton(this);
    m_spinner = new Spinner(this, 18);
    m_spinner->hide();
    // As wide with the spinner as with the label, so the title bar does not jump.
    setMinimumWidth(sizeHint().width());
}

// Clears the label and disables the button while a save runs, so a second click cannot start
// another. The label is translated again on the way back, so it follows the current language.
void SaveButton::setBusy(bool busy)
{
    m_busy = busy;
    setText(busy ? QString() : i18n::tr(QStringLiteral("common.save")));
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    // The spinner is in no layout, so it is centred by hand: in a button 80 wide, a spinner 18
    // wide goes to x = (80 - 18) / 2 = 31. resizeEvent repeats this when the size changes.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void SaveButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

// The muted tone is a property and not a fixed colour, so the style decides how it looks. The size
// is given in pixels and may be fractional, such as 12.5.
QLabel* mutedLabel(const QString& text, qreal px, QWidget* parent)
{
    auto* label = ui::plainLabel(text, parent);
    label->setProperty("tone", QStringLiteral("muted"));
    label->setFont(ui::sizedFont(label->font(), px));
    return label;
}

// Sets two fields in one row with a gap of 12, sharing the width by their stretch factors. The
// layout has no parent, so the caller must add it to one.
FieldRowLayout* formRow(QWidget* left, QWidget* right, int leftStretch, int rightStretch)
{
    auto* row = new FieldRowLayout(nullptr, 12);
    row->addWidget(left, leftStretch);
    row->addWidget(right, rightStretch);
    return row;
}

}  // namespace orvo
