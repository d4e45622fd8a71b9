#pragma once

// The contact picker of team chat, in a dialog: the title with a close button, the type chips
// (all, customers, leads), the search field, the contacts of the latest search (each with its
// initial, name, type pill, phone and company, and a tick), and the footer with the number picked,
// "common.cancel" and "common.add". "common.add" closes the dialog with the picked records (also
// none); every other way out closes it with nothing.

#include "screens/comms/team_chat_rules.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvo {

class Chip;
class ShareContactsState;
class SearchResultsView;

class ShareContactsModal : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;
    static constexpr int kResultHeight = 380;
    static constexpr int kResultMinHeight = 300;

    explicit ShareContactsModal(ChatRecords initialSelection, QWidget* parent = nullptr);

    ShareContactsState& state() const { return *m_state; }
    QLineEdit* searchField() const { return m_search; }
    const QList<Chip*>& typeChips() const { return m_chips; }
    QWidget* resultList() const;
    QLabel* countLabel() const { return m_count; }
    QPushButton* addButton() const { return m_add; }

private:
    void showResults();
    void showCount();

    ShareContactsState* m_state;
    QList<Chip*> m_chips;
    QLineEdit* m_search;
    SearchResultsView* m_results;
    QLabel* m_count;
    QPushButton* m_add;
};

// Shows the picker over the window of `context`, `picked` ticked: the records picked when "Add"
// was pressed.
[[nodiscard]] QCoro::Task<std::optional<ChatRecords>> showShareContacts(QWidget* context, ChatRecords picked);

}  // namespace orvo
