#pragma once

// The post form without widgets: its values read from the post edited and from its detail read
// (hashtags and link fields), the body it sends and the save, which runs from inside the dialog
// so that a refusal keeps what was typed.

#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace orvo {

struct MarketingPost;

class PostFormState : public SavingFormState {
    Q_OBJECT
public:
    // `post` is the post edited (nothing for a new one); `detail` the "data" of its detail read,
    // nothing when that read failed: the hashtags then come from the post itself and the link
    // fields are sent only when typed in, so nothing stored is wiped.
    PostFormState(std::optional<MarketingPost> post, std::optional<QJsonObject> detail, QObject* parent = nullptr);

    bool isNew() const { return !m_id.has_value(); }
    const std::optional<qint64>& postId() const { return m_id; }

    QString title;
    QString content;
    QString postType;
    QString hashtags;  // as typed: comma-separated
    QString linkUrl;
    QString linkTitle;
    QString linkDescription;
    std::optional<QDateTime> scheduled;

    // The status the selector shows: the post's when it is "draft" or "scheduled", else "draft".
    QString shownStatus() const;
    // The user picked a status in the selector.
    void pickStatus(const QString& status) { m_pickedStatus = status; }
    // The status sent: the one picked, else the post's own.
    QString sentStatus() const { return m_pickedStatus.value_or(m_status); }
    // The types the selector offers: the seven, and the post's own after them when it is none.
    QStringList typeOptions() const;
    // A new schedule picked in the form (sent as local time).
    void setSchedule(const QDateTime& when);

    OrderedJsonObject body() const;

    // "summer, sale , ,#new#year" → summer, sale, newyear.
    static QStringList parseHashtags(const QString& text);
    // The days the date picker offers: the day before `now` up to 1 January three years on.
    static QDate firstPickDay(const QDateTime& now);
    static QDate lastPickDay(const QDateTime& now);
    // The picked day at the picked hour and minute (local time); midnight when the time picker
    // was cancelled.
    static QDateTime pickedDateTime(const QDate& day, const std::optional<QTime>& time);

private:
    std::optional<qint64> m_id;
    QString m_status;
    std::optional<QString> m_pickedStatus;
    bool m_detailRead = true;
};

}  // namespace orvo
