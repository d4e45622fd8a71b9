#pragma once
// The channel account form without widgets: the chosen platform and its field values, the
// stored credentials it reads for an existing account, which secret values are shown, the checks
// and the body it sends. It saves from inside the open form (POST for a new account, PUT for a
// stored one); a refusal keeps every value, secrets included.
#include "screens/social/social_platforms.h"
#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace orvo {

class AccountFormState : public SavingFormState {
    Q_OBJECT
public:
    // `record` is the stored account, nothing for a new one.
    explicit AccountFormState(std::optional<QJsonObject> record, QObject* parent = nullptr);
    ~AccountFormState() override;

    bool isEdit() const { return m_record.has_value(); }
    std::optional<qint64> recordId() const;
    // The platform key as sent (a stored key the table lacks is kept) and its table entry.
    const QString& platform() const { return m_platform; }
    const social::PlatConfigDef& config() const { return social::platformConfig(m_platform); }
    // A new account of a platform that brings its own profile: no name, id, URL or followers.
    bool showsProfileFields() const { return isEdit() || !config().profileFromPlatform; }

    QString name;
    QString accountId;
    QString profileUrl;
    QString followers;
    QString ownerType = QStringLiteral("company");
    bool aiEnabled = false;
    QString aiPrompt;
    bool autoLead = true;
    bool isActive = true;
    bool showInstructions = true;

    // A new account's platform (none: "facebook"); every credential and additional value typed
    // so far is dropped.
    void setPlatform(const QString& key);

    // The values of the current platform's fields, by key.
    QString fieldText(const QString& key) const;
    void setFieldText(const QString& key, const QString& text);
    bool isRevealed(const QString& key) const { return m_revealed.contains(key); }
    void setRevealed(const QString& key, bool shown);
    bool loadingCredentials() const { return m_loadingCreds; }

    // Reads the stored credentials of the edited account; a failure leaves the fields to the
    // record's values. Only the latest read, while the form exists, fills the fields.
    [[nodiscard]] QCoro::Task<> loadCredentials();

    // The checks, in table order: the first required field left blank, then the followers text.
    // The refusal's text; nothing when the form may be sent.
    std::optional<QString> problem() const;
    // The body as sent (assumes problem() gave nothing).
    OrderedJsonObject body() const;

Q_SIGNALS:
    // The platform, its field values or the credentials' loading changed: the field sections are
    // drawn again.
    void fieldsChanged();

private:
    void rebuildFieldValues();

    std::optional<QJsonObject> m_record;
    QString m_platform;
    QMap<QString, QString> m_values;  // credential and additional fields of the platform
    QSet<QString> m_revealed;
    QJsonObject m_creds;
    bool m_loadingCreds = false;
    LoadGuard m_reads{this};
};

}  // namespace orvo
