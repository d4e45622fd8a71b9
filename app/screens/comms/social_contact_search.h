#pragma once

// The contact search of the social inbox: a dialog titled "Link to contact" whose field starts
// with the sender's name and searches the company's contacts at once, then 300 ms after the last
// change of the text (only the latest search's answer shows; a failed one shows no results). A
// tapped contact closes it with that contact's record.

#include "widgets/pickers/picker_search.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace orvo {

class SearchResultsView;

class ContactSearchState : public PickerSearch {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 300;

    // `clock` (tests) must outlive the state; a QTimer by default.
    explicit ContactSearchState(QObject* parent = nullptr, realtime::Clock* clock = nullptr);

    const QList<QJsonObject>& results() const { return m_results; }

protected:
    void takeAnswer(const QJsonObject& answer) override;
    void takeFailure() override;

private:
    QList<QJsonObject> m_results;
};

// A contact's first and last name, "—" when both are empty; its type, e-mail and mobile joined.
QString searchContactName(const QJsonObject& contact);
QString searchContactDetails(const QJsonObject& contact);

class ContactSearchSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListHeight = 340;

    explicit ContactSearchSheet(const QString& senderName, QWidget* parent = nullptr, realtime::Clock* clock = nullptr);

    ContactSearchState& state() const { return *m_state; }
    QLineEdit* searchField() const { return m_search; }
    // The result rows shown now.
    QList<QWidget*> rows() const;

private:
    void showResults();

    ContactSearchState* m_state;
    QLineEdit* m_search;
    SearchResultsView* m_results;
};

// Shows the search over the window of `context`: the tapped contact's record, nothing when the
// dialog was closed without one.
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> showContactSearch(QWidget* context, QString senderName,
                                                                        realtime::Clock* clock = nullptr);

}  // namespace orvo
