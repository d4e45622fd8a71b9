"""The roles area: the permission catalogue built from the company's permission strings, the
role templates, and five roles.

The catalogue comes in the shapes the service is known to send: most categories list their
permissions, one sends the list as JSON text, one names its fields "permission_name" /
"permission_key", and one old category sends text that does not parse. Every permission string
of `company.json` has one id, in the order of that file.
"""
import json

from . import load_fixture

# (the subject of a permission string before its last dot) -> (English, Armenian)
_SUBJECTS = {
    "dashboard": ("Dashboard", "Վահանակ"),
    "contacts": ("Contacts", "Կոնտակտներ"),
    "contacts.archive": ("Contact archive", "Կոնտակտների արխիվ"),
    "leads": ("Leads", "Լիդեր"),
    "customers": ("Customers", "Հաճախորդներ"),
    "customers.activity": ("Customer activity", "Հաճախորդների ակտիվություն"),
    "requests": ("Requests", "Հայտեր"),
    "orders": ("Orders", "Պատվերներ"),
    "deliveries": ("Deliveries", "Առաքումներ"),
    "transactions": ("Transactions", "Գործարքներ"),
    "tasks": ("Tasks", "Առաջադրանքներ"),
    "customer_tasks": ("Customer tasks", "Հաճախորդների առաջադրանքներ"),
    "automations": ("Automations", "Ավտոմատացումներ"),
    "automations.runs": ("Automation runs", "Ավտոմատացման գործարկումներ"),
    "products": ("Products", "Ապրանքներ"),
    "products.categories": ("Product categories", "Ապրանքների կատեգորիաներ"),
    "products.tags": ("Product tags", "Ապրանքների պիտակներ"),
    "contact_statuses": ("Contact statuses", "Կոնտակտների կարգավիճակներ"),
    "lead_sources": ("Lead sources", "Լիդերի աղբյուրներ"),
    "warehouses": ("Warehouses", "Պահեստներ"),
    "warehouse_items": ("Warehouse stock", "Պահեստի մնացորդներ"),
    "warehouse_movements": ("Stock movements", "Պահեստային շարժեր"),
    "warehouse_transfers": ("Stock transfers", "Պահեստային տեղափոխումներ"),
    "locations": ("Locations", "Մասնաճյուղեր"),
    "team_chat": ("Team chat", "Թիմային չաթ"),
    "email": ("E-mail", "Էլ. փոստ"),
    "social_messages": ("Social messages", "Սոցիալական հաղորդագրություններ"),
    "calls": ("Calls", "Զանգեր"),
    "pbx": ("Telephony", "Հեռախոսակապ"),
    "campaigns": ("Ad campaigns", "Գովազդային արշավներ"),
    "email_campaigns": ("E-mail campaigns", "Էլ. փոստի արշավներ"),
    "sms_campaigns": ("SMS campaigns", "SMS արշավներ"),
    "viber_campaigns": ("Viber campaigns", "Viber արշավներ"),
    "email_templates": ("E-mail templates", "Էլ. նամակների ձևանմուշներ"),
    "sms_templates": ("SMS templates", "SMS ձևանմուշներ"),
    "viber_templates": ("Viber templates", "Viber ձևանմուշներ"),
    "marketing_posts": ("Social posts", "Սոցիալական գրառումներ"),
    "pages": ("Website pages", "Կայքի էջեր"),
    "media": ("Media", "Մեդիա"),
    "media_categories": ("Media categories", "Մեդիայի կատեգորիաներ"),
    "images": ("Images", "Պատկերներ"),
    "videos": ("Videos", "Տեսանյութեր"),
    "documents": ("Documents", "Փաստաթղթեր"),
    "files": ("Files", "Ֆայլեր"),
    "reports": ("Reports", "Հաշվետվություններ"),
    "company": ("Company", "Ընկերություն"),
    "company.settings": ("Company settings", "Ընկերության կարգավորումներ"),
    "company.changes": ("Assistant changes", "Օգնականի փոփոխություններ"),
    "integrations": ("Integrations", "Ինտեգրացիաներ"),
    "roles": ("Roles", "Դերեր"),
    "users": ("Users", "Օգտատերեր"),
    "guide": ("Guide", "Ուղեցույց"),
}

_ACTIONS = {
    "view": ("view", "դիտում"),
    "create": ("create", "ստեղծում"),
    "edit": ("edit", "խմբագրում"),
    "delete": ("delete", "ջնջում"),
    "export": ("export", "արտահանում"),
    "import": ("import", "ներմուծում"),
    "convert": ("convert", "փոխակերպում"),
    "send_message": ("send messages", "հաղորդագրությունների ուղարկում"),
    "send": ("send", "ուղարկում"),
    "manage": ("manage", "կառավարում"),
    "view_all": ("view all", "բոլորի դիտում"),
    "view_own": ("view own", "սեփականի դիտում"),
    "create_task": ("create tasks", "առաջադրանքների ստեղծում"),
    "get_from_companies": ("take from the company base", "վերցնում ընկերությունների բազայից"),
}

# (English, Armenian, the subjects it holds, how it is sent)
_CATEGORIES = (
    ("Contacts and sales", "Կոնտակտներ և վաճառքներ",
     ("contacts", "contacts.archive", "leads", "customers", "customers.activity", "requests", "orders",
      "deliveries", "transactions"), "list"),
    ("Tasks and automation", "Առաջադրանքներ և ավտոմատացում",
     ("tasks", "customer_tasks", "automations", "automations.runs"), "json_text"),
    ("Catalogue", "Կատալոգ",
     ("products", "products.categories", "products.tags", "contact_statuses", "lead_sources"), "long_keys"),
    ("Warehouse", "Պահեստ",
     ("warehouses", "warehouse_items", "warehouse_movements", "warehouse_transfers", "locations"), "list"),
    ("Communications", "Հաղորդակցություն", ("team_chat", "email", "social_messages", "calls", "pbx"), "list"),
    ("Marketing", "Մարքեթինգ",
     ("campaigns", "email_campaigns", "sms_campaigns", "viber_campaigns", "email_templates", "sms_templates",
      "viber_templates", "marketing_posts"), "list"),
    ("Website and media", "Կայք և մեդիա",
     ("pages", "media", "media_categories", "images", "videos", "documents", "files"), "list"),
    ("Company", "Ընկերություն",
     ("dashboard", "reports", "company", "company.settings", "company.changes", "integrations", "roles", "users",
      "guide"), "list"),
)


def permission_keys():
    """The company's permission strings, each once, in the order of company.json."""
    seen = []
    for key in load_fixture("company.json")["all_permissions"]:
        if key not in seen:
            seen.append(key)
    return seen


def permission_ids():
    """Permission string -> its id (1 up)."""
    return {key: index + 1 for index, key in enumerate(permission_keys())}


def _names(key):
    subject, _, action = key.rpartition(".")
    en_subject, hy_subject = _SUBJECTS.get(subject, (subject, subject))
    en_action, hy_action = _ACTIONS.get(action, (action.replace("_", " "), action))
    return "%s: %s" % (en_subject, en_action), "%s՝ %s" % (hy_subject, hy_action)


def _permission(key, ids, shape):
    en, hy = _names(key)
    if shape == "long_keys":
        return {"id": ids[key], "permission_name": en, "permission_name_hy": hy, "permission_key": key}
    return {"id": ids[key], "name": en, "name_hy": hy, "key": key}


def catalogue():
    ids = permission_ids()
    categories = []
    for en, hy, subjects, shape in _CATEGORIES:
        members = [_permission(k, ids, shape) for k in permission_keys() if k.rpartition(".")[0] in subjects]
        permissions = json.dumps(members, ensure_ascii=False) if shape == "json_text" else members
        categories.append({"category_name": en, "category_name_hy": hy, "permissions": permissions})
    # Sent so by an old catalogue: it cannot be read and stays hidden.
    categories.append({"category_name": "Legacy", "category_name_hy": "Հին", "permissions": "[{\"id\": 9"})
    return categories


def permission_names():
    """Permission id -> (English name, Armenian name)."""
    return {ids: _names(key) for key, ids in permission_ids().items()}


def _ids(keys):
    ids = permission_ids()
    return [ids[k] for k in keys]


_SALES = ("contacts.view", "contacts.create", "contacts.edit", "leads.view", "leads.create", "leads.edit",
          "customers.view", "customers.edit", "orders.view", "orders.create", "orders.edit", "requests.view",
          "tasks.view", "tasks.create")
_SUPPORT = ("contacts.view", "customers.view", "requests.view", "requests.edit", "tasks.view", "tasks.edit",
            "team_chat.view", "email.view", "email.send", "social_messages.view", "calls.view")
_STOCK = ("products.view", "warehouses.view", "warehouse_items.view", "warehouse_movements.view",
          "warehouse_movements.create")
TEAM_LEAD = ("company.view", "roles.view", "roles.edit", "users.view", "users.edit")


def templates():
    return [
        {"id": 1, "role_name": "Sales manager", "role_name_hy": "Վաճառքի մենեջեր", "template_key": "sales_manager",
         "description": "Works with leads, customers and orders", "permissions_count": len(_SALES),
         "permission_ids": _ids(_SALES)},
        {"id": 2, "role_name": "Support agent", "role_name_hy": "Աջակցման մասնագետ", "template_key": "support_agent",
         "description": "Answers customers in every channel", "permissions_count": len(_SUPPORT),
         "permission_ids": _ids(_SUPPORT)},
        # A template the service sends without a name in either language.
        {"id": 3, "template_key": "Stock Keeper", "description": "Sees and moves the stock",
         "permissions_count": len(_STOCK), "permission_ids": _ids(_STOCK)},
    ]


def roles():
    """The company's roles; "permission_ids" and "is_system" stay on the server."""
    everything = list(permission_ids().values())
    return [
        {"id": 1, "role_name": "Administrator", "role_key": "administrator", "description": "Every right of the company",
         "is_system": True, "permission_ids": everything, "created_at": "2025-01-10T09:00:00Z",
         "created_by_name": ""},
        {"id": 2, "role_name": "Sales manager", "role_key": "sales_manager_0427", "template_name": "Sales manager",
         "template_key": "sales_manager", "description": "Works with leads, customers and orders",
         "permission_ids": _ids(_SALES), "created_at": "2025-03-02T11:20:00Z", "created_by_name": "Aram Petrosyan"},
        # Sent in the older shape: "name", "user_count", "permission_count".
        {"id": 3, "name": "Support agent", "role_key": "support", "description": "", "old_shape": True,
         "permission_ids": _ids(_SUPPORT), "created_at": "2025-04-15T08:05:00Z", "created_by_name": "Aram Petrosyan"},
        {"id": 4, "role_name": "Team lead", "role_key": "team_lead", "description": "Leads a team and its roles",
         "permission_ids": _ids(TEAM_LEAD), "created_at": "2025-05-20T16:45:00Z", "created_by_name": "Aram Petrosyan"},
        # Its detail fails on the server.
        {"id": 5, "role_name": "Stock keeper", "role_key": "stock_keeper", "template_name": "",
         "description": "Sees and moves the stock", "permission_ids": _ids(_STOCK), "broken_detail": True,
         "created_at": "2025-06-01T10:00:00Z", "created_by_name": ""},
    ]
