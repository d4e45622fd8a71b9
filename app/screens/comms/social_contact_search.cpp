/*
 * Lets the user find a contact to link to a social sender. Typing goes from the field to
 * ContactSearchState, whose base class PickerSearch runs the request and hands the outcome to
 * takeAnswer or takeFailure; its changed signal then makes the sheet redraw all its rows.
 * Activating a row closes the dialog with that contact, which is what showContactSearch, the entry
 * point, returns to its awaiting caller.
 */
#include "screens/comms/social_contact_search.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "screens/comms/team_chat_rules.h"
#include "theme/icons.h"
#include "utils/record_format.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/search_results_view.h"
#include "utils/spawn.h"
#include "widgets/views/code_pills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

// Gathers what sets this search apart from other pickers, for the base class constructor: the
// path, the delay, the clock and how the typed text becomes the query.
PickerSearchOptions contactSearch(realtime::Clock* clock)
{
    PickerSearchOptions options;
    options.path = L("/social-accounts/messages/contacts-search");
    options.debounceMs = ContactSearchState::kDebounceMs;
    options.clock = clock;
    // The text goes as it is typed, trimmed, also when it is empty (the server lists some then).
    options.query = [](const QString& text) { return QueryMap{{L("q"), text.trimmed()}}; };
    return options;
}

}  // namespace

ContactSearchState::ContactSearchState(QObject* parent, realtime::Clock* clock)
    : PickerSearch(contactSearch(clock), parent)
{
}

void ContactSearchState::takeAnswer(const QJsonObject& answer)
{
    // Each answer replaces the earlier results as a whole; nothing is merged.
    m_results = chatObjectsOf(answer.value(L("data")));
}

void ContactSearchState::takeFailure()
{
    // Results of an earlier text must not stay under a newer one. The sheet then draws its empty
    // notice, as it does for an answer without contacts.
    m_results.clear();
}

QString searchContactName(const QJsonObject& contact)
{
    return fullName(contact, L("first_name"), L("last_name"));
}

// Joins only the parts that have a value, so a separator never stands at either end: with a type
// and a mobile number but no e-mail the text holds one dot, with a mobile number alone none.
QString searchContactDetails(const QJsonObject& contact)
{
    QStringList parts;
    if (const QString type = asString(contact.value(L("contact_type"))); !type.isEmpty())
        parts << codeLabel(CodeKind::ContactType, type);
    for (const char* key : {"email", "mobile"}) {
        if (const QString value = asString(contact.value(QLatin1String(key))); !value.isEmpty())
            parts << value;
    }
    return parts.join(L(" · "));
}

ContactSearchSheet::ContactSearchSheet(const QString& senderName, QWidget* parent, realtime::Clock* clock)
    : QWidget(parent), m_state(new ContactSearchState(this, clock))
{
    setObjectName(L("contactSearchSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);

    auto* title = ui::plainLabel(i18n::tr(L("act.linkContact")), this);
    title->setObjectName(L("contactSearchTitle"));
    title->setWordWrap(true);
    title->setFont(ui::sizedFont(title->font(), 18, QFont::DemiBold));
    // Room for the dialog's round close button at the top right.
    title->setContentsMargins(0, 0, 36, 0);
    column->addWidget(title);

    // Filled through the constructor, before textChanged is connected: the prefilled name does not
    // start a delayed search on top of the direct one at the end.
    m_search = new QLineEdit(senderName, this);
    m_search->setObjectName(L("contactSearchField"));
    m_search->setProperty("variant", L("search"));
    m_search->setPlaceholderText(i18n::tr(L("social.searchContacts")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    column->addWidget(m_search);

    auto* results = new SearchResultsView(i18n::tr(L("social.noResults")), L("contactSearch"), this);
    results->setMinimumHeight(240);
    results->setMaximumHeight(kListHeight);
    // Kept in the member before showResults runs below, which draws through it.
    m_results = results;
    column->addWidget(results, 1);

    connect(m_search, &QLineEdit::textChanged, m_state, &PickerSearch::setText);
    connect(m_state, &PickerSearch::changed, this, &ContactSearchSheet::showResults);
    // Draws the state as it stands before the first search starts; from then on the changed signal
    // does it.
    showResults();
    m_search->setFocus(Qt::OtherFocusReason);
    // The first search is for the sender's name, at once.
    spawn(m_state->search(senderName));
}

// Reads the rows from the layout instead of keeping a second list that could go stale. The cast
// skips whatever else the layout holds, including items without a widget, for which it yields
// null.
QList<QWidget*> ContactSearchSheet::rows() const
{
    QList<QWidget*> shown;
    for (int i = 0; i < m_results->rowLayout()->count(); ++i) {
        if (auto* row = qobject_cast<ClickableRow*>(m_results->rowLayout()->itemAt(i)->widget()))
            shown << row;
    }
    return shown;
}

// Redraws from the state alone, so it can run at any time: loading first, then the empty notice,
// then the rows.
void ContactSearchSheet::showResults()
{
    if (m_state->loading()) {
        m_results->showLoading();
        return;
    }
    // Without this each answer would add its rows below those of the one before.
    m_results->clearRows();
    const QList<QJsonObject>& contacts = m_state->results();
    if (contacts.isEmpty()) {
        m_results->showEmpty();
        return;
    }
    for (const QJsonObject& contact : contacts) {
        auto* row = new ClickableRow(m_results->list());
        row->setObjectName(L("contactSearchRow"));
        const QString name = searchContactName(contact);
        row->setAccessibleName(name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(10);
        line->addWidget(new InitialsAvatar(name, row));
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        auto* nameLabel = new ElidedLabel(name, row);
        nameLabel->setObjectName(L("contactSearchName"));
        nameLabel->setFont(ui::sizedFont(nameLabel->font(), 14, QFont::DemiBold));
        text->addWidget(nameLabel);
        // A contact with no type, e-mail or mobile number gets no second line.
        if (const QString details = searchContactDetails(contact); !details.isEmpty()) {
            auto* detailLabel = new ElidedLabel(details, row);
            detailLabel->setObjectName(L("contactSearchDetails"));
            detailLabel->setProperty("tone", L("muted"));
            detailLabel->setFont(ui::sizedFont(detailLabel->font(), 12.5));
            text->addWidget(detailLabel);
        }
        line->addLayout(text, 1);
        // The contact is captured by copy: the loop's reference points into the state's results,
        // which the next answer replaces while the row may still exist.
        connect(row, &ClickableRow::activated, this, [this, contact] { closeDialogWith(this, contact); });
        m_results->rowLayout()->addWidget(row);
    }
    m_results->showRows();
}

// The name is taken by value because this is a coroutine: a reference to the caller's text could
// dangle once it is suspended.
QCoro::Task<std::optional<QJsonObject>> showContactSearch(QWidget* context, QString senderName, realtime::Clock* clock)
{
    // Captures copies, so the builder does not depend on this function's variables when the dialog
    // calls it.
    ModalBuilder builder = [senderName, clock](ModalLayer& dialog) -> QWidget* {
        auto* sheet = new ContactSearchSheet(senderName, nullptr, clock);
        // Typing can start at once, with the prefilled name ready to be changed.
        dialog.setInitialFocus(sheet->searchField());
        return sheet;
    };
    auto shown = showAppModal<QJsonObject>(context, std::move(builder), {});
    // The coroutine waits here while the dialog is open; a chosen row's contact arrives through
    // closeDialogWith.
    co_return co_await std::move(shown);
}

}  // namespace orvo
