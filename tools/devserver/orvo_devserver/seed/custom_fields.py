"""Custom-field definitions of leads, customers and products.

The rows keep the loose types a real company's data shows: numbers and flags as text, options as
a list or as a comma-separated or JSON text, and one definition without "is_active". The first
keys match the values the demo contacts and products carry under "custom_fields"; the rest gives
the customer form one field of every kind.
"""


def _definition(ident, entity_type, name, label, kind, sort, **extra):
    row = {"id": ident, "entity_type": entity_type, "field_name": name, "field_label": label,
           "field_type": kind, "options": None, "default_value": None, "placeholder": None,
           "is_required": False, "is_unique": False, "is_searchable": True, "show_in_list": False,
           "is_readonly": False, "sort_order": sort, "is_active": True}
    row.update(extra)
    return row


def definitions():
    """Every definition, in the order the server keeps them (by id)."""
    return [
        _definition(1, "customer", "preferred_language", "Preferred language", "select", 1,
                    options='["Armenian", "English", "Russian"]', show_in_list=True),
        _definition(2, "customer", "vip_level", "VIP level", "select", "2",
                    options="Gold, Silver, Bronze", show_in_list="1", is_required=1),
        _definition(3, "customer", "newsletter", "Newsletter", "checkbox", 3,
                    is_searchable="0", show_in_list=True),
        _definition(4, "customer", "notes_extra", "Private notes", "textarea", 10,
                    placeholder="Anything the team should know"),
        _definition(5, "customer", "employees", "Employees", "number", 11, default_value="1"),
        _definition(6, "customer", "credit_limit", "Credit limit", "decimal", 12),
        _definition(7, "customer", "birthday", "Birthday", "date", 13),
        _definition(8, "customer", "last_visit", "Last visit", "datetime", 14, is_readonly="true"),
        _definition(9, "customer", "interests", "Interests", "multiselect", 15,
                    options=["Tea", "Coffee", "Spices", "Sweets"]),
        _definition(10, "customer", "website", "Website", "url", 16, placeholder="https://"),
        _definition(11, "customer", "billing_email", "Billing e-mail", "email", 17),
        _definition(12, "customer", "office_phone", "Office phone", "phone", 18),
        _definition(13, "customer", "location", "Location", "gps", 19),
        _definition(14, "customer", "brand_color", "Brand colour", "color", 20),
        _definition(15, "customer", "contract_file", "Contract", "file", 21),
        _definition(16, "customer", "company_size", "Company size", "text", 22, is_active=False),
        _definition(17, "lead", "preferred_language", "Preferred language", "select", 1,
                    options="Armenian, English, Russian"),
        _definition(18, "lead", "lead_source_detail", "Source detail", "text", 2),
        _definition(19, "product", "origin", "Origin", "select", 1,
                    options=["Armenia", "Brazil", "Sri Lanka", "Iran"], show_in_list=True),
        _definition(20, "product", "weight_kg", "Weight, kg", "decimal", "2"),
        {"id": 21, "entity_type": "product", "field_name": "shelf_life", "field_label": "Shelf life",
         "field_type": "text"},
    ]
