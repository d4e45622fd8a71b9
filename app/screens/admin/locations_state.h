#pragma once
// The locations page without widgets: the list with its loading and failure, the rights that
// decide the page's actions, the delete, and whether a form's save is running (the cards'
// menus wait for it).
#include "models/team.h"
#include "utils/load_guard.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// What the user may do to locations, read from the signed-in state when asked.
struct LocationRights {
    bool create = false;
    bool edit = false;
    bool remove = false;

    static LocationRights current();
    // A card has its menu when it would hold an entry.
    bool anyOnCards() const { return edit || remove; }

    bool operator==(const LocationRights&) const = default;
};

class LocationsState : public QObject {
    Q_OBJECT
public:
    explicit LocationsState(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const QList<LocationItem>& locations() const { return m_locations; }
    const LocationItem* location(qint64 id) const;

    // Every load replaces the list (the spinner stands in for it meanwhile); an older load that
    // ends late is dropped.
    [[nodiscard]] QCoro::Task<> load();
    // DELETE of the location, then a reload; a failure is a message and nothing is reloaded.
    [[nodiscard]] QCoro::Task<> remove(qint64 id);

    // A form's save is running: the cards' menu entries are closed meanwhile.
    bool saving() const { return m_saving; }
    void setSaving(bool saving);

Q_SIGNALS:
    void changed();
    // Only the saving flag changed (the cards stay).
    void savingChanged();
    // A failed change, for the snack bar.
    void message(const QString& text);

private:
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
    QList<LocationItem> m_locations;
    LoadGuard m_loads{this};
};

}  // namespace orvo
