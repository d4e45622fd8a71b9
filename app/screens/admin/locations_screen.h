#pragma once

#include "screens/admin/locations_state.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvo {

class ElidedLabel;

class LoadStateView;

// The page "locations": the company's sites as cards (address, phones, coordinates,
// description), with a floating add button for users who may create one and a menu on each card
// with Edit and Delete as the user's rights allow. The form saves from inside its dialog; every
// change that went through reloads the list. The refresh button and F5 load it again.
class LocationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit LocationsScreen(QWidget* parent = nullptr);

    LocationsState* state() const { return m_state; }
    QPushButton* addButton() const { return m_add; }

    // Opens the form for `location` (a new location without one).
    [[nodiscard]] QCoro::Task<> openForm(std::optional<LocationItem> location);
    // Asks for a confirmation, then deletes the location.
    [[nodiscard]] QCoro::Task<> confirmDelete(qint64 id);
    // The menu of the card of `id` (Edit, Delete), at `at`.
    void openMenu(qint64 id, QPoint at);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct ShownCard {
        QPointer<QWidget> widget;
        LocationItem location;
        LocationRights rights;
        bool stale = false;  // made in another language
    };

    void render();
    void relabel();
    void renderCards();
    void renderSaving();
    void placeAddButton();
    void keepAddOnTop();
    QWidget* card(const LocationItem& location, const LocationRights& rights);

    LocationsState* m_state;
    ElidedLabel* m_title;
    QToolButton* m_refresh;
    QStackedLayout* m_stack;
    LoadStateView* m_loadState;
    QScrollArea* m_scroll;
    QVBoxLayout* m_cards;
    QPushButton* m_add;
    QList<ShownCard> m_shown;  // in the order shown
    std::optional<qint64> m_focusedCard;  // the card that held the keyboard when the list went away
};

}  // namespace orvo
