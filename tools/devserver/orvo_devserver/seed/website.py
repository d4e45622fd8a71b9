"""The website's seed: pages whose "product_settings" comes in every form the client must read (an
object, a text holding JSON, the text "none", an empty text, absent), one page without an update
date and one without any date, previous versions with and without a date and names, the domain
record and the global style."""
from .common import canary


def pages():
    return [
        {"id": 1, "title": "Home", "slug": "home", "is_home": True, "is_published": True,
         "meta_description": "Handmade copper cookware from Yerevan", "meta_keywords": "copper, cookware",
         "html_code": "<section><h1>Welcome to Copperline</h1><p>Handmade copper &amp; brass since 1998.</p>"
                      "</section><style>h1{color:#b45309}</style><p>Visit our shop.</p>",
         "css_code": "section { padding: 48px; }", "js_code": "console.log('home');",
         "product_settings": {"enabled": True, "layout": "carousel", "category_id": 1, "limit": 8,
                              "sort": "price_desc", "featured_only": True, "show_search": False},
         "created_at": "2024-01-10T09:00:00Z", "updated_at": "2024-03-05T23:30:00Z"},
        {"id": 2, "title": "About Us", "slug": "about-us", "is_home": False, "is_published": True,
         "meta_description": "", "meta_keywords": "",
         "html_code": "<h2>About us</h2><p>A family workshop.<br/>Three generations.</p>",
         "css_code": "", "js_code": "",
         "product_settings": "{\"enabled\": true, \"layout\": \"list\", \"category_id\": null, \"limit\": \"24\","
                             " \"sort\": \"name\", \"featured_only\": false, \"show_search\": true,"
                             " \"show_price\": null}",
         "created_at": "2024-02-01T12:00:00Z", "updated_at": "2024-02-20T08:15:00Z"},
        {"id": 3, "title": "Price list", "slug": "price-list", "is_home": False, "is_published": False,
         "meta_description": "", "meta_keywords": "", "html_code": "<ul><li>Jazve 12 000</li><li>Tray 30 000</li></ul>",
         "css_code": "", "js_code": "", "product_settings": "none", "created_at": "2024-04-11T10:00:00Z"},
        {"id": 4, "title": canary("Contacts"), "slug": "contacts", "is_home": False, "is_published": False,
         "meta_description": "", "meta_keywords": "", "html_code": "", "css_code": "", "js_code": "",
         "product_settings": ""},
        {"id": 5, "title": "Spring sale", "slug": "spring-sale", "is_home": False, "is_published": True,
         "meta_description": "", "meta_keywords": "", "html_code": "<div>Up to 30% off</div>",
         "css_code": "", "js_code": "", "product_settings": {"enabled": True, "category_id": 77},
         "created_at": "2024-05-02T10:00:00Z", "updated_at": "not a date"},
    ]


def history():
    """The previous version the server keeps, by page id: the record as it was, and who saved it."""
    return {
        1: {"saved_at": "2024-03-05T10:00:00Z", "saved_by_first_name": "Ani", "saved_by_last_name": "Petrosyan",
            "page": {"title": "Home", "slug": "home", "is_home": True, "is_published": True,
                     "html_code": "<h1>Welcome</h1><p>Our first home page.</p>", "css_code": "", "js_code": "",
                     "meta_description": "", "meta_keywords": "", "product_settings": None}},
        2: {"saved_by_first_name": "Ani", "saved_by_last_name": "",
            "page": {"title": "About", "slug": "about", "is_home": False, "is_published": False,
                     "html_code": "<p>About</p>", "css_code": "", "js_code": "", "meta_description": "",
                     "meta_keywords": ""}},
        5: {"page": {"title": "Sale", "slug": "sale", "is_home": False, "is_published": False,
                     "html_code": "", "css_code": "", "js_code": "", "meta_description": "", "meta_keywords": ""}},
    }


def domain():
    return {"domain_name": "", "context_name": "copperline", "is_active": True}


def style():
    return {"fonts_import": "@import url('/fonts/noto-sans.css');",
            "variables": ":root { --brand: #b45309; --ink: #1c1917; }",
            "css_code": "body { font-family: 'Noto Sans', sans-serif; color: var(--ink); }"}
