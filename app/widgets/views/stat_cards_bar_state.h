#pragma once

#include "utils/load_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// The statistics a StatCardsBar shows, loaded from its endpoint. A screen's state object may own
// it (and reload it after a bulk change); a bar made from an endpoint alone owns its own.
class StatCardsBarState : public QObject {
    Q_OBJECT
public:
    explicit StatCardsBarState(QString endpoint, QObject* parent = nullptr);

    // Nothing until an answer arrived; an answer without "data" gives an empty object. A failed
    // call, or a "data" that is not an object, changes nothing (and nothing is retried).
    const std::optional<QJsonObject>& data() const { return m_data; }
    bool started() const { return m_started; }

    // The first load, when the bar is first shown; later calls do nothing.
    [[nodiscard]] QCoro::Task<> load();
    // Loads again (the figures changed after a bulk action). The figures shown stay until the
    // answer arrives, and stay as they were when it fails; of overlapping reloads the last wins.
    [[nodiscard]] QCoro::Task<> reload();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QCoro::Task<> fetch();

    QString m_endpoint;
    std::optional<QJsonObject> m_data;
    bool m_started = false;
    LoadGuard m_loads{this};
};

}  // namespace orvo
