#pragma once

// The company settings page without widgets: the settings record, its seven typed settings as
// the controls hold them, the custom settings (every other key), and the writes.

#include "utils/load_guard.h"
#include "utils/ordered_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo {

// The seven settings with controls of their own, as the controls hold them.
struct CompanyTypedSettings {
    QString currency = QStringLiteral("AMD");
    bool emailNotifications = true;
    bool taskReminders = true;
    bool marketingAlerts = true;
    QString itemsPerPage = QStringLiteral("25");
    bool compactMode = false;
    QString frequencyCap = QStringLiteral("0");  // the field's text as typed

    void read(const QJsonObject& settings);
    // The body of "Save changes", keys in the order the server documents.
    OrderedJsonObject body() const;

    bool operator==(const CompanyTypedSettings&) const = default;
};

class CompanySettingsState : public QObject {
    Q_OBJECT
public:
    explicit CompanySettingsState(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    const std::optional<QString>& error() const { return m_error; }
    const QJsonObject& settings() const { return m_settings; }
    // How many loads succeeded: the controls are drawn again only when it moves.
    int loadCount() const { return m_loadCount; }

    CompanyTypedSettings typed;

    // Keys that have controls of their own or belong to another page; never listed as custom.
    static const QStringList& reservedKeys();
    // The custom keys of the loaded record in character-code order.
    QStringList customKeys() const;
    // Whether a custom value can be edited as text (not an object or a list).
    static bool isEditableValue(const QJsonValue& value);
    // A custom value on one line: "{…}" for an object or a list, "—" for null, else its text.
    static QString valueText(const QJsonValue& value);
    // The value's text for its edit field (empty for null).
    static QString editText(const QJsonValue& value);
    // A typed key trimmed, lower-cased, every run of blanks inside it one "_".
    static QString normaliseKey(const QString& typed);
    // `fallback` for null or a missing value, else asBool.
    static bool boolOr(const QJsonValue& value, bool fallback);

    // Reads the record; every typed control is set from it again (unsaved changes go).
    [[nodiscard]] QCoro::Task<> load();
    // Sends the seven typed settings; on success announces it and reloads, unless they were
    // changed while the save ran (the newer choices stay, to be saved).
    [[nodiscard]] QCoro::Task<> saveTyped();
    // The envelope of one custom setting's write (`key` with `value` as text); ApiException on a
    // refusal. The caller reloads once it was taken.
    [[nodiscard]] static QCoro::Task<QJsonObject> putSetting(QString key, QString value);

Q_SIGNALS:
    void changed();
    void message(const QString& text);

private:
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
    QJsonObject m_settings;
    int m_loadCount = 0;
    LoadGuard m_loads{this};
};

}  // namespace orvo
