"""Team chat: the company's conversations and who is in them (seeded accounts 1-4). The socket
server lets a client follow only the conversations it is a member of."""


def conversations():
    return [
        {"id": 7, "type": "direct", "name": None, "member_ids": [1, 2]},
        {"id": 8, "type": "direct", "name": None, "member_ids": [1, 3]},
        {"id": 9, "type": "group", "name": "Warehouse", "member_ids": [2, 3, 4]},
        {"id": 10, "type": "group", "name": "Sales team", "member_ids": [1, 2, 4]},
        {"id": 11, "type": "group", "name": "All hands", "member_ids": [1, 2, 3, 4]},
    ]


def store():
    """What the server keeps under "team_chat": {"conversations"}."""
    return {"conversations": conversations()}
