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
#include "widgets/views/spinner.h"
#include "utils/spawn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#define L QStringLiteral

namespace orvo {

namespace {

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
    m_results = chatObjectsOf(answer.value(L("data")));
}

void ContactSearchState::takeFailure()
{
    m_results.clear();
}

QString searchContactName(const QJsonObject& contact)
{
    return fullName(contact, L("first_name"), L("last_name"));
}

QString searchContactDetails(const QJsonObject& contact)
{
    QStringList parts;
    for (const char* key : {"contact_type", "email", "mobile"}) {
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

    m_search = new QLineEdit(senderName, this);
    m_search->setObjectName(L("contactSearchField"));
    m_search->setProperty("variant", L("search"));
    m_search->setPlaceholderText(i18n::tr(L("social.searchContacts")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->addAction(icons::icon(L("search"), Token::muted), QLineEdit::LeadingPosition);
    column->addWidget(m_search);

    auto* results = new QWidget(this);
    results->setMinimumHeight(240);
    results->setMaximumHeight(kListHeight);
    m_results = new QStackedLayout(results);
    auto* spinnerBox = new QWidget(results);
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    m_spinner = new Spinner(spinnerBox, 28);
    m_spinner->setObjectName(L("contactSearchSpinner"));
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_results->addWidget(spinnerBox);
    m_empty = ui::plainLabel(i18n::tr(L("social.noResults")), results);
    m_empty->setObjectName(L("contactSearchEmpty"));
    m_empty->setProperty("tone", L("muted"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_results->addWidget(m_empty);
    m_list = new QWidget;
    m_list->setObjectName(L("contactSearchList"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_results->addWidget(ui::plainScrollArea(m_list, results));
    column->addWidget(results, 1);

    connect(m_search, &QLineEdit::textChanged, m_state, &PickerSearch::setText);
    connect(m_state, &PickerSearch::changed, this, &ContactSearchSheet::showResults);
    showResults();
    m_search->setFocus(Qt::OtherFocusReason);
    // The first search is for the sender's name, at once.
    spawn(m_state->search(senderName));
}

QList<QWidget*> ContactSearchSheet::rows() const
{
    QList<QWidget*> shown;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = qobject_cast<ClickableRow*>(m_rows->itemAt(i)->widget()))
            shown << row;
    }
    return shown;
}

void ContactSearchSheet::showResults()
{
    if (m_state->loading()) {
        m_results->setCurrentIndex(0);
        return;
    }
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    const QList<QJsonObject>& contacts = m_state->results();
    if (contacts.isEmpty()) {
        m_results->setCurrentWidget(m_empty);
        return;
    }
    for (const QJsonObject& contact : contacts) {
        auto* row = new ClickableRow(m_list);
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
        if (const QString details = searchContactDetails(contact); !details.isEmpty()) {
            auto* detailLabel = new ElidedLabel(details, row);
            detailLabel->setObjectName(L("contactSearchDetails"));
            detailLabel->setProperty("tone", L("muted"));
            detailLabel->setFont(ui::sizedFont(detailLabel->font(), 12.5));
            text->addWidget(detailLabel);
        }
        line->addLayout(text, 1);
        connect(row, &ClickableRow::activated, this, [this, contact] { closeDialogWith(this, contact); });
        m_rows->addWidget(row);
    }
    m_rows->addStretch(1);
    m_results->setCurrentIndex(2);
}

QCoro::Task<std::optional<QJsonObject>> showContactSearch(QWidget* context, QString senderName, realtime::Clock* clock)
{
    ModalBuilder builder = [senderName, clock](ModalLayer& dialog) -> QWidget* {
        auto* sheet = new ContactSearchSheet(senderName, nullptr, clock);
        dialog.setInitialFocus(sheet->searchField());
        return sheet;
    };
    auto shown = showAppModal<QJsonObject>(context, std::move(builder), {});
    co_return co_await std::move(shown);
}

}  // namespace orvo
