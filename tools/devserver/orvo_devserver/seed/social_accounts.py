"""The company's channel accounts, their stored credentials (fake values) and their AI reply rules.

The list mixes what the service really sends: counters as numbers and as text, "last_sync_at" or
only the older "last_synced_at", an account without a name and one with an empty name, a platform
the client's table does not know ("messenger"), and one entry that is not a map at all."""


def accounts():
    return [
        {"id": 1, "platform": "facebook", "account_name": "ORVO Armenia", "account_id": "104233118822",
         "profile_url": "https://facebook.example/orvo.am", "connection_status": "connected", "is_active": True,
         "owner_type": "company", "followers_count": 12480, "following_count": 85, "posts_count": 342,
         "last_sync_at": "2026-12-18T09:40:00Z", "last_error_message": None, "ai_enabled": True,
         "ai_system_prompt": "Answer politely in Armenian; offer a call-back for price questions.",
         "auto_create_lead": True},
        {"id": 2, "platform": "instagram", "account_name": "ORVO R&D Store", "connection_status": "connected",
         "is_active": "1", "owner_type": "user", "followers_count": "3400", "following_count": "15",
         "posts_count": "210", "last_synced_at": "2026-12-17T16:05:00Z", "page_id": "17841400000000001",
         "auto_create_lead": True},
        {"id": 3, "platform": "telegram", "is_active": 1, "owner_type": "company", "followers_count": 0,
         "posts_count": 0, "auto_create_lead": False},
        {"id": 4, "platform": "viber_business", "account_name": "", "connection_status": "error", "is_active": False,
         "owner_type": "company", "followers_count": "n/a", "posts_count": 12,
         "last_error_message": "Sender ID is not verified by the provider", "auto_create_lead": True},
        {"id": 5, "platform": "messenger", "account_name": "ORVO Messenger", "connection_status": "disconnected",
         "is_active": False, "owner_type": "company", "followers_count": 920, "posts_count": 4},
        "not an account",
    ]


def credentials():
    """{account id: stored credentials}; every value is made up."""
    return {
        1: {"api_key": "1234567890123456", "api_secret": "fake-app-secret-0001", "webhook_secret": "orvo_verify_771"},
        2: {"api_key": "998877665544", "api_secret": "fake-ig-secret", "access_token": "IGQ-fake-token",
            "page_id": "17841400000000001", "business_account_id": "104233118822"},
        3: {"bot_token": "908172:FAKE-TOKEN-for-the-stand-in"},
        4: {"api_key": "bsp-fake-key", "access_token": "ORVO_SENDER",
            "extra_config": "{\"base_url\": \"https://api.bsp.example/viber/v1\"}"},
        5: {"api_key": "messenger-app", "webhook_url": "https://hooks.orvo.example/fb/5", "webhook_secret": ""},
    }


def rules():
    return [
        {"id": 1, "social_account_id": 1, "name": "Ժամերի մասին հարց",
         "description": "Working hours", "is_active": True,
         "instructions": "Եթե հաճախորդը հարցնում է աշխատանքային ժամերի մասին, ուղարկիր հետևյալ պատասխանը՝ "
                         "«Աշխատում ենք երկուշաբթիից ուրբաթ, 10:00-19:00»։"},
        {"id": 2, "social_account_id": 1, "name": "Շտապ արձագանք բողոքին", "description": "",
         "instructions": "Եթե հաճախորդը դժգոհություն կամ բողոք է հայտնում, ստեղծիր urgent առաջադրանք "
                         "մենեջերի համար։"},
        {"id": 3, "social_account_id": 2, "name": "Ավտոմատ ստեղծել lead", "is_active": True,
         "instructions": "Ավտոմատ ստեղծիր նոր lead այս ուղարկողից։"},
        {"id": 4, "social_account_id": 1, "description": None, "is_active": 0,
         "instructions": "Rule without a name"},
    ]
