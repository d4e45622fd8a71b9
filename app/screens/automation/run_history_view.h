#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <memory>

class QLabel;

namespace orvo {

class KeyedWidgets;

// The "Recent runs" of a rule's detail sheet: one card per run (source, counts, time), which
// opens into the contacts the run matched and what became of each action for each of them. It
// holds nothing but what it shows: setRuns() shows the runs again, keeping the card of every run
// that did not change (and whether it is open); a run that changed keeps it open too.
class AutRunHistory : public QWidget {
    Q_OBJECT
public:
    // `contacts` is the runs answer's "contacts" member (contact ids in decimal as keys).
    AutRunHistory(const QList<QJsonObject>& runs, const QJsonObject& contacts, QWidget* parent = nullptr);
    ~AutRunHistory() override;

    void setRuns(const QList<QJsonObject>& runs, const QJsonObject& contacts);

private:
    void render();

    QList<QJsonObject> m_runs;
    QJsonObject m_contacts;
    QLabel* m_none;
    std::unique_ptr<KeyedWidgets> m_blocks;
};

}  // namespace orvo
