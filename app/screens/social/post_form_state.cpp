/*
 * Turns a post and its detail into editable values, and these back into the JSON body of the save.
 * The constructor gives the base class a check and a save call; both read the public fields when
 * they run, so they see whatever the form has written there by then. The stored id decides between
 * updating a post and creating one.
 */
#include "screens/social/post_form_state.h"

#include "api/api_client.h"
#include "models/json_readers.h"
#include "models/marketing.h"
#include "screens/social/posts_state.h"

#include <QJsonArray>

#define L QStringLiteral

namespace orvo {

PostFormState::PostFormState(std::optional<MarketingPost> post, std::optional<QJsonObject> detail, QObject* parent)
    : SavingFormState(parent)
{
    // The values of a new post; a stored post with an empty type or status falls back on the same
    // two.
    postType = L("text");
    m_status = L("draft");
    if (post) {
        m_id = post->id;
        title = post->title;
        content = post->content.value_or(QString());
        postType = post->postType.isEmpty() ? L("text") : post->postType;
        m_status = post->status.isEmpty() ? L("draft") : post->status;
        scheduled = post->scheduledAt;
        // A new post does not come this way, so the flag keeps its default of true and body()
        // sends its link keys even when they are empty.
        m_detailRead = detail.has_value();
        const QJsonObject d = detail.value_or(QJsonObject());
        hashtags = (detail ? posts::decodeList(d.value(L("hashtags"))) : post->hashtags).join(L(", "));
        linkUrl = asString(d.value(L("link_url")));
        linkTitle = asString(d.value(L("link_title")));
        linkDescription = asString(d.value(L("link_description")));
    }
    // The title alone is required; one made of spaces counts as empty.
    setCheck([this] { return checkFields(title.trimmed().isEmpty() ? QStringList{L("title")} : QStringList{}); });
    setSaveCall([this] {
        OrderedJsonObject sent = body();
        ApiClient& api = ApiClient::instance();
        return m_id ? api.put(L("/marketing-posts/") + QString::number(*m_id), std::move(sent))
                    : api.post(L("/marketing-posts"), std::move(sent));
    });
}

// Only for display: a published post shows "draft" here, yet sentStatus() goes on giving
// "published" until the user picks something.
QString PostFormState::shownStatus() const
{
    const QString status = sentStatus();
    return status == QLatin1String("scheduled") ? status : L("draft");
}

QStringList PostFormState::typeOptions() const
{
    QStringList out = posts::types();
    if (!out.contains(postType))
        out.append(postType);
    return out;
}

void PostFormState::setSchedule(const QDateTime& when)
{
    scheduled = when;
}

OrderedJsonObject PostFormState::body() const
{
    QJsonArray tags;
    for (const QString& tag : parseHashtags(hashtags))
        tags.append(tag);
    OrderedJsonObject body;
    // An unset schedule goes out as null and no hashtags as an empty array; neither key is left
    // out.
    body.insert(L("title"), title.trimmed())
        .insert(L("content"), content)
        .insert(L("post_type"), postType)
        .insert(L("status"), sentStatus())
        .insert(L("scheduled_at"), scheduled ? QJsonValue(posts::isoText(*scheduled)) : QJsonValue(QJsonValue::Null))
        .insert(L("hashtags"), tags);
    // Without the detail read the stored links are unknown: only what was typed in is sent.
    const auto link = [this, &body](const QString& key, const QString& text) {
        if (m_detailRead || !text.trimmed().isEmpty())
            body.insert(key, text.trimmed());
    };
    link(L("link_url"), linkUrl);
    link(L("link_title"), linkTitle);
    link(L("link_description"), linkDescription);
    return body;
}

QStringList PostFormState::parseHashtags(const QString& text)
{
    QStringList out;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        QString tag = piece.trimmed();
        // Takes out each "#", not just a leading one, so a piece of nothing but "#" ends up empty
        // and is dropped. Duplicates are kept.
        tag.remove(QLatin1Char('#'));
        if (!tag.isEmpty())
            out.append(tag);
    }
    return out;
}

QDate PostFormState::firstPickDay(const QDateTime& now) { return now.date().addDays(-1); }

// The year alone counts: any day of 2025 gives 1 January 2028.
QDate PostFormState::lastPickDay(const QDateTime& now) { return QDate(now.date().year() + 3, 1, 1); }

// Seconds are dropped: 14:35:20 becomes 14:35:00.
QDateTime PostFormState::pickedDateTime(const QDate& day, const std::optional<QTime>& time)
{
    const QTime at = time ? QTime(time->hour(), time->minute()) : QTime(0, 0);
    return QDateTime(day, at, Qt::LocalTime);
}

}  // namespace orvo
