/*
 * Builds the location form's fields and ties each one to the state, which holds the values and
 * does the saving. User edits are written into the state at once, so there is no collecting step
 * before a save. In the other direction two signals drive the view: phonesChanged() rebuilds the
 * phone rows, and changed() updates what is enabled and the refusal under the name. Phones are
 * added through a dialog that works on the same state, so its result also arrives by signal.
 */
#include "screens/admin/location_form_view.h"

#include "i18n/i18n.h"
#include "screens/admin/location_form_state.h"
#include "screens/admin/location_phone_dialog.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/flow_guard.h"
#include "utils/spawn.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/code_pills.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/flow_trigger.h"
#include "widgets/views/page_flow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

SavingFormOptions formLook(bool isNew)
{
    return recordFormLook(i18n::tr(isNew ? L("act.newLocation") : L("act.editLocation")), L("location"), 8);
}

}  // namespace

// The base is constructed before m_state is set, so the look is taken from the parameter.
LocationFormView::LocationFormView(LocationFormState* state, QWidget* parent)
    : SavingFormView(state, formLook(state->isNew()), parent), m_state(state)
{
    setObjectName(L("locationForm"));
    QVBoxLayout* column = fields();

    m_name = textField(&state->name, L("locationName"));
    column->addWidget(wrappingCaptionedField(i18n::tr(L("common.name")) + L(" *"), m_name, this));
    m_nameError = orvo::refusalLine(L("locationNameError"), this);
    column->addWidget(m_nameError);
    // Spaces alone leave the refusal standing, matching the state's check, which trims the name
    // before testing it.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty())
            m_state->checkFields({});  // the note goes once a name is typed
    });

    auto* type = new QComboBox(this);
    type->setObjectName(L("locationType"));
    // The visible text is translated while the raw code travels as the item's data; the handler
    // below reads only the data.
    for (const QString& code : state->typeChoices())
        type->addItem(codeLabel(CodeKind::LocationType, code), code);
    // The words of a type run longer than its code in some languages: the box takes the width it
    // is given, not that of its longest entry.
    type->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    type->setMinimumContentsLength(6);
    // Selected before the signal is connected, so opening the form does not write to the state.
    type->setCurrentIndex(qMax(0, int(state->typeChoices().indexOf(state->locationType))));
    connect(type, &QComboBox::currentIndexChanged, this, [this, type] {
        const QString chosen = type->currentData().toString();
        m_state->locationType = chosen.isEmpty() ? L("branch") : chosen;
    });
    column->addWidget(wrappingCaptionedField(i18n::tr(L("loc.type")), type, this));

    column->addWidget(wrappingCaptionedField(i18n::tr(L("loc.address")), textField(&state->addressLine1, L("addressLine1")), this));
    column->addWidget(wrappingCaptionedField(i18n::tr(L("loc.addressLine2")), textField(&state->addressLine2, L("addressLine2")), this));
    addPair(i18n::tr(L("contacts.city")), textField(&state->city, L("city")), i18n::tr(L("loc.state")),
            textField(&state->stateProvince, L("stateProvince")));
    addPair(i18n::tr(L("loc.postal")), textField(&state->postalCode, L("postalCode")), i18n::tr(L("contacts.country")),
            textField(&state->country, L("country")));
    QLineEdit* lat = textField(&state->latitude, L("latitude"));
    QLineEdit* lng = textField(&state->longitude, L("longitude"));
    // The hint only steers on-screen keyboards; other text can still be entered, and body()
    // decides whether it counts as a number.
    for (QLineEdit* coordinate : {lat, lng})
        coordinate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addPair(i18n::tr(L("loc.lat")), lat, i18n::tr(L("loc.lng")), lng);

    auto* description = new QPlainTextEdit(state->description, this);
    description->setObjectName(L("description"));
    description->setTabChangesFocus(true);
    // Room for two lines of the current font, plus 18 pixels for what surrounds the text.
    description->setFixedHeight(description->fontMetrics().lineSpacing() * 2 + 18);
    // This signal carries no text, unlike a line edit's, so the handler reads the whole content
    // back.
    connect(description, &QPlainTextEdit::textChanged, this,
            [this, description] { m_state->description = description->toPlainText(); });
    column->addWidget(wrappingCaptionedField(i18n::tr(L("tasks.description")), description, this));

    // The heading and its button share a line where they fit, else the button goes under it.
    auto* phonesHead = new QWidget(this);
    auto* headFlow = new FlowLayout(phonesHead, 16, 2);
    headFlow->setContentsMargins(0, 0, 0, 0);
    headFlow->setAlignment(Qt::AlignVCenter);
    QLabel* phonesTitle = ui::plainLabel(i18n::tr(L("locations.phones")), phonesHead);
    phonesTitle->setFont(ui::sizedFont(phonesTitle->font(), 13, QFont::DemiBold));
    m_addPhone = ui::textButton(i18n::tr(L("loc.addPhone")), L("addPhone"), phonesHead);
    m_addPhone->setIcon(icons::icon(L("add"), Token::accent));
    headFlow->addWidget(phonesTitle);
    headFlow->addWidget(m_addPhone);
    column->addWidget(phonesHead);
    m_phonesHost = new QWidget(this);
    m_phoneRows = new QVBoxLayout(m_phonesHost);
    m_phoneRows->setContentsMargins(0, 0, 0, 0);
    m_phoneRows->setSpacing(2);
    column->addWidget(m_phonesHost);

    QCheckBox* primary = dialogCheck(i18n::tr(L("locations.primary")), state->isPrimary, L("isPrimary"), this);
    QCheckBox* active = dialogCheck(i18n::tr(L("prod.active")), state->isActive, L("isActive"), this);
    // Both boxes get their initial value before being connected, so only later toggles reach the
    // state.
    connect(primary, &QCheckBox::toggled, this, [this](bool on) { m_state->isPrimary = on; });
    connect(active, &QCheckBox::toggled, this, [this](bool on) { m_state->isActive = on; });
    column->addWidget(primary);
    column->addWidget(active);

    // Has to exist before the button is bound to it and before addPhone() can run, as both use it.
    m_flows = new FlowGuard(this);
    onPress(m_addPhone, [this] { spawn(addPhone()); });
    bindToFlow(m_flows, FlowGuard::key(u"addPhone"), m_addPhone);
    connect(state, &LocationFormState::phonesChanged, this, &LocationFormView::renderPhones);
    connect(state, &SavingFormState::changed, this, &LocationFormView::renderBusy);
    // The signals report later changes only, so the phones already in the state are drawn here.
    renderPhones();
    renderBusy();
    m_name->setFocus();
}

// Writes through the given pointer on every user edit. It must point into something that outlives
// the field, here a member of the form's state.
QLineEdit* LocationFormView::textField(QString* value, const QString& name)
{
    QLineEdit* edit = dialogLineEdit(*value, name, this);
    connect(edit, &QLineEdit::textEdited, this, [value](const QString& text) { *value = text; });
    return edit;
}

// Both halves get the same stretch. They are aligned at the top, so a caption that wraps onto a
// second line does not push its neighbour down.
void LocationFormView::addPair(const QString& leftCaption, QWidget* left, const QString& rightCaption, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(wrappingCaptionedField(leftCaption, left, this), 1, Qt::AlignTop);
    row->addWidget(wrappingCaptionedField(rightCaption, right, this), 1, Qt::AlignTop);
    fields()->addLayout(row);
}

QCoro::Task<> LocationFormView::addPhone()
{
    // The ticket lives as long as this coroutine, which waits for the dialog to close; a second
    // press meanwhile gets an empty ticket and opens nothing.
    const FlowTicket flow = m_flows->begin(FlowGuard::key(u"addPhone"));
    if (!flow)
        co_return;
    // The builder holds the state weakly, because it may run after this call has been suspended.
    QPointer<LocationFormState> form(m_state);
    ModalBuilder builder = [form](ModalLayer& dialog) -> QWidget* {
        auto* view = new LocationPhoneDialog(form.data());
        dialog.setInitialFocus(view->typeBox());
        return view;
    };
    ModalOptions options;
    options.maxWidth = 400;
    options.showCloseButton = false;
    auto shown = showAppModal<bool>(this, std::move(builder), options);
    co_await std::move(shown);  // the dialog appended the phone itself
}

// Rebuilds all rows from the state instead of patching single ones, which keeps the index in each
// remove button equal to the phone's place in the list.
void LocationFormView::renderPhones()
{
    // A row's remove button may be the sender: the old rows go later, and the keyboard moves to
    // "Add phone" instead of getting lost with them.
    QWidget* keep = focusToKeep(this);
    if (keep && m_phonesHost->isAncestorOf(keep))
        ModalLayer::focusAfterRebuild(this, m_addPhone);
    // takeAt() hands over the layout item but not the widget in it, so the two are disposed of
    // separately: the item at once, the row once control is back in the event loop.
    while (QLayoutItem* item = m_phoneRows->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Until its deferred deletion the old row is still a child of the host. Hidden, it is
            // not drawn among the new rows, and without its name a search for "phoneRow" finds
            // just the current ones.
            old->hide();
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    const QList<LocationPhone>& phones = m_state->phones();
    for (int i = 0; i < phones.size(); ++i) {
        auto* row = new QWidget(m_phonesHost);
        row->setObjectName(L("phoneRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(10);
        auto* glyph = new QLabel(row);
        icons::bindLabel(glyph, L("phone"), Token::muted, 18);
        line->addWidget(glyph, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* number = new ElidedLabel(phones[i].phoneNumber, row);
        number->setObjectName(L("phoneNumberText"));
        texts->addWidget(number);
        auto* detail = new ElidedLabel(locations::phoneDetail(phones[i]), row);
        detail->setObjectName(L("phoneDetailText"));
        detail->setProperty("tone", L("muted"));
        detail->setFont(ui::sizedFont(detail->font(), 12));
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(L("removePhone"));
        remove->setIcon(icons::icon(L("close"), Token::muted));
        remove->setAutoRaise(true);
        remove->setFocusPolicy(Qt::StrongFocus);
        remove->setToolTip(i18n::tr(L("common.delete")));
        // The number is part of the name, so that a screen reader can tell the buttons of several
        // rows apart.
        remove->setAccessibleName(i18n::tr(L("common.delete")) + L(" ") + phones[i].phoneNumber);
        // The captured index holds only until the next change of the list; that change emits
        // phonesChanged(), which replaces this button.
        connect(remove, &QToolButton::clicked, this, [this, i] { m_state->removePhone(i); });
        line->addWidget(remove, 0, Qt::AlignVCenter);
        m_phoneRows->addWidget(row);
    }
    // With no phones the empty host is hidden, so it takes no space or spacing in the column.
    m_phonesHost->setVisible(!phones.isEmpty());
    // The new remove buttons start out enabled, so the busy state has to be applied to them again.
    renderBusy();
    keepButtonsLast();
}

void LocationFormView::renderBusy()
{
    // While the save runs the phones are what it sends.
    const bool busy = m_state->busy();
    m_addPhone->setEnabled(!busy);
    // Looked up by name on each call, since the rows are replaced whenever the phones change.
    for (QToolButton* remove : m_phonesHost->findChildren<QToolButton*>(L("removePhone")))
        remove->setEnabled(!busy);
    const bool refused = m_state->refusedFields().contains(LocationFormState::kNameField);
    // A refused name takes the keyboard, once, so the user types it straight away.
    if (refused && !m_nameError->isVisibleTo(this))
        m_name->setFocus();
    // Has to come after the focus test above, which takes a line not yet visible as the sign of a
    // new refusal. Shown earlier, the line would keep the name from getting the focus; without
    // that test, each changed() signal would pull the focus back while the refusal stands.
    showRefusal(m_nameError, refused ? i18n::tr(L("common.required")) : QString());
}

}  // namespace orvo
