#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;

namespace orvo {

class BackButton;
class CommunicationsTab;

// One contact's communications as a page of its own: a two-line title ("Communications" over
// the contact's name) and the timeline.
class ContactCommunicationsScreen : public QWidget {
    Q_OBJECT
public:
    ContactCommunicationsScreen(qint64 contactId, QString name, QWidget* parent = nullptr);

    CommunicationsTab* timeline() const { return m_timeline; }

private:
    void relabel();

    QString m_name;
    BackButton* m_back;
    QLabel* m_title;
    QLabel* m_subtitle;
    CommunicationsTab* m_timeline;
};

// Pushes the page over the window of `context` and completes when the user goes back.
[[nodiscard]] QCoro::Task<> openContactCommunications(QWidget* context, qint64 contactId, QString name);

}  // namespace orvo
