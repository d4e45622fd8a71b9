"""The company's own records: its locations with their phones (the warehouse forms choose from
them too) and the users list (one user without names, one with neither names nor e-mail, as the
service can hold).

The locations show what the service sends: a primary headquarters with two phones and its
coordinates once as a number and once as text, an inactive warehouse, a store with neither
address, phones nor coordinates, an office whose activity is null, and a kiosk, a type the forms
do not offer."""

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
        {"id": 4, "location_name": "Dilijan office", "location_type": "office",
         "address_line1": "Myasnikyan 7", "city": "Dilijan", "country": "Armenia",
         "latitude": "40.7417", "longitude": 44.8636, "is_primary": False, "is_active": None,
         "phones": [{"id": 4, "phone_number": "+374 268 2 22 22", "phone_type": "support", "extension": "5",
                     "is_primary": True}]},
        {"id": 5, "location_name": "Dalma mall kiosk", "location_type": "kiosk",
         "address_line1": "Dalma Garden Mall, Tsitsernakaberd Hwy 3", "city": "Yerevan", "country": "Armenia",
         "description": "Second floor, by the escalators", "is_primary": False, "is_active": True,
         "phones": [{"id": 5, "phone_number": "+374 99 123 456", "phone_type": "whatsapp", "is_primary": True}]},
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
