#pragma once

// The navigation tree the sidebar draws, and who may open which page.
//
// The tree is fixed data: labels, icons and the permission that shows each entry. The sidebar
// tests permissions by plain membership in the bootstrap's permission set (no exception for the
// role "author": an author sees what the server lists for him). The same test guards opening a
// page by route key (buildPage), so links, tray commands and global search never open what the
// sidebar hides.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvo {

struct Bootstrap;

// No permission, one permission, or a list meaning "any of these".
using NavPerm = std::variant<std::monostate, QString, QStringList>;

struct NavEntry {
    bool isDivider = false;
    QString labelKey;
    QString icon;    // Material Icons name; top-level entries only
    QString pageId;  // the route key a click opens; leaves only
    NavPerm perm;
    QList<NavEntry> children;

    bool isGroup() const { return !children.isEmpty(); }
    bool isLeaf() const { return !isDivider && children.isEmpty(); }

    // Whether the sidebar draws the entry: a divider always; a group when one of its children is
    // drawn (its own permission is not consulted); a leaf when permOk passes.
    bool visibleFor(const Bootstrap* bootstrap) const;
    // The entry's own permission: none passes; without a bootstrap it fails; otherwise one of
    // the strings must be in the permission set. An empty list never passes.
    bool permOk(const Bootstrap* bootstrap) const;
    // The entry is the page `routeKey` or holds it somewhere below.
    bool containsPage(const QString& routeKey) const;
};

// The eleven top-level entries in display order.
const QList<NavEntry>& navTree();

// The leaf of the tree that opens `routeKey`; nullptr for keys reached without the sidebar.
const NavEntry* navLeafFor(const QString& routeKey);

// Whether this user may open `routeKey`: the test of its sidebar entry, or of the entry it
// belongs to for the keys reached without the sidebar ("tasks" for the task views,
// "integrations" for "social-accounts", "company-settings" for the custom-field pages).
// "notifications" and "settings" need nothing. Keys the page table does not know are false.
bool mayOpenRoute(const QString& routeKey, const Bootstrap* bootstrap);

// The translation key naming the page `routeKey` (its sidebar label, or the label the page
// table gives it); empty for unknown keys.
QString routeTitleKey(const QString& routeKey);

// Every route key of the page table, in table order (63).
const QStringList& allRouteKeys();

// Every permission string the tree names, once each, in tree order.
QStringList navPermissions();

}  // namespace orvo
