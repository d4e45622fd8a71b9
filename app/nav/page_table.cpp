/*
 * Keeps the table that maps route keys to page factories and turns a requested key into a page
 * description. Registration and lookup both go through filledRegistry, which loads the defaults
 * once. buildPage checks the key and the user's permission, picks the route and returns its
 * factory without running it, so the caller decides when the screen is created.
 */
#include "nav/page_table.h"

#include "nav/app_nav.h"
#include "nav/routes.h"
#include "widgets/views/placeholder_page.h"

#include <QHash>

namespace orvo {

namespace {

struct Registry {
    QHash<QString, RouteDef> routes;
    bool filled = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Filled on first use, not by static initialisers: the order is then the same on every run and
// a test can go back to it.
Registry& filledRegistry()
{
    Registry& r = registry();
    if (!r.filled) {
        // Set before the defaults are registered: registerPage comes back through this function,
        // and with the flag still false it would start the filling again without end.
        r.filled = true;
        routes::registerAll();
    }
    return r;
}

const QString& mainKey()
{
    static const QString key = QStringLiteral("main");
    return key;
}

RouteDef placeholderRoute(const QString& key)
{
    return {key, [](const PageRequest& request) { return placeholderScreen(routeTitleKey(request.routeKey), request.parent); }, {}};
}

}  // namespace

void registerPage(RouteDef def)
{
    // A registration made before the first lookup must not be overwritten by the defaults.
    Registry& r = filledRegistry();
    // Copied first, so the key does not depend on `def` once it is passed on as movable. An
    // existing route with the same key is replaced.
    const QString key = def.key;
    r.routes.insert(key, std::move(def));
}

void registerPage(const QString& routeKey, PageFactory make)
{
    registerPage(RouteDef{routeKey, std::move(make), {}});
}

void registerPage(const QString& routeKey, PageFactory make, const QString& identity)
{
    registerPage(RouteDef{routeKey, std::move(make), [identity](const PageRequest&) { return identity; }});
}

BuiltPage buildPage(const QString& routeKey, const std::optional<QString>& search, const Bootstrap* bootstrap)
{
    Registry& r = filledRegistry();
    const bool known = allRouteKeys().contains(routeKey);
    const bool shown = known && mayOpenRoute(routeKey, bootstrap);
    BuiltPage page;
    // An unknown or refused key becomes the main page, which is not itself checked for permission.
    page.request.routeKey = shown ? routeKey : mainKey();
    // Tested after the substitution, so a refused contacts page does not pass its search text to
    // the main page.
    if (page.request.routeKey == QLatin1String("contacts-all"))
        page.request.search = search;
    const auto found = r.routes.constFind(page.request.routeKey);
    const RouteDef def = found != r.routes.constEnd() ? *found : placeholderRoute(page.request.routeKey);
    // Without an identity function the route key serves as the identity.
    page.identity = def.identity ? def.identity(page.request) : page.request.routeKey;
    page.make = def.make;
    return page;
}

QStringList registeredRouteKeys()
{
    QStringList keys = filledRegistry().routes.keys();
    // QHash has no stable order, so sorting makes the result repeatable.
    keys.sort();
    return keys;
}

void resetRoutesForTesting()
{
    // Takes the raw registry, since filledRegistry would load the defaults just to have them
    // cleared. The next lookup or registration fills it again.
    Registry& r = registry();
    r.routes.clear();
    r.filled = false;
}

}  // namespace orvo
