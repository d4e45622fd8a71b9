"""The company's own records the warehouse forms choose from: locations and the users list
(one user without names, one with neither names nor e-mail, as the service can hold)."""


def locations():
    return [
        {"id": 1, "location_name": "Yerevan, Arshakunyats 12", "city": "Yerevan"},
        {"id": 2, "location_name": "Gyumri, Rustaveli 4", "city": "Gyumri"},
        {"id": 3, "location_name": "Vanadzor depot", "city": "Vanadzor"},
    ]


def users(signed_up):
    """The listed users: the accounts that can sign in, then two without a full profile."""
    rows = [{"id": u["id"], "first_name": u.get("first_name", ""), "last_name": u.get("last_name", ""),
             "email": u.get("email", ""), "role": u.get("role", ""),
             **({"company_role_id": u["company_role_id"]} if u.get("company_role_id") else {})} for u in signed_up]
    rows.append({"id": 40, "first_name": "", "last_name": "", "email": "stock@orvo.example", "role": "viewer",
                 "company_role_id": 2})
    rows.append({"id": 41, "first_name": None, "last_name": None, "email": None, "role": "viewer",
                 "company_role_id": 3})
    return rows
