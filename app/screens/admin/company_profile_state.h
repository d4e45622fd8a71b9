#pragma once

// The company profile page without widgets: the profile and about records, the editors' texts,
// the two bodies a save sends and the save itself.

#include "utils/load_guard.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo {

// What the editors hold: texts exactly as typed, the two drop-downs' values.
struct CompanyProfileForm {
    QString companyName;
    QString website;
    QString industry;
    QString logoUrl;
    QString aiKnowledgeBase;
    QString timezone = QStringLiteral("UTC");
    QString defaultLanguage = QStringLiteral("hy");
    QString aboutText;
    QString missionStatement;
    QString visionStatement;
    QString foundingYear;
    QString founderNames;
    QString companyHistory;
    QString valuesText;
    // The records as read: an editor that still shows what was read sends the stored value back
    // as it came (a founding year stored as a number stays a number).
    QJsonObject profileAsRead;
    QJsonObject aboutAsRead;

    void readProfile(const QJsonObject& profile);
    void readAbout(const QJsonObject& about);
    // The two bodies, keys in the order the server documents.
    OrderedJsonObject profileBody() const;
    OrderedJsonObject aboutBody() const;
};

class CompanyProfileState : public QObject {
    Q_OBJECT
public:
    explicit CompanyProfileState(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    const std::optional<QString>& error() const { return m_error; }
    // The profile as last loaded (the head and the subscription card show it, not the editors).
    const QJsonObject& profile() const { return m_profile; }
    // Why the about texts could not be read; set, their editors are off and a save leaves them be.
    const std::optional<QString>& aboutError() const { return m_aboutError; }
    // The signed-in user may change the profile ("company.edit"), read now.
    static bool canEdit();

    CompanyProfileForm form;

    // Reads both records and fills the form; a failed profile read is the page's error.
    [[nodiscard]] QCoro::Task<> load();
    // Sends the profile, then (when they were read) the about texts; a blank name sends nothing.
    // The outcome is announced through message().
    [[nodiscard]] QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    void message(const QString& text);

private:
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
    std::optional<QString> m_aboutError;
    QJsonObject m_profile;
    LoadGuard m_loads{this};
};

}  // namespace orvo
