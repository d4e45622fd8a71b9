/*
 * Holds what the role editor edits, without widgets: the texts, the chosen permission ids, the
 * search and the template. load() fetches the permission catalogue and then either the templates,
 * for a new role, or the role itself; save() sends what body() builds. Changes are announced by
 * changed(), and by fieldsChanged() when the code and not the user altered a text. The coroutines
 * hold a QPointer to the object and test it after each wait, before they touch a member, since the
 * editor may be gone by then.
 */
#include "screens/admin/role_form_state.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "utils/ordered_json.h"

#include <QDateTime>
#include <QPointer>

#define L QStringLiteral

namespace orvo {

namespace {

QString currentLang() { return i18n::L10n::instance().lang(); }

bool isArmenian(const QString& lang) { return lang == QLatin1String("hy"); }

// Takes the permissions as an array or as a string that holds one in JSON. Anything else, or text
// that doesn't decode to an array, gives an empty list, and entries that aren't objects are
// skipped.
QList<RolePermission> readPermissions(const QJsonValue& value)
{
    QJsonArray entries;
    if (value.isArray()) {
        entries = value.toArray();
    } else if (value.isString()) {
        const std::optional<QJsonValue> decoded = decodeJsonText(value.toString());
        if (decoded && decoded->isArray())
            entries = decoded->toArray();
    }
    QList<RolePermission> read;
    for (const QJsonValue& entry : entries) {
        if (!entry.isObject())
            continue;
        const QJsonObject p = entry.toObject();
        // The texts may come under either of two names. A lacking name or key becomes an empty
        // string, while the Armenian name stays optional so that permissionName() can fall back.
        read.append({asInt(p.value(L("id"))), firstPresentText(p, {"name", "permission_name"}).value_or(QString()),
                     firstPresentText(p, {"name_hy", "permission_name_hy"}), firstPresentText(p, {"key", "permission_key"}).value_or(QString())});
    }
    return read;
}

// toArray() on a value that is no array is empty, so a missing field gives an empty list and no
// error.
QList<QJsonObject> objectsOf(const QJsonValue& value)
{
    QList<QJsonObject> objects;
    for (const QJsonValue& entry : value.toArray())
        if (entry.isObject())
            objects.append(entry.toObject());
    return objects;
}

}  // namespace

namespace roles {

// Lowers the text, keeps a-z and 0-9, and turns each run of other characters between them into one
// underscore: " Sales & Support!" gives "sales_support". A text without Latin letters or digits
// gives an empty key, which callers have to expect.
QString slug(const QString& text)
{
    QString key;
    bool gap = false;
    for (const QChar c : text.toLower()) {
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (kept) {
            // The underscore is written only when a kept character follows and the key has begun,
            // so none stands at either end.
            if (gap && !key.isEmpty())
                key.append(QLatin1Char('_'));
            key.append(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return key;
}

// A category without permissions is kept here; visibleCategories() leaves it out of the page.
QList<RoleCategory> readCatalogue(const QJsonArray& data)
{
    QList<RoleCategory> categories;
    for (const QJsonValue& entry : data) {
        if (!entry.isObject())
            continue;
        const QJsonObject c = entry.toObject();
        categories.append({asString(c.value(L("category_name"))), asStringOrNull(c.value(L("category_name_hy"))),
                           readPermissions(c.value(L("permissions")))});
    }
    return categories;
}

QString categoryName(const RoleCategory& category, const QString& lang)
{
    return isArmenian(lang) && category.nameHy ? *category.nameHy : category.name;
}

QString permissionName(const RolePermission& permission, const QString& lang)
{
    return isArmenian(lang) && permission.nameHy ? *permission.nameHy : permission.name;
}

QString templateName(const QJsonObject& entry, const QString& lang)
{
    if (isArmenian(lang))
        if (const std::optional<QString> hy = asStringOrNull(entry.value(L("role_name_hy"))))
            return *hy;
    return asString(entry.value(L("role_name")));
}

// The limits are tested from the widest down and belong to the larger count: 620 gives 3, 619
// gives 2, 419 gives 1.
int tilesFor(int width)
{
    if (width >= 900)
        return 4;
    if (width >= 620)
        return 3;
    if (width >= 420)
        return 2;
    return 1;
}

}  // namespace roles

RoleFormState::RoleFormState(std::optional<qint64> roleId, std::optional<qint64> templateId, QObject* parent)
    : QObject(parent),
      m_roleId(roleId),
      m_templateId(roleId ? std::nullopt : templateId),
      m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

// An edit whose load failed can't be saved, since what is held then isn't the role as stored and
// would overwrite it.
bool RoleFormState::canSave() const
{
    return !m_saving && !m_loading && !(isEdit() && m_error);
}

// A new role's key copies the name until the user types a key: "Sales rep" gives "sales_rep".
void RoleFormState::follow()
{
    if (!isEdit() && !m_keyTouched)
        m_key = roles::slug(m_name);
}

void RoleFormState::setName(const QString& text)
{
    if (text == m_name)
        return;
    m_name = text;
    // The old key is kept to compare, so fieldsChanged() goes out only when the key really
    // followed the name.
    const QString before = m_key;
    follow();
    if (m_key != before)
        Q_EMIT fieldsChanged();
    Q_EMIT changed();
}

void RoleFormState::setKey(const QString& text)
{
    if (isEdit())
        return;
    // Typed once, the key is the user's for good, even if it is cleared afterwards.
    m_keyTouched = true;
    m_key = text;
    Q_EMIT changed();
}

void RoleFormState::setDescription(const QString& text)
{
    m_description = text;
    Q_EMIT changed();
}

void RoleFormState::setSearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_search)
        return;
    m_search = trimmed;
    Q_EMIT changed();
}

// Without a search everything shows. Otherwise the text is looked for, whatever its case, in the
// name of the current language and in the key: "REP" finds the key "view_reports".
QList<RolePermission> RoleFormState::visiblePermissions(const RoleCategory& category) const
{
    if (m_search.isEmpty())
        return category.permissions;
    const QString needle = m_search.toLower();
    const QString lang = currentLang();
    QList<RolePermission> visible;
    for (const RolePermission& p : category.permissions)
        if (roles::permissionName(p, lang).toLower().contains(needle) || p.key.toLower().contains(needle))
            visible.append(p);
    return visible;
}

// Gives places in m_categories and not the categories themselves: if only the third one matches,
// the result is {2}.
QList<int> RoleFormState::visibleCategories() const
{
    QList<int> shown;
    for (int i = 0; i < m_categories.size(); ++i)
        if (!visiblePermissions(m_categories[i]).isEmpty())
            shown.append(i);
    return shown;
}

QList<qint64> RoleFormState::allVisibleIds() const
{
    QList<qint64> ids;
    for (const RoleCategory& category : m_categories)
        for (const RolePermission& p : visiblePermissions(category))
            ids.append(p.id);
    return ids;
}

int RoleFormState::selectedIn(const RoleCategory& category) const
{
    return int(std::count_if(category.permissions.cbegin(), category.permissions.cend(),
                             [this](const RolePermission& p) { return m_selected.contains(p.id); }));
}

void RoleFormState::toggle(qint64 permissionId)
{
    if (m_selected.contains(permissionId))
        m_selected.remove(permissionId);
    else
        m_selected.insert(permissionId);
    Q_EMIT changed();
}

void RoleFormState::selectAllVisible()
{
    for (qint64 id : allVisibleIds())
        m_selected.insert(id);
    Q_EMIT changed();
}

// Works on what the search leaves in view; hidden permissions keep their ticks, as they do when
// selecting.
void RoleFormState::deselectAllVisible()
{
    for (qint64 id : allVisibleIds())
        m_selected.remove(id);
    Q_EMIT changed();
}

void RoleFormState::selectVisibleOf(int categoryIndex)
{
    if (categoryIndex < 0 || categoryIndex >= m_categories.size())
        return;
    for (const RolePermission& p : visiblePermissions(m_categories[categoryIndex]))
        m_selected.insert(p.id);
    Q_EMIT changed();
}

// Points into m_templates, so it must not be kept beyond a change of that list; null for an
// unknown id.
const QJsonObject* RoleFormState::templateById(qint64 id) const
{
    for (const QJsonObject& t : m_templates)
        if (asInt(t.value(L("id"))) == id)
            return &t;
    return nullptr;
}

// A typed key goes before the name, and both pass through slug(). If nothing is left, as with a
// name all in Armenian letters, the clock supplies the key, so two calls can give different ones.
QString RoleFormState::keyOrFallback() const
{
    const QString typed = m_key.trimmed();
    const QString key = roles::slug(typed.isEmpty() ? m_name.trimmed() : typed);
    return key.isEmpty() ? L("role_") + QString::number(m_nowMs()) : key;
}

// Empty for no choice, an id that isn't among the templates, or a template without a key; body()
// then leaves the field out.
std::optional<QString> RoleFormState::selectedTemplateKey() const
{
    if (!m_selectedTemplateId)
        return std::nullopt;
    const QJsonObject* chosen = templateById(*m_selectedTemplateId);
    if (!chosen)
        return std::nullopt;
    const QString key = asString(chosen->value(L("template_key")));
    return key.isEmpty() ? std::nullopt : std::optional(key);
}

// An edit sends neither role_key nor template_key. The ids are the full selection, also those a
// search hides, and not just the changes.
OrderedJsonObject RoleFormState::body() const
{
    OrderedJsonObject body;
    body.insert(L("role_name"), m_name.trimmed());
    if (!isEdit())
        body.insert(L("role_key"), keyOrFallback());
    body.insert(L("description"), m_description.trimmed());
    if (!isEdit())
        if (const std::optional<QString> templateKey = selectedTemplateKey())
            body.insert(L("template_key"), *templateKey);
    QJsonArray ids;
    for (qint64 id : m_selected.values())
        ids.append(id);
    body.insert(L("permission_ids"), ids);
    return body;
}

QCoro::Task<> RoleFormState::load()
{
    QPointer<RoleFormState> self(this);
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    try {
        QCoro::Task<QJsonObject> catalogueCall = ApiClient::instance().get(L("/roles/permissions"));
        const QJsonObject catalogue = co_await std::move(catalogueCall);
        if (!self)
            co_return;
        m_categories = roles::readCatalogue(catalogue.value(L("data")).toArray());
        if (!isEdit()) {
            // Has its own try so that a failure here doesn't reach the handlers below, which would
            // turn it into an error for the whole form.
            try {
                QCoro::Task<QJsonObject> templatesCall = ApiClient::instance().get(L("/roles/templates"));
                const QJsonObject templates = co_await std::move(templatesCall);
                if (!self)
                    co_return;
                m_templates = objectsOf(templates.value(L("data")));
            } catch (...) {
                // Without templates the form still works: no drop-down.
                if (!self)
                    co_return;
                m_templates.clear();
            }
            // Comes after the templates are stored, because applyTemplate() looks the texts up
            // there. If they failed to load, the template's permissions are still asked for and
            // only the texts stay blank.
            if (m_templateId) {
                QCoro::Task<> applying = applyTemplate(m_templateId, true);
                co_await std::move(applying);
                if (!self)
                    co_return;
            }
        } else {
            QCoro::Task<QJsonObject> roleCall = ApiClient::instance().get(L("/roles/") + QString::number(*m_roleId));
            const QJsonObject answer = co_await std::move(roleCall);
            if (!self)
                co_return;
            const QJsonObject role = answer.value(L("data")).toObject();
            m_name = asString(role.value(L("role_name")));
            m_key = asString(role.value(L("role_key")));
            m_keyTouched = true;
            m_description = asString(role.value(L("description")));
            for (const QJsonObject& p : objectsOf(role.value(L("permissions"))))
                m_selected.insert(asInt(p.value(L("id"))));
            Q_EMIT fieldsChanged();
        }
    } catch (const ApiException& failure) {
        if (!self)
            co_return;
        // The error is kept and control goes on to the end, where loading is cleared as after a
        // success.
        m_error = failure.error();
    } catch (...) {
        // Not ours to tell, but the form must not spin for ever.
        if (self) {
            m_loading = false;
            Q_EMIT changed();
        }
        throw;
    }
    if (!self)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> RoleFormState::applyTemplate(std::optional<qint64> templateId, bool uniqueKey)
{
    QPointer<RoleFormState> self(this);
    // Set before the request, so the choice holds even if the permissions can't be fetched.
    m_selectedTemplateId = templateId;
    if (!templateId) {
        Q_EMIT changed();
        co_return;
    }
    if (const QJsonObject* chosen = templateById(*templateId)) {
        const QString lang = currentLang();
        // Only blank texts are filled. The name is set directly and not by setName(), which would
        // make the key follow it and leave no blank for the template's key below.
        if (m_name.trimmed().isEmpty())
            m_name = roles::templateName(*chosen, lang);
        if (m_description.trimmed().isEmpty())
            m_description = asString(chosen->value(L("description")));
        if (!m_keyTouched && m_key.trimmed().isEmpty()) {
            const QString key = roles::slug(asString(chosen->value(L("template_key"))));
            if (uniqueKey && !key.isEmpty()) {
                // Takes the last four digits of the clock: at 1700000012345 the key "support"
                // becomes "support_2345". The padding matters only for a clock value shorter than
                // four digits.
                const QString digits = QString::number(m_nowMs()).right(4).rightJustified(4, QLatin1Char('0'));
                m_key = key + L("_") + digits;
                // Marked as touched so that later edits of the name don't replace it. The plain
                // key below isn't marked, and the next change of the name overwrites it.
                m_keyTouched = true;
            } else {
                m_key = key;
            }
        }
        Q_EMIT fieldsChanged();
    }
    // Sent before the wait, so the texts and the choice show while the permissions are still on
    // their way.
    Q_EMIT changed();
    try {
        const QString path = L("/roles/templates/") + QString::number(*templateId) + L("/permissions");
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(path);
        const QJsonObject answer = co_await std::move(call);
        if (!self)
            co_return;
        // Templates add and never take away: two chosen one after the other grant both.
        for (const QJsonObject& p : objectsOf(answer.value(L("data"))))
            m_selected.insert(asInt(p.value(L("id"))));
        Q_EMIT changed();
    } catch (...) {
        // The fields it filled stay; it adds nothing.
    }
}

QCoro::Task<> RoleFormState::save()
{
    if (m_saving)
        co_return;
    if (m_name.trimmed().isEmpty()) {
        Q_EMIT message(i18n::tr(L("common.required")));
        co_return;
    }
    QPointer<RoleFormState> self(this);
    // Set before the first wait, so a second press meanwhile ends at the check above and can't
    // send the role twice.
    m_saving = true;
    Q_EMIT changed();
    try {
        OrderedJsonObject sent = body();
        QCoro::Task<QJsonObject> call = isEdit() ? ApiClient::instance().put(L("/roles/") + QString::number(*m_roleId), std::move(sent))
                                                 : ApiClient::instance().post(L("/roles"), std::move(sent));
        co_await std::move(call);
        if (!self)
            co_return;
        // The flag must fall before saved() goes out: the screen closes its dialog on that signal,
        // and its closeEvent() refuses while saving() is true.
        m_saving = false;
        Q_EMIT saved();
    } catch (const ApiException& failure) {
        if (!self)
            co_return;
        // The flag falls before changed(), so the screen opens its input again; the texts and
        // ticks are untouched and can be sent once more.
        m_saving = false;
        Q_EMIT changed();
        Q_EMIT message(failure.error());
    }
}

}  // namespace orvo
