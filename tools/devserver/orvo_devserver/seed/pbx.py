"""The company's PBX accounts: one per provider kind, in each connection state the pages show, one
of a provider the client does not know; their numbers, and the AI rules applied to the calls."""
from datetime import timedelta

from .common import BASE_TIME, iso


def accounts():
    """PBX accounts as the account list returns them to a manager (the webhook secret and the
    auth key included; the list leaves both out for everyone else)."""
    return [
        {
            "id": 1,
            "account_label": "Main office (VIVA)",
            "provider": "viva",
            "webhook_secret": "whk_main_5f2c9a1e7b3d4c60",
            "atc_base_url": "https://pbx.viva.example/crmapi/v1",
            "atc_auth_key": "vk_live_8d41c2e07a93b5f6",
            "connection_status": "connected",
            "ai_enabled": True,
            "ai_system_prompt": "Summarise the call in two sentences and name the product the caller asks about.",
            "transcript_language": "hy-AM",
            "auto_create_lead": True,
            "is_active": True,
            "last_event_at": iso(BASE_TIME - timedelta(minutes=12)),
            "last_error_message": None,
        },
        {
            "id": 2,
            "account_label": "Support line (Ucom)",
            "provider": "ucom",
            "webhook_secret": "whk_support_9b81d0f4a2e6c713",
            "atc_base_url": "",
            "atc_auth_key": "",
            "connection_status": "error",
            "ai_enabled": False,
            "ai_system_prompt": "",
            "transcript_language": "ru-RU",
            "auto_create_lead": False,
            "is_active": True,
            "last_event_at": iso(BASE_TIME - timedelta(days=2, hours=3)),
            "last_error_message": "Authentication failed: the PBX refused the API key",
        },
        {
            "id": 3,
            "account_label": "Warehouse Asterisk",
            "provider": "generic",
            "webhook_secret": "whk_store_3e7a6c2b90d1f845",
            "atc_base_url": "https://pbx.store.example/crmapi/v1",
            "atc_auth_key": "",
            "connection_status": "pending",
            "ai_enabled": True,
            "ai_system_prompt": "",
            "transcript_language": "en-US",
            "auto_create_lead": True,
            "is_active": False,
            "last_event_at": None,
            "last_error_message": None,
        },
        {
            "id": 4,
            "account_label": "Branch office",
            "provider": "cloudline",
            "webhook_secret": "whk_branch_0c5e8b27d6f1a394",
            "atc_base_url": "",
            "atc_auth_key": "",
            "connection_status": "disconnected",
            "ai_enabled": False,
            "ai_system_prompt": "",
            "transcript_language": "hy-AM",
            "auto_create_lead": False,
            "is_active": True,
            "last_event_at": iso(BASE_TIME - timedelta(days=30)),
            "last_error_message": None,
        },
    ]


def numbers():
    """The accounts' phone numbers: with an operator named in the record, with only an operator id
    of a company user, with the id of someone who is no user any more, and without one."""
    return [
        {"id": 1, "pbx_account_id": 1, "phone_number": "+37410500500", "extension": "100", "label": "Reception",
         "assigned_user_id": 1,
         "assigned_user": {"first_name": "Anna", "last_name": "Petrosyan", "email": "demo@orvo.example"}},
        {"id": 2, "pbx_account_id": 1, "phone_number": "+37410500501", "extension": "101", "label": "Sales",
         "assigned_user_id": 2, "assigned_user": None},
        {"id": 3, "pbx_account_id": 1, "phone_number": "+37410500502", "extension": "", "label": "",
         "assigned_user_id": 77, "assigned_user": None},
        {"id": 4, "pbx_account_id": 1, "phone_number": "+37410500503", "extension": "103", "label": "Night line",
         "assigned_user_id": None, "assigned_user": None},
        {"id": 5, "pbx_account_id": 2, "phone_number": "+37460277277", "extension": "200", "label": "Support",
         "assigned_user_id": None, "assigned_user": None},
    ]


def rules():
    """AI rules: for all accounts, for one account, for an account deleted since, one with a
    description, one switched off."""
    return [
        {"id": 1, "name": "Complaints → manager", "pbx_account_id": None, "is_active": True, "description": None,
         "instructions": "If the caller complains about a delivery or a product, create a high-priority task "
                         "for the sales manager with the caller's words."},
        {"id": 2, "name": "Price questions", "pbx_account_id": 1, "is_active": True,
         "description": "Asked for by the sales team in March",
         "instructions": "When the caller asks about prices, add the tag \"price request\" to the contact."},
        {"id": 3, "name": "Old branch callbacks", "pbx_account_id": 9, "is_active": True, "description": None,
         "instructions": "Create a callback task for every missed call."},
        {"id": 4, "name": "Night calls", "pbx_account_id": 2, "is_active": False, "description": "",
         "instructions": "Mark calls after 22:00 as low priority."},
    ]
