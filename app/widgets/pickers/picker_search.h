#pragma once

// The server side of a search dialog: a search when the dialog opens, then one search 350 ms
// after the last change of the search text. Only the answer of the latest search is taken: an
// older, slower answer never replaces the list of a newer search. A failed search leaves the
// list as it was.

#include "api/api_client.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

namespace orvo {

class PickerSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 350;

    // Searches `path` with "page" 1 and "limit" `limit`.
    PickerSearch(QString path, int limit, QObject* parent = nullptr);

    // The search of the opening dialog: at once, with the empty text.
    void start();
    // A change of the search text: the pending wait starts again.
    void setText(const QString& text);
    QString text() const { return m_text; }
    // True from the start of a search until the latest one has ended.
    bool loading() const { return m_loading; }
    bool waiting() const { return m_debounce.isActive(); }

    // The query of a search for `text`: "page", "limit", and "search" (the trimmed text) only when
    // that is not empty.
    QueryMap queryFor(const QString& text) const;

    // Runs one search for `text` now.
    [[nodiscard]] QCoro::Task<> search(QString text);

Q_SIGNALS:
    // The list or the loading flag changed.
    void changed();

protected:
    // Reads the rows of a search's answer into the list. Throwing leaves the list as it was.
    virtual void takeAnswer(const QJsonObject& answer) = 0;

private:
    QString m_path;
    int m_limit;
    QString m_text;
    QTimer m_debounce;
    quint64 m_latest = 0;  // the number of the latest search started
    bool m_loading = false;
};

}  // namespace orvo
