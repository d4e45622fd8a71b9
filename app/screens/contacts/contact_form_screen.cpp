/*
 * Builds the form for a contact, with different rows for leads and customers, and keeps it in step
 * with a ContactFormState. Edits flow from the widgets into the state through its setters; the
 * state answers with changed(), and render() copies type, choices, dates, consents, errors and the
 * busy mark back. The text editors are filled once, at construction, and render() leaves their
 * text alone. Both save buttons call the state's save(), whose success closes the dialog with
 * true. Signal connections and dialog callbacks are set up before the state is started.
 */
#include "screens/contacts/contact_form_screen.h"

#include "i18n/i18n.h"
#include "theme/icons.h"
#include "utils/spawn.h"
#include "utils/validators.h"
#include "widgets/custom_fields/custom_fields_slot.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_shell.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/pickers/date_picker.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/elided_combo_box.h"
#include "widgets/views/form_shell.h"
#include "widgets/views/field_box.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/segmented_switch.h"
#include "widgets/views/snack_bar.h"
#include "widgets/views/spinner.h"
#include "widgets/views/wrap_check_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// The result becomes the object name of the field's editor, so changing a text here changes what a
// lookup by object name finds.
QString fieldName(ContactField field)
{
    switch (field) {
    case ContactField::firstName: return L("firstName");
    case ContactField::lastName: return L("lastName");
    case ContactField::mobile: return L("mobile");
    case ContactField::phone: return L("phone");
    case ContactField::email: return L("email");
    case ContactField::company: return L("company");
    case ContactField::jobTitle: return L("jobTitle");
    case ContactField::address1: return L("address1");
    case ContactField::address2: return L("address2");
    case ContactField::city: return L("city");
    case ContactField::stateProvince: return L("stateProvince");
    case ContactField::postalCode: return L("postalCode");
    case ContactField::country: return L("country");
    case ContactField::notes: return L("notes");
    }
    return QString();
}

QLabel* caption(const QString& key, QWidget* parent)
{
    auto* label = ui::plainLabel(i18n::tr(key), parent);
    label->setProperty("tone", L("muted"));
    label->setFont(ui::sizedFont(label->font(), 13));
    return label;
}

// A caption over `editor`, and an error line under it that stays hidden until a check fails.
QWidget* captioned(const QString& key, QWidget* editor, QLabel** error, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption(key, box));
    editor->setParent(box);
    column->addWidget(editor);
    // A null `error` means the field gets no error line. Otherwise the caller receives the label,
    // which belongs to the box and lives as long as it does.
    if (error) {
        *error = ui::plainLabel(QString(), box);
        (*error)->setProperty("tone", L("danger"));
        (*error)->setFont(ui::sizedFont((*error)->font(), 12));
        (*error)->setWordWrap(true);
        (*error)->hide();
        column->addWidget(*error);
    }
    return box;
}

// The layout is returned without a parent widget; rowOf() below gives it to one. Equal stretch
// factors share the spare width evenly.
QHBoxLayout* sideBySide(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

// Wrapping the pair in a widget lets one setVisible() hide both fields with their captions, which
// a bare layout cannot do.
QWidget* rowOf(QHBoxLayout* row, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    row->setContentsMargins(0, 0, 0, 0);
    holder->setLayout(row);
    return holder;
}

}  // namespace

// The order matters here: the editors are filled before they are connected, the shell is built
// once the body is complete, and render() needs the shell, both buttons and all the rows to exist.
ContactFormScreen::ContactFormScreen(std::optional<Contact> contact, QWidget* parent)
    : QWidget(parent), m_state(new ContactFormState(std::move(contact), this))
{
    setObjectName(L("contactForm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_type = new SegmentedSwitch({i18n::tr(L("contacts.lead")), i18n::tr(L("contacts.customer"))}, body);
    m_type->setObjectName(L("typeSwitch"));
    column->addWidget(m_type);

    const auto lineEdit = [this](ContactField field) {
        auto* edit = new QLineEdit;
        edit->setObjectName(fieldName(field));
        edit->setText(m_state->text(field));
        // textEdited fires for typing but not for setText(), so text set by code does not travel
        // back into the state.
        connect(edit, &QLineEdit::textEdited, m_state, [this, field](const QString& text) { m_state->setText(field, text); });
        m_editors.insert(field, edit);
        return edit;
    };
    // Registers the field twice: its editor through lineEdit() and its error label in m_errors,
    // which render() passes to showFieldErrors(). A field added without this helper has no place
    // for its error.
    const auto field = [&](ContactField f, const QString& key, QWidget* owner) {
        QLabel* error = nullptr;
        QWidget* box = captioned(key, lineEdit(f), &error, owner);
        m_errors.insert(f, error);
        return box;
    };

    column->addWidget(rowOf(sideBySide(field(ContactField::firstName, L("contacts.firstName"), body),
                                       field(ContactField::lastName, L("contacts.lastName"), body)),
                            body));
    column->addWidget(field(ContactField::mobile, L("contacts.mobile"), body));
    // The cast holds because lineEdit() has just stored a QLineEdit under this key; the lookup
    // must therefore come after the field() call. The same goes for the phone below.
    auto* mobile = static_cast<QLineEdit*>(m_editors.value(ContactField::mobile));
    mobile->setPlaceholderText(L("+37499123456"));
    mobile->setValidator(makeMobileValidator(mobile));
    mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(field(ContactField::phone, L("contacts.phone"), body));
    auto* phone = static_cast<QLineEdit*>(m_editors.value(ContactField::phone));
    phone->setPlaceholderText(L("0XXXXXXXX"));
    phone->setValidator(makeDigitsValidator(phone));
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(field(ContactField::email, L("contacts.email"), body));
    m_editors.value(ContactField::email)->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    const auto combo = [](const QString& name) {
        auto* box = new ElidedComboBox;
        box->setObjectName(name);
        box->setPlaceholderText(L("—"));
        // The width hint comes from the minimum length of 8 characters and not from the longest
        // entry, so a long name does not widen the form.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
        return box;
    };
    m_status = combo(L("status"));
    // The whole captioned row is kept, not only the box, so that render() hides the caption along
    // with it.
    m_statusRow = captioned(L("contacts.status"), m_status, nullptr, body);
    column->addWidget(m_statusRow);
    m_source = combo(L("leadSource"));
    m_sourceRow = captioned(L("contacts.leadSource"), m_source, nullptr, body);
    column->addWidget(m_sourceRow);
    m_assignee = combo(L("assignee"));
    m_assigneeRow = captioned(L("contacts.assignedTo"), m_assignee, nullptr, body);
    column->addWidget(m_assigneeRow);
    // The id was stored as item data by renderChoices(), so the index is valid only for the
    // entries shown at that moment.
    const auto chosenId = [](QComboBox* box, int index) { return box->itemData(index).toLongLong(); };
    // activated is emitted for a choice made by the user and not for setCurrentIndex(), so
    // refilling a box in render() does not count as a choice.
    connect(m_status, &QComboBox::activated, m_state, [=, this](int i) { m_state->chooseStatus(chosenId(m_status, i)); });
    connect(m_source, &QComboBox::activated, m_state, [=, this](int i) { m_state->chooseLeadSource(chosenId(m_source, i)); });
    connect(m_assignee, &QComboBox::activated, m_state, [=, this](int i) { m_state->chooseAssignee(chosenId(m_assignee, i)); });

    column->addWidget(field(ContactField::company, L("contacts.company"), body));
    QWidget* jobTitle = field(ContactField::jobTitle, L("contacts.jobTitle"), body);
    column->addWidget(jobTitle);
    // Rows in m_leadRows show for a lead and those in m_customerRows for a customer; a row put in
    // neither list is not switched by the contact type.
    m_leadRows.append(jobTitle);

    QWidget* address1 = field(ContactField::address1, L("contacts.addressLine1"), body);
    QWidget* address2 = field(ContactField::address2, L("contacts.addressLine2"), body);
    QWidget* cityRow = rowOf(sideBySide(field(ContactField::city, L("contacts.city"), body),
                                        field(ContactField::stateProvince, L("contacts.stateProvince"), body)),
                             body);
    QWidget* postalRow = rowOf(sideBySide(field(ContactField::postalCode, L("contacts.postalCode"), body),
                                          field(ContactField::country, L("contacts.country"), body)),
                               body);
    for (QWidget* row : {address1, address2, cityRow, postalRow}) {
        column->addWidget(row);
        m_customerRows.append(row);
    }

    m_dobBox = new FieldBox;
    m_dobBox->setObjectName(L("dateOfBirth"));
    m_dobBox->setMinimumHeight(38);
    auto* dobRow = new QHBoxLayout(m_dobBox);
    dobRow->setContentsMargins(12, 4, 6, 4);
    m_dobText = ui::plainLabel(QString(), m_dobBox);
    m_dobText->setObjectName(L("dateOfBirthText"));
    dobRow->addWidget(m_dobText, 1);
    auto* calendarMark = new QLabel(m_dobBox);
    // render() finds this label by its object name and uses the result without a null test, so the
    // two names must change together.
    calendarMark->setObjectName(L("dateOfBirthMark"));
    icons::bindLabel(calendarMark, L("calendar_today"), Token::muted, 18);
    dobRow->addWidget(calendarMark);
    auto* clear = new QToolButton(m_dobBox);
    clear->setObjectName(L("dateOfBirthClear"));
    clear->setIcon(icons::icon(L("close"), Token::muted));
    clear->setAutoRaise(true);
    dobRow->addWidget(clear);
    m_dobClear = clear;
    // An empty date clears the field; the state's changed() then brings the calendar mark back in
    // place of this button.
    connect(clear, &QToolButton::clicked, m_state, [this] { m_state->setDateOfBirth(std::nullopt); });
    connect(m_dobBox, &ClickableRow::activated, this, [this] { spawn(pickDateOfBirth()); });
    QWidget* dob = captioned(L("contacts.dateOfBirth"), m_dobBox, nullptr, body);
    column->addWidget(dob);
    m_customerRows.append(dob);

    auto* notes = new QPlainTextEdit;
    notes->setObjectName(fieldName(ContactField::notes));
    // Tab moves on to the next field here instead of inserting a tab character into the notes.
    notes->setTabChangesFocus(true);
    notes->setPlainText(m_state->text(ContactField::notes));
    // Room for four lines of text plus 22 pixels for the surroundings: a line spacing of 17 gives
    // 4 * 17 + 22 = 90.
    notes->setFixedHeight(QFontMetrics(notes->font()).lineSpacing() * 4 + 22);
    // textChanged also fires for changes made by code, unlike textEdited of a line edit. That is
    // why the text is set before this connection is made.
    connect(notes, &QPlainTextEdit::textChanged, m_state,
            [this, notes] { m_state->setText(ContactField::notes, notes->toPlainText()); });
    m_editors.insert(ContactField::notes, notes);
    column->addWidget(captioned(L("contacts.notes"), notes, nullptr, body));

    auto* consents = new QWidget(body);
    auto* consentColumn = new QVBoxLayout(consents);
    consentColumn->setContentsMargins(0, 0, 0, 0);
    consentColumn->setSpacing(4);
    consentColumn->addWidget(caption(L("contacts.consents"), consents));
    const auto consentBox = [consents, consentColumn](const QString& name, const QString& key) {
        // Long consents wrap onto more lines.
        auto* box = new WrapCheckBox(i18n::tr(key), consents);
        box->setObjectName(name);
        consentColumn->addWidget(box);
        return box;
    };
    m_emailConsent = consentBox(L("emailConsent"), L("contacts.emailConsent"));
    m_smsConsent = consentBox(L("smsConsent"), L("contacts.smsConsent"));
    m_phoneConsent = consentBox(L("phoneConsent"), L("contacts.phoneConsent"));
    // toggled is emitted for setChecked() too, so render() blocks the boxes' signals while it sets
    // them.
    connect(m_emailConsent, &QCheckBox::toggled, m_state, &ContactFormState::setEmailConsent);
    connect(m_smsConsent, &QCheckBox::toggled, m_state, &ContactFormState::setSmsConsent);
    connect(m_phoneConsent, &QCheckBox::toggled, m_state, &ContactFormState::setPhoneConsent);
    column->addWidget(consents);
    m_leadRows.append(consents);

    m_customFields.addTo(column);

    m_mainButton = new BusyButton(i18n::tr(m_state->isEdit() ? L("common.saveChanges") : L("contacts.create")), 16, body);
    m_mainButton->setObjectName(L("mainSave"));
    column->addWidget(m_mainButton);
    markMainButton(m_mainButton);

    const FormShell frame = buildFormShell(this, m_state->title(), body);
    m_shell = frame.shell;
    m_saveAction = frame.saveAction;

    // Index 0 is the lead and 1 the customer, following the order of the labels given to the
    // switch; render() relies on the same numbering.
    connect(m_type, &SegmentedSwitch::currentChanged, m_state,
            [this](int index) { m_state->setContactType(index == 1 ? L("customer") : L("lead")); });
    // The shell's save action and the button at the end of the form run the same save, and
    // render() marks both busy together.
    for (BusyButton* button : {m_saveAction, m_mainButton})
        onPress(button, [this] { spawn(m_state->save()); });
    connect(m_state, &ContactFormState::changed, this, [this] { render(); });
    connect(m_state, &ContactFormState::message, this, [this](const QString& text) { showSnackBar(this, text); });
    connect(m_state, &ContactFormState::saved, this, [this] { closeDialogWith(this, true); });

    // The state asks its questions through these callbacks and so needs no widget of its own. They
    // capture this screen as the dialog's context.
    ContactFormDialogs dialogs;
    dialogs.alert = [this](QString message) {
        AlertOptions options;
        options.type = ConfirmType::error;
        return showAppAlert(this, std::move(message), options);
    };
    dialogs.confirm = [this](QString title, QString message, QString confirmLabel, QString cancelLabel) {
        ConfirmOptions options;
        options.title = std::move(title);
        options.type = ConfirmType::warning;
        return showAppConfirm(this, std::move(message), std::move(confirmLabel), std::move(cancelLabel), options);
    };
    m_state->setDialogs(std::move(dialogs));

    // The first render shows what the state already holds; start() comes last, so that the signals
    // it may cause find their connections and callbacks in place.
    render();
    m_state->start();
}

// Left to the base class, children are deleted in the order they were added. m_state is created in
// the initializer list, ahead of the shell, and would go first.
ContactFormScreen::~ContactFormScreen()
{
    // The custom-field editors write into the state's controller: they go first.
    delete m_shell;
}

// Gives null when no editor is registered for the field.
QWidget* ContactFormScreen::editorOf(ContactField field) const
{
    return m_editors.value(field);
}

// Rebuilds the entries from scratch on each call. The count is read before the entry is added, so
// it equals the index that entry will get: with ids 4, 7, 9 and 7 selected, count() is 1 when 7 is
// reached, and index 1 becomes current. If an id occurs twice, the last one is selected.
void ContactFormScreen::renderChoices(QComboBox* combo, const QList<ContactChoice>& choices,
                                      const std::optional<qint64>& selected)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    int current = -1;
    for (const ContactChoice& choice : choices) {
        if (selected && choice.id == *selected)
            current = combo->count();
        combo->addItem(choice.label, choice.id);
    }
    // A value not among the entries shows as no selection and is still sent.
    combo->setCurrentIndex(current);
}

// Copies the state into the widgets after each changed() signal. It has to be repeatable and must
// not write back into the state, or a setter could trigger another changed() and with it another
// render; the signal blockers below serve that.
void ContactFormScreen::render()
{
    const ContactFormState& s = *m_state;
    m_shell->setTitle(s.title());
    {
        const QSignalBlocker blocker(m_type);
        m_type->setCurrentIndex(s.isCustomer() ? 1 : 0);
    }
    for (QWidget* row : std::as_const(m_leadRows))
        row->setVisible(!s.isCustomer());
    for (QWidget* row : std::as_const(m_customerRows))
        row->setVisible(s.isCustomer());

    // The status row needs both a lead and at least one choice, while source and assignee depend
    // on their lists alone. Hiding a row does not alter the value held in the state.
    const QList<ContactChoice> statuses = s.statusChoices();
    m_statusRow->setVisible(!s.isCustomer() && !statuses.isEmpty());
    renderChoices(m_status, statuses, s.statusId());
    const QList<ContactChoice> sources = s.leadSourceChoices();
    m_sourceRow->setVisible(!sources.isEmpty());
    renderChoices(m_source, sources, s.leadSourceId());
    const QList<ContactChoice> users = s.assigneeChoices();
    m_assigneeRow->setVisible(!users.isEmpty());
    renderChoices(m_assignee, users, s.assignedTo());

    const std::optional<QDate>& dob = s.dateOfBirth();
    // The clear button and the calendar mark take turns: a set date shows the first, an empty one
    // the second.
    m_dobText->setText(dob ? i18n::fmtDay(*dob) : QString());
    m_dobClear->setVisible(dob.has_value());
    m_dobBox->findChild<QLabel*>(L("dateOfBirthMark"))->setVisible(!dob.has_value());

    // Without the blocker, setChecked() would emit toggled and call the consent setters from
    // within the render.
    for (const auto& [box, on] : {std::pair{m_emailConsent, s.emailConsent()}, std::pair{m_smsConsent, s.smsConsent()},
                                  std::pair{m_phoneConsent, s.phoneConsent()}}) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }

    showFieldErrors(m_errors, s.fieldErrors());

    m_customFields.show(s.cfController(), s.cfLoading());

    m_saveAction->setBusy(s.saving());
    m_mainButton->setBusy(s.saving());
    // A running save keeps the form open: its close button says so.
    m_shell->closeButton()->setEnabled(!s.saving());
}

QCoro::Task<> ContactFormScreen::pickDateOfBirth()
{
    // The screen may be destroyed while the picker is open, so this pointer is tested before
    // m_state is used again.
    QPointer<ContactFormScreen> self(this);
    DatePickerOptions options;
    options.firstDate = QDate(1920, 1, 1);
    options.lastDate = QDate::currentDate();
    // With no date set, the picker opens on 1 January 25 years back: in 2030 that is 1 January
    // 2005. The allowed range runs from 1 January 1920 to today.
    options.initialDate = m_state->dateOfBirth().value_or(QDate(QDate::currentDate().year() - 25, 1, 1));
    std::optional<QDate> day;
    try {
        auto picking = pickDate(this, options);
        day = co_await std::move(picking);
    } catch (...) {
        // A picker that fails ends the coroutine quietly and leaves the date as it was.
        co_return;
    }
    // A picker closed without a choice gives no day, and the existing date stays; clearing it is
    // left to the clear button.
    if (self && day)
        m_state->setDateOfBirth(*day);
}

QCoro::Task<bool> openContactForm(QWidget* context, std::optional<Contact> contact)
{
    // The lambda holds its own copy of the contact, because this function is no coroutine and its
    // parameter is gone once it returns, while the factory may still be needed.
    ScreenFactory make = [contact](QWidget* host) -> QWidget* { return new ContactFormScreen(contact, host); };
    return openSavingFormRoute(context, std::move(make));
}

// An event that is not accepted keeps the widget open; once saving() is false again, closing works
// as usual.
void ContactFormScreen::closeEvent(QCloseEvent* event)
{
    // Closed while its save runs, the form would leave an accepted change without the reload of
    // whoever opened it, and a second try would send it again.
    event->setAccepted(!m_state->saving());
}

}  // namespace orvo
