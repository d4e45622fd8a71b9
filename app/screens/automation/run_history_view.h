#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

namespace orvo {

// The "Recent runs" of a rule's detail sheet: one card per run (source, counts, time), which
// opens into the contacts the run matched and what became of each action for each of them. It
// holds no state: the sheet makes it anew from its runs and their contacts.
class AutRunHistory : public QWidget {
    Q_OBJECT
public:
    // `contacts` is the runs answer's "contacts" member (contact ids in decimal as keys).
    AutRunHistory(const QList<QJsonObject>& runs, const QJsonObject& contacts, QWidget* parent = nullptr);
};

}  // namespace orvo
