"""The company's PBX accounts: one per provider kind, in each connection state the pages show."""
from datetime import timedelta

from .common import BASE_TIME, iso


def accounts():
    """PBX accounts as the account list returns them (the webhook secret included, as the
    service sends it to those who may see the list)."""
    return [
        {
            "id": 1,
            "account_label": "Main office (VIVA)",
            "provider": "viva",
            "webhook_secret": "whk_main_5f2c9a1e7b3d4c60",
            "connection_status": "connected",
            "ai_enabled": True,
            "is_active": True,
            "last_event_at": iso(BASE_TIME - timedelta(minutes=12)),
            "last_error_message": None,
        },
        {
            "id": 2,
            "account_label": "Support line (Ucom)",
            "provider": "ucom",
            "webhook_secret": "whk_support_9b81d0f4a2e6c713",
            "connection_status": "error",
            "ai_enabled": False,
            "is_active": True,
            "last_event_at": iso(BASE_TIME - timedelta(days=2, hours=3)),
            "last_error_message": "Authentication failed: the PBX refused the API key",
        },
        {
            "id": 3,
            "account_label": "Warehouse Asterisk",
            "provider": "generic",
            "webhook_secret": "whk_store_3e7a6c2b90d1f845",
            "connection_status": "pending",
            "ai_enabled": True,
            "is_active": False,
            "last_event_at": None,
            "last_error_message": None,
        },
    ]
