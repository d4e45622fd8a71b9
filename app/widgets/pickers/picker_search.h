#pragma once

// The server side of a search dialog: a search when the dialog opens, then one search a pause
// (350 ms unless the caller says otherwise) after the last change of the search text. Only the
// answer of the latest search is taken: an older, slower answer never replaces the list of a
// newer search. A failed search leaves the list as it was.
//
// A dialog with a query of its own gives it as a function of the search text, read at every
// search (a chip beside the field may change it; the chip then runs search(text()) at once):
//
//     PickerSearchOptions o;
//     o.path = QStringLiteral("/team-chat/contacts");
//     o.query = [this](const QString& text) {
//         QueryMap q{{QStringLiteral("limit"), QStringLiteral("200")}};
//         if (!text.trimmed().isEmpty())
//             q.insert(QStringLiteral("search"), text.trimmed());
//         if (m_type)
//             q.insert(QStringLiteral("contact_type"), *m_type);
//         return q;
//     };
//     o.debounceMs = 350;

#include "api/api_client.h"
#include "utils/clock.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace orvo {

struct PickerSearchOptions {
    QString path;
    int limit = 20;  // the "limit" of the default query
    // The query of a search for the text typed; none: "page" 1, "limit" and the trimmed text as
    // "search" when it is not empty.
    std::function<QueryMap(const QString& text)> query;
    int debounceMs = 350;  // the pause after the last change of the text
    // Where the pause is timed (tests pass a fake clock; it must outlive the search); none: a
    // QTimer.
    realtime::Clock* clock = nullptr;
};

class PickerSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 350;

    // Searches `path` with "page" 1 and "limit" `limit`.
    PickerSearch(QString path, int limit, QObject* parent = nullptr);
    PickerSearch(PickerSearchOptions options, QObject* parent = nullptr);
    ~PickerSearch() override;

    // The search of the opening dialog: at once, with the empty text.
    void start();
    // A change of the search text: the pending wait starts again.
    void setText(const QString& text);
    QString text() const { return m_text; }
    // True from the start of a search until the latest one has ended.
    bool loading() const { return m_loading; }
    bool waiting() const { return m_clockTimer ? m_clockTimer->isActive() : m_debounce.isActive(); }

    // The query of a search for `text`: the caller's, else "page", "limit", and "search" (the
    // trimmed text) only when that is not empty.
    QueryMap queryFor(const QString& text) const;
    int debounceMs() const { return m_debounce.interval(); }

    // Runs one search for `text` now.
    [[nodiscard]] QCoro::Task<> search(QString text);

Q_SIGNALS:
    // The list or the loading flag changed.
    void changed();

protected:
    // Reads the rows of a search's answer into the list. Throwing leaves the list as it was.
    virtual void takeAnswer(const QJsonObject& answer) = 0;
    // The latest search failed (or its answer could not be read); by default the list stays.
    virtual void takeFailure() {}

private:
    PickerSearchOptions m_options;
    QString m_text;
    QTimer m_debounce;
    std::unique_ptr<realtime::Timer> m_clockTimer;  // instead of m_debounce, on the caller's clock
    LoadGuard m_guard{this};  // the latest search started
    bool m_loading = false;
};

}  // namespace orvo
