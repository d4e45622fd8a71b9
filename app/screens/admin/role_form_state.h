#pragma once

// The role editor without widgets: the name, key and description of one role, the permission
// catalogue with its search, the permissions the role grants, the templates a new role can start
// from, and the save. The view draws it.

#include "widgets/list/json_rows_model.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvo {

class OrderedJsonObject;

// One permission of the catalogue. `key` is the string the app's right checks test.
struct RolePermission {
    qint64 id = 0;
    QString name;
    std::optional<QString> nameHy;
    QString key;
};

struct RoleCategory {
    QString name;
    std::optional<QString> nameHy;
    QList<RolePermission> permissions;
};

namespace roles {

// A text as a role key: lower case, every run of anything but a-z and 0-9 one "_", no "_" at
// either end. "Sales Rep (EU)" gives "sales_rep_eu"; a text without Latin letters or digits "".
QString slug(const QString& text);
// The catalogue's categories in server order; a category's permissions may come as a list or as
// JSON text (text that does not parse gives none).
QList<RoleCategory> readCatalogue(const QJsonArray& data);
// Display names in `lang`: only Armenian has names of its own.
QString categoryName(const RoleCategory& category, const QString& lang);
QString permissionName(const RolePermission& permission, const QString& lang);
// A template's or a role's name: "role_name_hy" in Armenian when present, else "role_name"; "" when absent.
QString templateName(const QJsonObject& entry, const QString& lang);
// The permission tiles a row of a grid `width` wide holds: 4 from 900, 3 from 620, 2 from 420, else 1.
int tilesFor(int width);

}  // namespace roles

class RoleFormState : public QObject {
    Q_OBJECT
public:
    RoleFormState(std::optional<qint64> roleId, std::optional<qint64> templateId, QObject* parent = nullptr);

    // The time in milliseconds since the epoch that the keys are made with (tests fix it).
    void setClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    bool isEdit() const { return m_roleId.has_value(); }
    std::optional<qint64> roleId() const { return m_roleId; }

    const QString& name() const { return m_name; }
    const QString& key() const { return m_key; }
    const QString& description() const { return m_description; }
    const QString& search() const { return m_search; }
    bool keyTouched() const { return m_keyTouched; }
    // A new role's key follows its name until the key is typed in.
    void setName(const QString& text);
    void setKey(const QString& text);
    void setDescription(const QString& text);
    void setSearch(const QString& text);

    const QList<RoleCategory>& categories() const { return m_categories; }
    const QList<QJsonObject>& templates() const { return m_templates; }
    std::optional<qint64> selectedTemplateId() const { return m_selectedTemplateId; }
    const SelectedIds& selected() const { return m_selected; }

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    const std::optional<QString>& error() const { return m_error; }
    // Not while loading or saving, nor for a role whose stored record could not be read: its
    // save would strip it of its permissions and description.
    bool canSave() const;

    // The permissions of a category that match the search, in server order.
    QList<RolePermission> visiblePermissions(const RoleCategory& category) const;
    // The categories with a permission that matches the search, as indexes into categories().
    QList<int> visibleCategories() const;
    QList<qint64> allVisibleIds() const;
    // How many of a category's permissions are selected, whatever the search.
    int selectedIn(const RoleCategory& category) const;

    void toggle(qint64 permissionId);
    void selectAllVisible();
    void deselectAllVisible();
    void selectVisibleOf(int categoryIndex);

    // The key a new role is saved with; the chosen template's key, if it has one.
    QString keyOrFallback() const;
    std::optional<QString> selectedTemplateKey() const;
    OrderedJsonObject body() const;

    // Reads the catalogue and, for a new role, the templates (then applies the opening template),
    // for an edit the role.
    [[nodiscard]] QCoro::Task<> load();
    // Fills the empty fields from a template and adds its permissions; none: only remembers that
    // no template is chosen. `uniqueKey` gives the key four digits of the time.
    [[nodiscard]] QCoro::Task<> applyTemplate(std::optional<qint64> templateId, bool uniqueKey = false);
    [[nodiscard]] QCoro::Task<> save();

Q_SIGNALS:
    void changed();
    // The state set a text field itself (a template, the key following the name, the stored role).
    void fieldsChanged();
    void message(const QString& text);
    void saved();

private:
    const QJsonObject* templateById(qint64 id) const;
    void follow();

    std::optional<qint64> m_roleId;
    std::optional<qint64> m_templateId;
    std::function<qint64()> m_nowMs;
    QString m_name;
    QString m_key;
    QString m_description;
    QString m_search;
    bool m_keyTouched = false;
    QList<RoleCategory> m_categories;
    QList<QJsonObject> m_templates;
    std::optional<qint64> m_selectedTemplateId;
    SelectedIds m_selected;
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
};

}  // namespace orvo
