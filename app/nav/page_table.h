#pragma once

// The page table: route key -> the screen shown in the shell's page area.
//
// Every area registers its own routes from its own file (nav/routes_<area>.cpp, see
// nav/README.md); a key of the table without a registered screen shows a titled placeholder.
// buildPage never creates a screen: it says which screen the key stands for and under which
// identity, and the shell creates one only when the identity differs from the page on show, so
// re-opening the page on show keeps its state and any other key starts its screen afresh.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace orvo {

struct Bootstrap;

// What a page is opened with: its route key and, for "contacts-all", the global search text.
// `parent` is where the shell will show the screen.
struct PageRequest {
    QString routeKey;
    std::optional<QString> search;
    QWidget* parent = nullptr;
};

// Makes the screen of a page inside `request.parent`. A screen built without its parent is
// styled twice: once alone (its widgets polish as they are shown) and again, widget by widget,
// when the shell moves it under the window.
using PageFactory = std::function<QWidget*(const PageRequest& request)>;
// The identity of a page: while it stays the same the shell keeps the screen on show.
using PageIdentity = std::function<QString(const PageRequest& request)>;

struct RouteDef {
    QString key;
    PageFactory make;
    PageIdentity identity;  // empty: the route key itself
};

// Registers (or replaces) the screen of one route key.
void registerPage(RouteDef def);
void registerPage(const QString& routeKey, PageFactory make);
// With a fixed identity other than the key (several keys showing one screen class).
void registerPage(const QString& routeKey, PageFactory make, const QString& identity);

// A factory that builds `Screen` from copies of `args` and the request's parent.
template <typename Screen, typename... Args>
PageFactory screenOf(Args... args)
{
    return [args...](const PageRequest& request) -> QWidget* { return new Screen(args..., request.parent); };
}

// The screen a route key stands for.
struct BuiltPage {
    PageRequest request;  // the key actually shown ("main" after a fall-back) and the search
    QString identity;
    PageFactory make;

    QWidget* create(QWidget* parent = nullptr) const
    {
        PageRequest inside = request;
        inside.parent = parent;
        return make(inside);
    }
};

// The page for `routeKey`: its registered screen when the key is in the table and this user may
// open it (mayOpenRoute), else the dashboard under the identity "main".
BuiltPage buildPage(const QString& routeKey, const std::optional<QString>& search, const Bootstrap* bootstrap);

// The route keys that have a registered screen.
QStringList registeredRouteKeys();

// Back to the program's own registrations (tests that replaced a screen).
void resetRoutesForTesting();

}  // namespace orvo
