"""The company's own records: its locations with their phones (the warehouse forms choose from
them too) and the users list (one user without names, one with neither names nor e-mail, as the
service can hold).

The locations show what the service sends: a primary headquarters with two phones and its
coordinates once as a number and once as text, an inactive warehouse, a store with neither
address, phones nor coordinates, an office whose activity is null, and a kiosk, a type the forms
do not offer."""
from .common import canary

# Phone ids continue from here for phones added later.
FIRST_FREE_PHONE_ID = 10


def locations():
    return [
        {"id": 1, "location_name": "Yerevan, Arshakunyats 12", "location_type": "headquarters",
         "address_line1": "Arshakunyats Ave 12", "address_line2": "Floor 3", "city": "Yerevan",
         "state_province": "Yerevan", "postal_code": "0023", "country": "Armenia",
         "latitude": 40.1672, "longitude": "44.5126",
         "description": "Head office and showroom", "is_primary": True, "is_active": True,
         "phones": [
             {"id": 1, "phone_number": "+374 10 555 100", "phone_type": "main", "extension": None,
              "is_primary": True},
             {"id": 2, "phone_number": "+374 10 555 101", "phone_type": "sales", "extension": "12",
              "is_primary": False},
         ]},
        {"id": 2, "location_name": "Gyumri, Rustaveli 4", "location_type": "store",
         "address_line1": None, "address_line2": "", "city": None, "state_province": None,
         "postal_code": None, "country": None, "latitude": None, "longitude": None,
         "description": None, "is_primary": False, "is_active": True, "phones": []},
        {"id": 3, "location_name": "Vanadzor depot", "location_type": "warehouse",
         "address_line1": "Tigran Mets 50", "city": "Vanadzor", "state_province": "Lori",
         "postal_code": "2001", "country": "Armenia", "description": "Closed for the winter",
         "is_primary": False, "is_active": False,
         "phones": [{"id": 3, "phone_number": "+374 322 4 12 12", "phone_type": "main", "is_primary": True}]},
        {"id": 4, "location_name": canary("Dilijan office"), "location_type": "office",
         "address_line1": "Myasnikyan 7", "city": "Dilijan", "country": "Armenia",
         "latitude": "40.7417", "longitude": 44.8636, "is_primary": False, "is_active": None,
         "phones": [{"id": 4, "phone_number": "+374 268 2 22 22", "phone_type": "support", "extension": "5",
                     "is_primary": True}]},
        {"id": 5, "location_name": "Dalma mall kiosk", "location_type": "kiosk",
         "address_line1": "Dalma Garden Mall, Tsitsernakaberd Hwy 3", "city": "Yerevan", "country": "Armenia",
         "description": "Second floor, by the escalators", "is_primary": False, "is_active": True,
         "phones": [{"id": 5, "phone_number": "+374 99 123 456", "phone_type": "whatsapp", "is_primary": True}]},
    ]


# Members of the users list that are not sign-in accounts, in the company area's id range; the
# range's last ten ids are left to the area's sign-in accounts (users_company.json).
FIRST_MEMBER_ID = 2000
LAST_MEMBER_ID = 2090

# Where the seeded pictures live: one path from the root, one relative, one on a host that
# never answers.
AVATAR_ROOTED = "/uploads/a.png"
AVATAR_RELATIVE = "uploads/b.png"
AVATAR_UNREACHABLE = "https://avatars.invalid/c.png"


def users(signed_up):
    """The listed users: the accounts that can sign in (the author keeps their account hidden from
    the team), then members as the service can hold them: two without a full profile, an inactive
    one, one who never signed in, one whose role the service names without its id."""
    rows = []
    for u in signed_up:
        row = {"id": u["id"], "first_name": u.get("first_name", ""), "last_name": u.get("last_name", ""),
               "email": u.get("email", ""), "role": u.get("role", ""), "phone": u.get("phone"),
               "pbx_extension": u.get("pbx_extension"), "is_active": True,
               "last_login": "2026-12-18T08:%02d:00Z" % (u["id"] % 60), "avatar_url": None}
        if u.get("company_role_id"):
            row["company_role_id"] = u["company_role_id"]
        if u.get("role") == "author":
            row.update({"author_visible": False, "avatar_url": AVATAR_ROOTED, "phone": "+374 91 100 001",
                        "pbx_extension": "701"})
        if u["id"] == 2:
            row["avatar_url"] = AVATAR_RELATIVE
        rows.append(row)
    rows.append({"id": 40, "first_name": "", "last_name": "", "email": "stock@orvo.example", "role": "viewer",
                 "company_role_id": 2, "is_active": True})
    rows.append({"id": 41, "first_name": None, "last_name": None, "email": None, "role": "viewer",
                 "company_role_id": 3})
    rows.append({"id": FIRST_MEMBER_ID, "first_name": "Gohar", "last_name": "Avetisyan",
                 "email": "gohar@orvo.example", "role": "operator", "company_role_id": 2, "phone": "+374 93 200 200",
                 "is_active": False, "last_login": "2026-06-01T12:30:00Z", "avatar_url": AVATAR_UNREACHABLE})
    rows.append({"id": FIRST_MEMBER_ID + 1, "first_name": "Levon", "last_name": canary("Harutyunyan"),
                 "email": "levon@orvo.example", "role": "operator", "company_role_id": 5, "pbx_extension": "705",
                 "is_active": True, "last_login": None})
    rows.append({"id": FIRST_MEMBER_ID + 2, "first_name": "Ani", "last_name": "Mkrtchyan",
                 "email": "ani@orvo.example", "role": "operator", "company_role_name": "Support agent",
                 "is_active": True, "last_login": "2026-12-17T16:05:00Z"})
    return rows
