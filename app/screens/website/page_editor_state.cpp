/*
 * Holds the page editor's state and moves it to and from the server: fields are filled from a
 * read, turned into a request body, and compared with a snapshot to tell whether anything is
 * unsaved. init() reads style, categories and page, and showPageRead() ends both that load and a
 * retry. saveBody() is the single source for requests and, through pageFields(), for the
 * snapshots, so the two cannot drift apart. Writes wait until loading has ended without a failure.
 * Each coroutine takes a ticket before it awaits and checks it before it touches members again.
 */
#include "screens/website/page_editor_state.h"

#include "api/api_client.h"
#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "models/json_readers.h"
#include "screens/website/website_api.h"
#include "screens/website/website_text.h"
#include "state/app_state.h"
#include "utils/spawn.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

std::optional<QJsonObject> ProductSettingsForm::decode(const QJsonValue& stored)
{
    // Settings may arrive as a JSON object or as text holding one. Blank text, text that does not
    // parse and JSON of another kind, such as "[1]", all give nothing, which applyPage() shows as
    // a block that is off.
    if (stored.isObject())
        return stored.toObject();
    if (!stored.isString() || stored.toString().trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QJsonValue> decoded = decodeJsonText(stored.toString().trimmed());
    if (decoded && decoded->isObject())
        return decoded->toObject();
    return std::nullopt;
}

ProductSettingsForm ProductSettingsForm::read(const QJsonObject& settings)
{
    ProductSettingsForm form;
    form.enabled = asBool(settings.value(L("enabled")));
    // The form's own default is passed as the fallback, so the defaults are set in one place, the
    // struct.
    form.layout = asString(settings.value(L("layout")), form.layout);
    const QJsonValue category = settings.value(L("category_id"));
    // An absent category stays empty instead of going through asInt(), so "no category" remains
    // distinct from an id of 0.
    form.categoryId = isAbsent(category) ? std::nullopt : std::optional<qint64>(asInt(category));
    form.limit = asString(settings.value(L("limit")), form.limit);
    form.sort = asString(settings.value(L("sort")), form.sort);
    form.featuredOnly = asBool(settings.value(L("featured_only")));
    form.showSearch = asBool(settings.value(L("show_search")));
    // The missing key is handled apart because this flag is on by default, unlike the other flags
    // here.
    form.showPrice = settings.contains(L("show_price")) ? asBool(settings.value(L("show_price"))) : true;
    // The whole object is kept so that body() can run read() on it again and tell which fields the
    // user changed.
    form.stored = settings;
    return form;
}

std::optional<qint64> ProductSettingsForm::limitValue() const
{
    const QString text = limit.trimmed();
    if (text.isEmpty())
        return 12;
    bool ok = false;
    // The whole text must be a base 10 integer: " 24 " gives 24, empty text gives 12, while "12.5"
    // or "abc" gives nothing and makes checkSave() refuse.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

OrderedJsonObject ProductSettingsForm::body() const
{
    // Reading the stored object again gives the form as it was before any edit. Comparing with
    // that form, not with the raw JSON, lets a missing or differently typed stored value count as
    // untouched.
    const std::optional<ProductSettingsForm> came = stored ? std::optional(read(*stored)) : std::nullopt;
    OrderedJsonObject body;
    // Always true, whatever was stored: saveBody() calls this only for a block that is on, and
    // writes null for one that is off.
    body.insert(L("enabled"), true);
    // An untouched key keeps its stored value or its absence. With no "layout" stored, read()
    // gives "grid"; if the form still says "grid" the key stays out, and if it was changed the new
    // layout is written. "untouched" can be true only when "came" exists, so "stored" has a value
    // wherever it is dereferenced.
    const auto put = [&body, this](const QString& key, bool untouched, const QJsonValue& written) {
        if (!untouched)
            body.insert(key, written);
        else if (stored->contains(key))
            body.insert(key, stored->value(key));
    };
    put(L("layout"), came && came->layout == layout, layout);
    put(L("category_id"), came && came->categoryId == categoryId,
        categoryId ? QJsonValue(*categoryId) : QJsonValue(QJsonValue::Null));
    // The fallback matters for comparisons: pageFields() builds this body while the user is still
    // typing, when the text may not be a number. A save never gets that far, since checkSave()
    // refuses such text first.
    put(L("limit"), came && came->limit == limit, limitValue().value_or(12));
    put(L("sort"), came && came->sort == sort, sort);
    put(L("featured_only"), came && came->featuredOnly == featuredOnly, featuredOnly);
    put(L("show_search"), came && came->showSearch == showSearch, showSearch);
    put(L("show_price"), came && came->showPrice == showPrice, showPrice);
    if (stored) {
        static const QStringList known = {L("enabled"),       L("layout"),      L("category_id"), L("limit"),
                                          L("sort"),          L("featured_only"), L("show_search"), L("show_price")};
        // Only keys outside the list are copied. "enabled" has to be in it, or a stored false
        // would replace the true written above; a known key left out by put() also stays out.
        for (auto it = stored->constBegin(); it != stored->constEnd(); ++it) {
            if (!known.contains(it.key()))
                body.insert(it.key(), it.value());
        }
    }
    return body;
}

PageEditorState::PageEditorState(std::optional<qint64> pageId, QObject* parent) : QObject(parent), m_pageId(pageId)
{
    // The buttons follow the flows as they follow the save.
    connect(&m_flows, &FlowGuard::runningChanged, this, &PageEditorState::changed);
}

bool PageEditorState::canEdit() const
{
    return AppState::instance().can(L("pages.edit"));
}

QString PageEditorState::categoryLabel(const QJsonObject& category)
{
    const QJsonValue name = category.value(L("category_name"));
    return asString(isAbsent(name) ? category.value(L("name")) : name);
}

QString PageEditorState::historyLabelOf(const QJsonObject& version)
{
    QStringList names;
    for (const char* key : {"saved_by_first_name", "saved_by_last_name"}) {
        const QString name = asString(version.value(QLatin1String(key))).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    const QString name = names.join(L(" "));
    const QString date = website::dayText(version.value(L("saved_at")));
    // The trim covers a version without names: the date plus a space becomes just the date.
    // Without a date the names stand alone.
    return date.isEmpty() ? name : (date + L(" ") + name).trimmed();
}

QCoro::Task<> PageEditorState::init()
{
    const LoadTicket ticket = m_loads.begin();
    m_loading = true;
    Q_EMIT changed();
    // All three go out before any is awaited: none needs another's answer.
    QCoro::Task<QJsonObject> styleCall = ApiClient::instance().get(website::stylePath());
    QCoro::Task<QJsonObject> categoriesCall = ApiClient::instance().get(website::productCategoriesPath());
    // Copied before the first await, because setPageId() or pageCreated() may change the member
    // meanwhile. The same copy later tells showPageRead() whether a page was read.
    const std::optional<qint64> pageId = m_pageId;
    std::optional<QCoro::Task<QJsonObject>> pageCall;
    if (pageId)
        pageCall.emplace(ApiClient::instance().get(website::pagePath(*pageId)));
    std::optional<QJsonObject> style;
    std::optional<QString> styleFailure;
    QList<QJsonObject> categories;
    try {
        const QJsonObject answer = co_await std::move(styleCall);
        // Set only when the read succeeds, so applyStyle() can tell a failure, which leaves the
        // fields alone, from an answer without data, which empties them.
        style = answer.value(L("data")).toObject();
    } catch (const ApiException& e) {
        styleFailure = e.error();
    }
    // A failure here is swallowed: the list stays empty and the editor opens without categories.
    // Each call has its own try block so that one failure does not discard the other answers.
    try {
        const QJsonObject answer = co_await std::move(categoriesCall);
        for (const QJsonValue& entry : answer.value(L("data")).toArray()) {
            if (entry.isObject())
                categories.append(entry.toObject());
        }
    } catch (const ApiException&) {
    }
    QJsonObject page;
    std::optional<QString> pageFailure;
    if (pageCall) {
        try {
            const QJsonObject answer = co_await std::move(*pageCall);
            page = website::dataObject(answer);
        } catch (const ApiException& e) {
            pageFailure = e.error();
        }
    }
    // Results wait in locals until this one check after the last await, so a load that no longer
    // counts changes no field.
    if (!ticket)
        co_return;
    // The style and categories go in before showPageRead(), whose changed() signal then announces
    // all three together.
    applyStyle(style, styleFailure);
    m_categories = categories;
    showPageRead(pageId.has_value(), page, pageFailure);
}

QCoro::Task<> PageEditorState::reloadPage()
{
    // Taken from the same guard as init(), since both finish by writing the page fields.
    const LoadTicket ticket = m_loads.begin();
    if (!m_pageId) {
        showPageRead(false, {}, std::nullopt);
        co_return;
    }
    m_loading = true;
    Q_EMIT changed();
    const qint64 id = *m_pageId;
    std::optional<QString> failure;
    QJsonObject page;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(website::pagePath(id));
        const QJsonObject answer = co_await std::move(call);
        if (!ticket)
            co_return;
        page = website::dataObject(answer);
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // The check inside the try block is skipped when the call throws, so the failed read needs its
    // own before it may set the load error.
    if (!ticket)
        co_return;
    showPageRead(true, page, failure);
}

void PageEditorState::showPageRead(bool read, const QJsonObject& page, const std::optional<QString>& failure)
{
    if (!read) {
        // A new page: the fields as they stand count as saved.
        m_savedPage = pageFields();
        m_loading = false;
        Q_EMIT changed();
        return;
    }
    // A successful read passes no failure, which clears an earlier one and lets mayWrite() allow
    // saving again. After a failed read the fields stay as they were and writes stay blocked.
    m_loadError = failure;
    if (!failure)
        applyPage(page);
    m_loading = false;
    Q_EMIT changed();
    // Started after the page is shown and not awaited, so a slow or failed history read does not
    // hold up the editor.
    if (!failure)
        spawn(refreshHistory());
}

QCoro::Task<> PageEditorState::reloadStyle()
{
    // A guard of its own keeps a style retry independent of the page's reads. Page loading is not
    // flagged either, so page saves stay possible meanwhile.
    const LoadTicket ticket = m_styleLoads.begin();
    std::optional<QJsonObject> style;
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(website::stylePath());
        const QJsonObject answer = co_await std::move(call);
        style = answer.value(L("data")).toObject();
    } catch (const ApiException& e) {
        failure = e.error();
    }
    if (!ticket)
        co_return;
    applyStyle(style, failure);
    Q_EMIT changed();
}

void PageEditorState::applyStyle(const std::optional<QJsonObject>& style, const std::optional<QString>& failure)
{
    m_styleError = failure;
    // On a failure the fields and their snapshot keep their values; only the error is recorded,
    // and it makes saveGlobal() refuse.
    if (!style)
        return;
    fontsImport = asString(style->value(L("fonts_import")));
    cssVariables = asString(style->value(L("variables")));
    globalCss = asString(style->value(L("css_code")));
    m_savedGlobalStyle = globalStyleFields();
}

void PageEditorState::applyPage(const QJsonObject& page)
{
    title = asString(page.value(L("title")));
    slug = asString(page.value(L("slug")));
    metaDescription = asString(page.value(L("meta_description")));
    metaKeywords = asString(page.value(L("meta_keywords")));
    html = asString(page.value(L("html_code")));
    css = asString(page.value(L("css_code")));
    js = asString(page.value(L("js_code")));
    isHome = asBool(page.value(L("is_home")));
    isPublished = asBool(page.value(L("is_published")));
    // A slug that was read belongs to an existing page, so later title edits must not regenerate
    // it through autoSlug().
    m_slugTouched = true;
    // A page without settings (a restored version, say) shows the block off, so the next save
    // writes what is shown.
    const std::optional<QJsonObject> settings = ProductSettingsForm::decode(page.value(L("product_settings")));
    products = settings ? ProductSettingsForm::read(*settings) : ProductSettingsForm{};
    // Must come last: the snapshot is built from the fields set above, and any field assigned
    // after it would show up as an unsaved edit.
    m_savedPage = pageFields();
}

QJsonObject PageEditorState::pageFields() const
{
    // Going through saveBody() applies the same trimming as a save, so a trailing space in the
    // title is not an edit. The assistant's keys are removed because they accompany a save and are
    // not page content; pageEdited() looks at aiFilled instead.
    QJsonObject fields = saveBody().toObject();
    fields.remove(L("ai_prompt"));
    fields.remove(L("ai_media_summary"));
    return fields;
}

QStringList PageEditorState::globalStyleFields() const
{
    return {fontsImport, cssVariables, globalCss};
}

void PageEditorState::pageCreated(qint64 id)
{
    m_pageId = id;
    // The creation sent only the title, the slug and the code; the server holds a new page's
    // defaults for the rest, so what was typed there is still unsaved.
    PageEditorState created(std::nullopt);
    // Only these five fields are copied; the rest of this temporary editor keeps its initial
    // values, such as an empty description and a null product block. A description typed before
    // the creation therefore differs from the snapshot, and pageEdited() returns true.
    created.title = title;
    created.slug = slug;
    created.html = html;
    created.css = css;
    created.js = js;
    m_savedPage = created.pageFields();
}

bool PageEditorState::pageEdited() const
{
    return aiFilled || pageFields() != m_savedPage;
}

bool PageEditorState::globalStyleEdited() const
{
    return globalStyleFields() != m_savedGlobalStyle;
}

bool PageEditorState::hasUnsavedEdits() const
{
    // During the first load m_savedPage is still an empty object, so pageEdited() would be true
    // for an untouched editor. mayWrite() is false while loading and holds that back.
    return mayWrite() && (pageEdited() || globalStyleEdited());
}

void PageEditorState::autoSlug(const QString& typedTitle)
{
    title = typedTitle;
    // The slug is rebuilt from the whole title at each call until m_slugTouched is set; this
    // method does not set it, so the slug goes on following.
    if (!m_slugTouched)
        slug = website::slugify(typedTitle);
    Q_EMIT changed();
}

void PageEditorState::typeSlug(const QString& typedSlug)
{
    slug = typedSlug;
    m_slugTouched = true;
    Q_EMIT changed();
}

std::optional<QString> PageEditorState::checkSave() const
{
    if (title.trimmed().isEmpty())
        return i18n::trW(L("wp.titleRequired"));
    const QString trimmedSlug = slug.trimmed();
    if (trimmedSlug.isEmpty())
        return i18n::trW(L("wp.slugRequired"));
    if (!website::slugValid(trimmedSlug))
        return i18n::trW(L("wp.slugInvalid"));
    // The count is checked only for a block that is on, as one that is off is saved as null and
    // its text is not sent.
    if (products.enabled && !products.limitValue())
        return i18n::tr(L("importcsv.invalid"));
    return std::nullopt;
}

OrderedJsonObject PageEditorState::saveBody() const
{
    OrderedJsonObject body;
    body.insert(L("title"), title.trimmed())
        .insert(L("slug"), slug.trimmed())
        .insert(L("meta_description"), metaDescription)
        .insert(L("meta_keywords"), metaKeywords)
        .insert(L("html_code"), html)
        .insert(L("css_code"), css)
        .insert(L("js_code"), js)
        .insert(L("is_home"), isHome)
        .insert(L("is_published"), isPublished);
    // The key is written in both cases: an explicit null tells the server the block is off, where
    // a missing key would say nothing about it.
    if (products.enabled)
        body.insert(L("product_settings"), products.body());
    else
        body.insert(L("product_settings"), QJsonValue(QJsonValue::Null));
    if (aiFilled) {
        body.insert(L("ai_prompt"), aiPrompt.trimmed());
        body.insert(L("ai_media_summary"), mediaSummary());
    }
    return body;
}

QString PageEditorState::mediaSummary() const
{
    return buildMediaSummary(m_media);
}

QCoro::Task<std::optional<QString>> PageEditorState::save()
{
    // Already saving: nothing to report.
    if (m_saving)
        co_return QString();
    if (!mayWrite())
        co_return i18n::tr(L("common.error"));
    // Checked before the creation flow is taken, so refused input does not occupy it and block the
    // assistant.
    if (const std::optional<QString> refusal = checkSave())
        co_return refusal;
    const std::optional<qint64> id = m_pageId;
    // A new page is created once: while the assistant creates it, Save waits for its id.
    FlowTicket creating;
    if (!id) {
        // The ticket is declared outside this block so that it lives until the coroutine ends and
        // covers the whole request. With a ticket local to the block, a second creation could
        // start while the first is awaiting its id.
        creating = m_flows.begin(kCreatePage);
        if (!creating)
            co_return QString();
    }
    const LoadTicket ticket = m_actions.current();
    m_saving = true;
    Q_EMIT changed();
    const OrderedJsonObject body = saveBody();
    // Body and snapshot are both taken before the await, from the same field values. Text typed
    // while the request runs is in neither, so it still counts as unsaved afterwards.
    const QJsonObject sent = pageFields();
    std::optional<QString> failure;
    std::optional<qint64> created;
    try {
        if (id) {
            QCoro::Task<QJsonObject> call = ApiClient::instance().put(website::pagePath(*id), body);
            co_await std::move(call);
        } else {
            QCoro::Task<QJsonObject> call = ApiClient::instance().post(website::pagesPath(), body);
            const QJsonObject answer = co_await std::move(call);
            // The new id stands beside "data", at the top level of the answer.
            created = asInt(answer.value(L("id")));
        }
    } catch (const ApiException& e) {
        failure = e.error();
    }
    // Members may be gone after the await, hence the check. Only the owner's life is asked for,
    // not the ticket's full validity, because an outdated ticket must still store the new id and
    // clear m_saving, or every later save would return early.
    if (!ticket.ownerAlive())
        co_return failure;
    // Stored before m_saving is cleared, so that the next save finds the id and sends a PUT
    // instead of creating a second page.
    if (created)
        m_pageId = *created;
    // After a failure aiFilled and the old snapshot remain: the edits stay unsaved, and the next
    // attempt carries the assistant's instruction and summary again.
    if (!failure) {
        aiFilled = false;
        m_savedPage = sent;
    }
    m_saving = false;
    Q_EMIT changed();
    co_return failure;
}

QCoro::Task<std::optional<QString>> PageEditorState::saveGlobal()
{
    // A failed style read is reported with its own text; the general error covers the missing
    // permission and a load under way.
    if (!mayWriteStyle())
        co_return m_styleError.value_or(i18n::tr(L("common.error")));
    // Held until the coroutine returns, so a second call during the request gets the empty text
    // and sends nothing.
    const FlowTicket flow = m_flows.begin(kSaveGlobal);
    if (!flow)
        co_return QString();
    OrderedJsonObject body;
    body.insert(L("fonts_import"), fontsImport).insert(L("variables"), cssVariables).insert(L("css_code"), globalCss);
    const QStringList sent = globalStyleFields();
    const LoadTicket ticket = m_actions.current();
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().put(website::stylePath(), body);
        co_await std::move(call);
    } catch (const ApiException& e) {
        co_return e.error();
    }
    if (ticket.ownerAlive())
        m_savedGlobalStyle = sent;
    co_return std::nullopt;
}

QCoro::Task<> PageEditorState::refreshHistory()
{
    if (!m_pageId)
        co_return;
    const LoadTicket ticket = m_actions.current();
    const qint64 id = *m_pageId;
    QJsonValue data;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().get(website::historyPath(id));
        const QJsonObject answer = co_await std::move(call);
        data = answer.value(L("data"));
    } catch (const ApiException&) {
        co_return;
    }
    // Any answer that cannot be used, like a failed call above, leaves the previous label in
    // place.
    if (!ticket || !data.isObject())
        co_return;
    m_historyLabel = historyLabelOf(data.toObject());
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> PageEditorState::restore()
{
    if (!m_pageId || !mayWrite())
        co_return i18n::tr(L("common.error"));
    const LoadTicket ticket = m_actions.current();
    const qint64 id = *m_pageId;
    QJsonObject page;
    try {
        QCoro::Task<QJsonObject> call = ApiClient::instance().post(website::restorePath(id));
        co_await std::move(call);
        // The fields are filled from a fresh read once the restore is done. If either call fails
        // its error is returned and the fields stay as they were, even when the restore itself
        // went through.
        QCoro::Task<QJsonObject> read = ApiClient::instance().get(website::pagePath(id));
        const QJsonObject answer = co_await std::move(read);
        page = website::dataObject(answer);
    } catch (const ApiException& e) {
        co_return e.error();
    }
    if (!ticket)
        co_return std::nullopt;
    applyPage(page);
    Q_EMIT changed();
    co_return std::nullopt;
}

}  // namespace orvo
