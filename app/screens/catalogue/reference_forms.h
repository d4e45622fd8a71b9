#pragma once

// What the reference-list forms hold and send, without widgets: the contact status, lead source,
// product category and tag forms start from the edited row (none when adding), the screens' row
// texts, and the bodies the dialogs send.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::reference {

// The palette of the tag form, the tag default first.
QStringList tagPalette();
// The swatches of the status form's colour chooser: the same colours, grey first.
QStringList statusPalette();

// A sort order field's text as the body's number: the trimmed text read as a decimal integer (a
// leading sign allowed), 0 when it is not one.
int sortOrderOf(const QString& text);

// A contact status type's label: "lead" and "customer" their own, any other value (none
// included) "Lead & Customer".
QString statusTypeLabel(const QString& type);

// One entry of a form's drop-down: the value the form keeps and sends, and its text.
struct RefChoice {
    QString value;
    QString label;
    bool operator==(const RefChoice&) const = default;
};

struct StatusForm {
    bool isNew = true;
    QString name;
    QString type = QStringLiteral("both");
    QString color = QStringLiteral("#6B7280");
    QString sort = QStringLiteral("0");
    bool isDefault = false;

    static StatusForm read(const std::optional<QJsonObject>& item);
    // "Both", "Lead only", "Customer only", and a stored type outside them as one more entry
    // (shown as stored, sent back unchanged unless another is picked).
    QList<RefChoice> typeChoices() const;
    // Nothing while the trimmed name is empty. The colour goes as held.
    std::optional<QJsonObject> body() const;
};

struct LeadSourceForm {
    QString name;
    QString description;

    static LeadSourceForm read(const std::optional<QJsonObject>& item);
    // Nothing while the trimmed name is empty.
    std::optional<QJsonObject> body() const;
};

struct CategoryForm {
    bool isNew = true;
    QString name;
    QString description;
    QString image;
    QString sort = QStringLiteral("0");
    bool isActive = true;
    // The chosen parent; starts as the stored one, even when it is not among the choices.
    std::optional<qint64> parentId;
    std::optional<qint64> storedParentId;

    static CategoryForm read(const std::optional<QJsonObject>& item);
    // Nothing while the trimmed name is empty. "parent_id" goes when a parent is chosen; clearing
    // the stored parent sends null (leaving the key out would keep it); a new category without a
    // parent has no "parent_id".
    std::optional<QJsonObject> body() const;
};

// The categories a category may be put under: all of `all` but the edited one and every
// category below it (found through "parent_id", safe against loops in the stored tree). When
// adding (`edited` none) only a category whose id reads as 0 is left out.
QList<QJsonObject> categoryParentOptions(const QList<QJsonObject>& all, const std::optional<QJsonObject>& edited);
// The parent drop-down's entries: "None" (value "") and one per option, its id read tolerantly.
QList<RefChoice> categoryParentChoices(const QList<QJsonObject>& options);
// The delete question of a category: its name, or the long text when it holds products.
QString categoryDeleteMessage(const QJsonObject& row);

struct TagForm {
    bool isNew = true;
    QString name;
    QString description;
    QString color = QStringLiteral("#3B82F6");
    bool isActive = true;

    static TagForm read(const std::optional<QJsonObject>& item);
    // Nothing while the trimmed name is empty; "is_active" only when editing; no slug.
    std::optional<QJsonObject> body() const;
};

}  // namespace orvo::reference
