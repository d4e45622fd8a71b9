/*
 * Builds the fixed navigation tree once and answers questions about it: which entries a user sees,
 * which page keys he may open, and what a page is called. Small builder functions make the
 * entries, and buildTree nests them. A lookup by route key tries the leaves of the tree first and
 * then a short table of pages that have no sidebar entry; those borrow the permission of a leaf.
 * Permission tests end in Bootstrap::can, and the tree itself holds no user state, so one tree
 * serves any bootstrap.
 */
#include "nav/app_nav.h"

#include "models/session.h"

#include <QHash>
#include <QSet>

namespace orvo {

namespace {

// Latin-1 decoding is enough because the keys, icon names and permissions in this file are plain
// ASCII; translated text must not go through here.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Makes a leaf: it has a page key and no children. The icon stays empty for nested pages, since
// icons belong to top-level entries.
NavEntry page(const char* labelKey, const char* pageId, NavPerm perm, const char* icon = "")
{
    NavEntry e;
    e.labelKey = s(labelKey);
    e.pageId = s(pageId);
    e.perm = std::move(perm);
    e.icon = s(icon);
    return e;
}

// Makes a group, which has no page key and so cannot be opened by route. Give it at least one
// child: with an empty list isGroup() is false, and the entry would be treated as a leaf with no
// page.
NavEntry group(const char* labelKey, NavPerm perm, QList<NavEntry> children, const char* icon = "")
{
    NavEntry e;
    e.labelKey = s(labelKey);
    e.perm = std::move(perm);
    e.children = std::move(children);
    e.icon = s(icon);
    return e;
}

// Has neither label, page key nor children; the flag is what keeps isLeaf() from taking it for a
// page.
NavEntry divider()
{
    NavEntry e;
    e.isDivider = true;
    return e;
}

// The returned string converts to the QString alternative of NavPerm, so permOk tests it directly
// instead of walking a list.
NavPerm one(const char* permission)
{
    return s(permission);
}

// "x.view", "x.create", "x.edit", "x.delete".
QStringList crud(const char* stem)
{
    const QString base = s(stem);
    // Used as a NavPerm, the list means any of the four, so a user who holds just "leads.create"
    // still gets the leads page.
    return {base + QStringLiteral(".view"), base + QStringLiteral(".create"), base + QStringLiteral(".edit"),
            base + QStringLiteral(".delete")};
}

// Returns a plain QStringList rather than a NavPerm so that lists can be joined with + before they
// become a permission.
QStringList any(std::initializer_list<const char*> permissions)
{
    QStringList out;
    for (const char* p : permissions)
        out << s(p);
    return out;
}

// Page keys must be unique, because the lookup stops at the first match, and each must also stand
// in allRouteKeys(), or buildPage treats it as unknown. The order of entries is the display order
// and also decides the order of navPermissions().
QList<NavEntry> buildTree()
{
    // These lists are shared between a group and its parent group, so a permission added here
    // reaches both. The pages below name their own permissions and have to be extended separately.
    const QStringList products = crud("products") + any({"products.categories.manage", "products.tags.manage"});
    const QStringList campaigns = crud("campaigns") + any({"email_campaigns.view", "email_campaigns.manage",
                                                            "viber_campaigns.view", "viber_campaigns.manage",
                                                            "sms_campaigns.view", "sms_campaigns.manage"});
    const QStringList templates = crud("email_templates") + crud("sms_templates") + crud("viber_templates");
    return {
        page("nav.main", "main", one("dashboard.view"), "home"),
        group("nav.contacts", one("contacts.view"),
              {page("nav.contacts.all", "contacts-all", crud("contacts")),
               page("nav.contacts.leads", "contacts-leads", crud("leads")),
               page("nav.contacts.import_leads", "contacts-import-leads", one("leads.get_from_companies")),
               page("nav.contacts.statuses", "contacts-statuses", crud("contact_statuses")),
               page("nav.contacts.lead_sources", "contacts-lead-sources", crud("lead_sources"))},
              "contacts"),
        group("nav.customers", one("customers.view"),
              {page("nav.customers.all", "contacts-customers", crud("customers")),
               page("nav.customers.requests", "customer-requests", crud("requests")),
               page("nav.customers.orders", "customer-orders", crud("orders")),
               page("nav.customers.deliveries", "customer-deliveries", crud("deliveries")),
               page("nav.customers.transactions", "customer-transactions", one("transactions.view"))},
              "handshake"),
        group("nav.warehouse",
              any({"warehouses.view", "warehouse_items.view", "warehouse_movements.view", "warehouse_transfers.view",
                   "locations.view"}) + products,
              {group("nav.products", products,
                     {page("nav.products.all", "products-all", crud("products")),
                      page("nav.products.categories", "products-categories", one("products.categories.manage")),
                      page("nav.products.tags", "products-tags", one("products.tags.manage"))}),
               page("nav.warehouse.list", "warehouse-list", crud("warehouses")),
               page("nav.warehouse.items", "warehouse-items", any({"warehouse_items.view", "warehouse_items.manage"})),
               page("nav.warehouse.movements", "warehouse-movements", one("warehouse_movements.view")),
               page("nav.warehouse.transfers", "warehouse-transfers",
                    any({"warehouse_transfers.view", "warehouse_transfers.manage"})),
               page("nav.warehouse.locations", "locations", one("locations.view"))},
              "warehouse"),
        group("nav.marketing", any({"marketing_posts.view"}) + campaigns + any({"pages.view"}) + templates,
              {page("nav.marketing.pages", "website-pages", crud("pages")),
               page("nav.marketing.posts", "marketing-posts", crud("marketing_posts")),
               group("nav.marketing.campaigns_group", campaigns,
                     {page("nav.marketing.campaigns", "marketing-campaigns", crud("campaigns")),
                      page("nav.marketing.email_campaigns", "marketing-email-campaigns",
                           any({"email_campaigns.view", "email_campaigns.manage"})),
                      page("nav.marketing.viber_campaigns", "marketing-viber-campaigns",
                           any({"viber_campaigns.view", "viber_campaigns.manage"})),
                      page("nav.marketing.sms_campaigns", "marketing-sms-campaigns",
                           any({"sms_campaigns.view", "sms_campaigns.manage"}))}),
               group("nav.marketing.templates", templates,
                     {page("nav.templates.email", "templates-email", crud("email_templates")),
                      page("nav.templates.sms", "templates-sms", crud("sms_templates")),
                      page("nav.templates.viber", "templates-viber", crud("viber_templates"))})},
              "campaign"),
        group("nav.comms", any({"email.view", "social_messages.view", "calls.view", "team_chat.view"}),
              {page("nav.comms.team_chat", "team-chat", one("team_chat.view")),
               page("nav.comms.email", "email-inbox", one("email.view")),
               page("nav.comms.social", "social-messages", one("social_messages.view")),
               page("nav.comms.calls", "calls", one("calls.view"))},
              "forum"),
        group("nav.automation", any({"automations.view", "automations.runs.view", "reports.view"}),
              {page("nav.automation.tasks", "automations", one("automations.view")),
               page("nav.automation.runs", "automation-runs", one("automations.runs.view")),
               page("nav.automation.reports", "reports", one("reports.view"))},
              "bolt"),
        group("nav.tasks", crud("tasks") + crud("customer_tasks"),
              {page("nav.tasks.customer", "tasks-customer", crud("customer_tasks")),
               page("nav.tasks.internal", "tasks", crud("tasks"))},
              "checklist"),
        group("nav.media",
              any({"media.view", "images.view", "videos.view", "documents.view", "files.view", "media_categories.view"}),
              {page("nav.media.all", "media", crud("media")), page("nav.media.images", "media-images", crud("images")),
               page("nav.media.videos", "media-videos", crud("videos")),
               page("nav.media.documents", "media-documents", crud("documents")),
               page("nav.media.others", "media-others", crud("files")),
               page("nav.media.categories", "media-categories", crud("media_categories"))},
              "perm_media"),
        divider(),
        group("nav.company", one("company.view"),
              {page("nav.company.profile", "company-profile", one("company.view")),
               page("nav.company.settings", "company-settings", one("company.settings.manage")),
               group("nav.billing", one("company.settings.manage"),
                     {page("nav.billing.subscription", "billing", one("company.settings.manage")),
                      page("nav.billing.invoices", "billing-invoices", one("company.settings.manage")),
                      page("nav.billing.support", "billing-support", one("company.settings.manage"))}),
               page("nav.company.integrations", "integrations", one("integrations.manage")),
               page("nav.company.activity", "customer-activity-log", one("customers.activity.view")),
               page("nav.company.archive", "contacts-archive", one("contacts.archive.view")),
               page("nav.company.history", "company-changes", one("company.changes.view")),
               page("nav.company.roles", "roles-management", one("roles.view")),
               page("nav.company.users", "users", crud("users")),
               page("common.guide", "userguide", one("guide.view"))},
              "business"),
    };
}

// Searches depth first, in display order. The pointer refers into `entries`, so the list must
// outlive it and stay unchanged; navTree() meets both conditions.
const NavEntry* findLeaf(const QList<NavEntry>& entries, const QString& routeKey)
{
    for (const NavEntry& e : entries) {
        if (e.isLeaf() && e.pageId == routeKey)
            return &e;
        // For a leaf the child list is empty and the recursion returns at once; for a group this
        // is the step that finds its pages.
        if (const NavEntry* found = findLeaf(e.children, routeKey))
            return found;
    }
    return nullptr;
}

// The pages reached without the sidebar: whose entry's permission they take (empty: none
// needed) and the label that names them.
struct OffTreeRoute {
    const char* key;
    const char* permissionOf;
    const char* titleKey;
};
// The second column must be the page key of a leaf in the tree. Naming a group label or a misspelt
// key makes the owner lookup fail, and the page is then refused to everyone.
constexpr OffTreeRoute kOffTree[] = {
    {"notifications", "", "nav.notifications"},
    {"settings", "", "nav.settings"},
    {"tasks-my", "tasks", "nav.tasks.my"},
    {"tasks-overdue", "tasks", "nav.tasks.overdue"},
    {"tasks-completed", "tasks", "nav.tasks.completed"},
    {"social-accounts", "integrations", "nav.marketing.social"},
    {"customer-custom-fields", "company-settings", "nav.settings.customerFields"},
    {"product-custom-fields", "company-settings", "nav.settings.productFields"},
};

// A linear scan is enough for a table this small. The result points into static data and stays
// valid.
const OffTreeRoute* offTree(const QString& routeKey)
{
    for (const OffTreeRoute& r : kOffTree)
        if (routeKey == QLatin1String(r.key))
            return &r;
    return nullptr;
}

// Walks the tree with an entry's own permissions ahead of those of its children. `out` keeps the
// order and `seen` drops repeats, so both must be passed on through the whole recursion. The
// contacts group adds "contacts.view"; its first page then adds the create, edit and delete
// permissions, as view is already there.
void collectPermissions(const QList<NavEntry>& entries, QStringList& out, QSet<QString>& seen)
{
    for (const NavEntry& e : entries) {
        // Stays empty for an entry without a permission, which then adds nothing itself but still
        // has its children visited.
        QStringList mine;
        if (const auto* single = std::get_if<QString>(&e.perm))
            mine << *single;
        else if (const auto* list = std::get_if<QStringList>(&e.perm))
            mine = *list;
        for (const QString& p : std::as_const(mine)) {
            if (!seen.contains(p)) {
                seen.insert(p);
                out << p;
            }
        }
        collectPermissions(e.children, out, seen);
    }
}

}  // namespace

bool NavEntry::permOk(const Bootstrap* bootstrap) const
{
    // Tested before the null check, so an entry without a permission passes even when there is no
    // bootstrap.
    if (std::holds_alternative<std::monostate>(perm))
        return true;
    if (!bootstrap)
        return false;
    if (const auto* single = std::get_if<QString>(&perm))
        return bootstrap->can(*single);
    // The other two alternatives have been handled above, so this get cannot throw.
    const auto& list = std::get<QStringList>(perm);
    return std::any_of(list.begin(), list.end(), [bootstrap](const QString& p) { return bootstrap->can(p); });
}

bool NavEntry::visibleFor(const Bootstrap* bootstrap) const
{
    if (isDivider)
        return true;
    // Children decide through the same function, so nested groups work too: a user with just
    // "products.tags.manage" sees the tags page, the products group around it and the warehouse
    // group around that.
    if (isGroup())
        return std::any_of(children.begin(), children.end(),
                           [bootstrap](const NavEntry& child) { return child.visibleFor(bootstrap); });
    return permOk(bootstrap);
}

bool NavEntry::containsPage(const QString& routeKey) const
{
    // Groups and dividers have an empty page key; without the first test an empty `routeKey` would
    // match them.
    if (!pageId.isEmpty() && pageId == routeKey)
        return true;
    return std::any_of(children.begin(), children.end(),
                       [&routeKey](const NavEntry& child) { return child.containsPage(routeKey); });
}

const QList<NavEntry>& navTree()
{
    // Built at the first call and never changed afterwards, so entry pointers handed out by
    // navLeafFor stay valid while the program runs.
    static const QList<NavEntry> tree = buildTree();
    return tree;
}

const NavEntry* navLeafFor(const QString& routeKey)
{
    if (routeKey.isEmpty())
        return nullptr;
    return findLeaf(navTree(), routeKey);
}

bool mayOpenRoute(const QString& routeKey, const Bootstrap* bootstrap)
{
    // A leaf in the tree settles the answer, whether it passes or fails; the second table is
    // consulted just for keys the tree lacks.
    if (const NavEntry* leaf = navLeafFor(routeKey))
        return leaf->permOk(bootstrap);
    if (const OffTreeRoute* route = offTree(routeKey)) {
        // A page without an owner entry opens even while there is no bootstrap.
        if (*route->permissionOf == '\0')
            return true;
        // The borrowed permission is that of the owner leaf: "tasks-overdue" leads to "tasks", so
        // any one of the four tasks permissions opens it. A missing owner refuses the page.
        const NavEntry* owner = navLeafFor(QString::fromLatin1(route->permissionOf));
        return owner && owner->permOk(bootstrap);
    }
    return false;
}

QString routeTitleKey(const QString& routeKey)
{
    // Same order of lookup as in mayOpenRoute. The result is a key still to be translated, such as
    // "nav.tasks.my" for "tasks-my".
    if (const NavEntry* leaf = navLeafFor(routeKey))
        return leaf->labelKey;
    if (const OffTreeRoute* route = offTree(routeKey))
        return QString::fromLatin1(route->titleKey);
    return {};
}

// The keys are the leaves of the tree plus those of kOffTree, so a page added to either must be
// added here too. Each piece of the literal but the last needs its trailing space: without it two
// keys would fuse into one, and a space at the very end would yield an empty key.
const QStringList& allRouteKeys()
{
    // The page table's order.
    static const QStringList keys = QStringLiteral(
        "main contacts-all contacts-leads contacts-customers contacts-import-leads contacts-statuses "
        "contacts-lead-sources customer-requests customer-orders customer-deliveries customer-transactions "
        "products-all products-categories products-tags warehouse-list warehouse-items warehouse-movements "
        "warehouse-transfers locations website-pages marketing-posts marketing-campaigns "
        "marketing-email-campaigns marketing-viber-campaigns marketing-sms-campaigns social-accounts "
        "templates-email templates-sms templates-viber team-chat email-inbox social-messages calls automations "
        "automation-runs reports tasks-customer tasks tasks-my tasks-overdue tasks-completed media media-images "
        "media-videos media-documents media-others media-categories company-profile customer-custom-fields "
        "product-custom-fields company-settings integrations customer-activity-log contacts-archive "
        "company-changes roles-management users billing billing-invoices billing-support notifications "
        "userguide settings")
                                          .split(QLatin1Char(' '));
    return keys;
}

QStringList navPermissions()
{
    QStringList out;
    QSet<QString> seen;
    collectPermissions(navTree(), out, seen);
    return out;
}

}  // namespace orvo
