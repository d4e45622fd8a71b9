/*
 * Loads the company's profile and about records, holds them as editable texts, and writes both
 * back. load() reads the profile first and the about record only if that worked, then refills the
 * form. save() fixes both bodies before its first call and sends the profile ahead of the about
 * texts. The form keeps the raw records beside the texts, so a field nobody edited goes back with
 * its stored value and type. Progress is published through changed(), and a save's outcome through
 * message().
 */
#include "screens/admin/company_profile_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/call_failure.h"
#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QJsonValue>

#define L QStringLiteral

namespace orvo {

namespace {

const QString kProfilePath = L("/company/profile");
const QString kAboutPath = L("/company/about");

// An envelope without an object under "data" gives an empty object, so the readers below fall back
// to blanks and defaults instead of failing.
QJsonObject dataOf(const QJsonObject& envelope)
{
    return envelope.value(L("data")).toObject();
}

// What an editor sends: the stored value while the editor shows what was read from it, else
// `written` (the editor's text as the field table wants it).
QJsonValue sent(const QJsonObject& read, const QString& key, const QString& shown, const QJsonValue& written)
{
    // The comparison is on the text form, not the JSON value: a stored number 1998 shown as "1998"
    // goes back as the number, while an edit to "1999" sends `written`. A key the record lacked is
    // sent as `written` even when the editor was left alone.
    if (read.contains(key) && asString(read.value(key)) == shown)
        return read.value(key);
    return written;
}

}  // namespace

void CompanyProfileForm::readProfile(const QJsonObject& profile)
{
    // The raw record has to come from the same read as the texts below, because sent() decides
    // whether a field was edited by comparing the two.
    profileAsRead = profile;
    companyName = asString(profile.value(L("company_name")));
    website = asString(profile.value(L("website")));
    industry = asString(profile.value(L("industry")));
    logoUrl = asString(profile.value(L("logo_url")));
    aiKnowledgeBase = asString(profile.value(L("ai_knowledge_base")));
    timezone = asString(profile.value(L("timezone")), L("UTC"));
    defaultLanguage = asString(profile.value(L("default_language")), L("hy"));
}

void CompanyProfileForm::readAbout(const QJsonObject& about)
{
    aboutAsRead = about;
    aboutText = asString(about.value(L("about_text")));
    missionStatement = asString(about.value(L("mission_statement")));
    visionStatement = asString(about.value(L("vision_statement")));
    foundingYear = asString(about.value(L("founding_year")));
    founderNames = asString(about.value(L("founder_names")));
    companyHistory = asString(about.value(L("company_history")));
    valuesText = asString(about.value(L("values_text")));
}

OrderedJsonObject CompanyProfileForm::profileBody() const
{
    // The single-line texts are trimmed only when they were edited; a stored value with outer
    // spaces goes back untouched if its editor still shows it. The knowledge base keeps its spaces
    // and line breaks. The two drop-down values skip sent(), and an empty one is replaced by the
    // same default that readProfile() uses.
    const QJsonObject& read = profileAsRead;
    OrderedJsonObject body;
    body.insert(L("company_name"), sent(read, L("company_name"), companyName, companyName.trimmed()))
        .insert(L("website"), sent(read, L("website"), website, website.trimmed()))
        .insert(L("industry"), sent(read, L("industry"), industry, industry.trimmed()))
        .insert(L("logo_url"), sent(read, L("logo_url"), logoUrl, logoUrl.trimmed()))
        .insert(L("timezone"), timezone.isEmpty() ? L("UTC") : timezone)
        .insert(L("default_language"), defaultLanguage.isEmpty() ? L("hy") : defaultLanguage)
        .insert(L("ai_knowledge_base"), sent(read, L("ai_knowledge_base"), aiKnowledgeBase, aiKnowledgeBase));
    return body;
}

OrderedJsonObject CompanyProfileForm::aboutBody() const
{
    // The trimmed year serves only an edited field: " 1998 " is sent as the string "1998", and a
    // cleared or blank field as null rather than an empty string.
    const QString year = foundingYear.trimmed();
    const QJsonObject& read = aboutAsRead;
    OrderedJsonObject body;
    body.insert(L("about_text"), sent(read, L("about_text"), aboutText, aboutText))
        .insert(L("mission_statement"), sent(read, L("mission_statement"), missionStatement, missionStatement))
        .insert(L("vision_statement"), sent(read, L("vision_statement"), visionStatement, visionStatement))
        .insert(L("founding_year"), sent(read, L("founding_year"), foundingYear,
                                         year.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(year)))
        .insert(L("founder_names"), sent(read, L("founder_names"), founderNames, founderNames))
        .insert(L("company_history"), sent(read, L("company_history"), companyHistory, companyHistory))
        .insert(L("values_text"), sent(read, L("values_text"), valuesText, valuesText));
    return body;
}

CompanyProfileState::CompanyProfileState(QObject* parent) : QObject(parent) {}

bool CompanyProfileState::canEdit()
{
    return AppState::instance().can(L("company.edit"));
}

QCoro::Task<> CompanyProfileState::load()
{
    // The ticket is tested after each wait. Once it no longer holds, the coroutine leaves without
    // touching a member, so an outdated answer cannot overwrite the form.
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QCoro::Task<CallOutcome> profileCall = outcomeOf(ApiClient::instance().get(kProfilePath));
    const CallOutcome profileOut = co_await std::move(profileCall);
    if (!ticket)
        co_return;
    const std::optional<QString> error = profileOut.failure;
    const QJsonObject profile = dataOf(profileOut.envelope);
    QJsonObject about;
    std::optional<QString> aboutError;
    if (!error) {
        QCoro::Task<CallOutcome> aboutCall = outcomeOf(ApiClient::instance().get(kAboutPath));
        const CallOutcome aboutOut = co_await std::move(aboutCall);
        if (!ticket)
            co_return;
        about = dataOf(aboutOut.envelope);
        aboutError = aboutOut.failure;
    }
    // Nothing is stored until both reads are over. A failed profile read sets only the error and
    // leaves the earlier profile and form in place. A failed about read is kept apart in
    // m_aboutError, so the page still opens.
    m_error = error;
    if (!error) {
        m_profile = profile;
        m_aboutError = aboutError;
        // Starting from a fresh form drops unsaved typing along with the old raw records.
        form = CompanyProfileForm();
        form.readProfile(profile);
        form.readAbout(about);
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> CompanyProfileState::save()
{
    // A second press during a running save is ignored without a message.
    if (m_saving)
        co_return;
    if (form.companyName.trimmed().isEmpty()) {
        Q_EMIT message(i18n::tr(L("common.required")));
        co_return;
    }
    // Takes the current ticket rather than beginning a new one, so saving does not pose as a load.
    const LoadTicket alive = m_loads.current();
    m_saving = true;
    Q_EMIT changed();
    // The bodies are taken now: typing on while the first call runs changes neither.
    const OrderedJsonObject profileBody = form.profileBody();
    const std::optional<OrderedJsonObject> aboutBody =
        m_aboutError ? std::nullopt : std::optional<OrderedJsonObject>(form.aboutBody());
    std::optional<QString> failure;
    // Both calls share one try block: a refused profile skips the about call, and the first error
    // is the one reported.
    try {
        QCoro::Task<QJsonObject> putProfile = ApiClient::instance().put(kProfilePath, profileBody);
        co_await std::move(putProfile);
        // Texts that were never read are not sent: they would replace the stored ones with blanks.
        if (aboutBody) {
            QCoro::Task<QJsonObject> putAbout = ApiClient::instance().put(kAboutPath, *aboutBody);
            co_await std::move(putAbout);
        }
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // Must come before any member is used, since the object may be gone after the wait. Only the
    // owner's life is asked about: leaving because of a newer load would keep m_saving set and
    // block later saves.
    if (!alive.ownerAlive())
        co_return;
    m_saving = false;
    Q_EMIT changed();
    if (failure) {
        Q_EMIT message(*failure);
        co_return;
    }
    Q_EMIT message(i18n::tr(L("settings.profileUpdated")));
    // The sidebar's logo and the settings page's company row read the bootstrap record.
    spawn(AppState::instance().refreshBootstrap());
    co_return;
}

}  // namespace orvo
