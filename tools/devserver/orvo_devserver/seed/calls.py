"""The call log: calls the company's PBX accounts reported over the last 30 days, answered by three
operators, in every status, some with recordings, transcripts and AI analyses.

A few rows are fixed, so that tests and pictures can name them:
- call 42: an answered inbound call with a WAV recording, a transcript and an AI analysis
  object (topics, action items, one item without a title and with the priority "urgent");
- call 43: an answered outbound call with an MPEG recording and its analysis as JSON text;
- call 44: an answered call whose analysis is plain text, without recording;
- call 45: a missed call of an unknown number, no operator, nothing recorded.
"""
import json
import random
from datetime import datetime, timedelta, timezone

from .common import canary, iso
from .contacts import contacts
from .pbx import accounts as pbx_accounts

# The operators who answer: the demo author and the two accounts of the calls area.
OPERATORS = [
    {"id": 1, "first_name": "Anna", "last_name": "Petrosyan"},
    {"id": 1100, "first_name": "Gor", "last_name": "Vardanyan"},
    {"id": 1101, "first_name": "Ani", "last_name": "Karapetyan"},
]

# The company's number on each PBX account.
COMPANY_NUMBERS = {1: "+37410500500", 2: "+37460277277", 3: "+37410900900"}

STATUSES = ["completed", "missed", "no_answer", "busy", "failed", "cancelled"]
_STATUS_WEIGHTS = [55, 15, 10, 8, 7, 5]

_SUMMARIES = [
    "The customer asked when the order will be delivered; promised a call back with the date.",
    "Price request for 40 gift boxes; a quote is to be sent by e-mail.",
    "Complaint about a damaged parcel; a replacement was agreed.",
    "Клиент уточнил график работы склада и адрес самовывоза.",
    "Հաճախորդը հարցրեց զեղչերի մասին և խնդրեց ուղարկել գնացուցակը։",
    "Supplier confirmed the new delivery window for next week.",
]
_TRANSCRIPTS = [
    "Operator: Good afternoon, Ararat Trading, how can I help?\nCustomer: Hello, I ordered three boxes last "
    "week and I would like to know when they arrive.\nOperator: Let me check... they leave the warehouse "
    "tomorrow, I will call you back with the exact time.\nCustomer: Thank you.",
    "Оператор: Добрый день, чем могу помочь?\nКлиент: Хотел бы узнать цену на сорок подарочных коробок.\n"
    "Оператор: Отправлю вам предложение на почту сегодня.",
    "Օպերատոր: Բարև ձեզ, ինչո՞վ կարող եմ օգնել։\nՀաճախորդ: Ուզում եմ իմանալ՝ կա՞ն արդյոք զեղչեր մեծածախ "
    "պատվերների համար։\nՕպերատոր: Այո, գնացուցակը կուղարկեմ էլ. փոստով։",
    "Customer: The parcel came in torn and two cups were broken.\nOperator: I am sorry to hear that. We will "
    "send a replacement at no cost.\nCustomer: Fine, thank you.",
]
_TOPICS = ["delivery", "price", "discount", "complaint", "warehouse", "invoice", "returns", "gift boxes"]
_INTENTS = ["order status", "price request", "complaint", "information", "partnership"]
_ACTIONS = [
    {"title": "Call back with the delivery time", "priority": "high", "description": "Before 18:00 today"},
    {"title": "Send the quote by e-mail", "priority": "medium", "description": "40 gift boxes, wholesale prices"},
    {"title": "Arrange a replacement parcel", "priority": "high", "description": None},
    {"title": "Update the customer's address", "priority": "low", "description": ""},
]


def _analysis(rnd):
    """An AI analysis object of the kind the service stores."""
    sentiment = rnd.choice(["positive", "neutral", "negative"])
    analysis = {
        "sentiment": sentiment,
        "intent": rnd.choice(_INTENTS),
        "urgency": rnd.choice(["low", "medium", "high"]),
        "summary": rnd.choice(_SUMMARIES),
        "topics": rnd.sample(_TOPICS, rnd.randrange(1, 4)),
        "action_items": [dict(a) for a in rnd.sample(_ACTIONS, rnd.randrange(0, 3))],
    }
    if rnd.random() < 0.7:
        analysis["sentiment_score"] = round(rnd.uniform(0.1, 0.99), 2)
    if rnd.random() < 0.8:
        analysis["customer_satisfaction"] = rnd.randrange(2, 11)
    return analysis


def _contact_fields(contact):
    if contact is None:
        return {"contact_id": None, "first_name": None, "last_name": None}
    return {"contact_id": contact["id"], "first_name": contact["first_name"], "last_name": contact["last_name"]}


def _operator_fields(operator):
    if operator is None:
        return {"user_id": None, "user_first_name": None, "user_last_name": None}
    return {"user_id": operator["id"], "user_first_name": operator["first_name"],
            "user_last_name": operator["last_name"]}


def _unknown_number(rnd):
    return "+374" + rnd.choice(["91", "93", "94", "98", "99", "77", "55"]) + "%06d" % rnd.randrange(10**6)


def calls(count=120, seed=55, now=None):
    """The call log, newest last by id; `now` (default: the moment they are made) ends the 30 days."""
    rnd = random.Random(seed)
    end = now or datetime.now(timezone.utc)
    people = [c for c in contacts() if c.get("mobile")][:60]
    accounts = {a["id"]: a for a in pbx_accounts()}
    moments = sorted(end - timedelta(seconds=rnd.randrange(60, 30 * 24 * 3600)) for _ in range(count))
    rows = []
    for i, started in enumerate(moments):
        call_id = i + 1
        direction = "inbound" if rnd.random() < 0.65 else "outbound"
        status = rnd.choices(STATUSES, weights=_STATUS_WEIGHTS)[0]
        contact = rnd.choice(people) if rnd.random() < 0.7 else None
        number = contact["mobile"] if contact else _unknown_number(rnd)
        account_id = rnd.choices([1, 2, 3], weights=[6, 3, 1])[0]
        answered = status == "completed"
        operator = rnd.choice(OPERATORS) if answered or direction == "outbound" else None
        duration = rnd.randrange(8, 900) if answered else 0
        row = {
            "id": call_id,
            "direction": direction,
            "phone_from": number if direction == "inbound" else COMPANY_NUMBERS[account_id],
            "phone_to": COMPANY_NUMBERS[account_id] if direction == "inbound" else number,
            "call_status": status,
            "wait_seconds": rnd.randrange(1, 40) if direction == "inbound" else rnd.randrange(0, 15),
            "call_duration_seconds": duration,
            **_contact_fields(contact),
            **_operator_fields(operator),
            "pbx_account_id": account_id,
            "pbx_label": accounts[account_id]["account_label"],
            "recording_local_path": None,
            "call_recording_url": None,
            "_recording_type": None,
            "transcript_status": None,
            "transcript_text": None,
            "ai_analysis_status": None,
            "ai_analysis": None,
            "summary": None,
            "started_at": iso(started),
            "created_at": iso(started),
        }
        if answered and rnd.random() < 0.65:
            wav = rnd.random() < 0.5
            if rnd.random() < 0.8:
                row["recording_local_path"] = "recordings/%d/call-%d.%s" % (account_id, call_id, "wav" if wav else "mp3")
            else:
                row["call_recording_url"] = "https://pbx.example/recordings/%d" % call_id
            row["_recording_type"] = "audio/x-wav" if wav else "audio/mpeg"
            _transcribe(rnd, row)
        rows.append(row)
    _fix(rows, people)
    # Outside text as it is: a caller's name and an AI summary with markup and an "&".
    by_id = {r["id"]: r for r in rows}
    for call_id in (47, 48):
        by_id[call_id]["contact_first_name"] = canary("Hayk")
        by_id[call_id]["summary"] = canary("Asked for the price list of the gift boxes;")
    return rows


def _transcribe(rnd, row):
    """Transcript and analysis of a recorded call, in one of the states the service reports."""
    stage = rnd.choices(["done", "processing", "pending", "failed", "transcript only"], weights=[6, 1, 1, 1, 1])[0]
    if stage == "pending":
        row["transcript_status"] = "pending"
        row["ai_analysis_status"] = "pending"
        return
    row["transcript_status"] = "done"
    row["transcript_text"] = rnd.choice(_TRANSCRIPTS)
    if stage == "transcript only":
        return
    row["ai_analysis_status"] = {"done": rnd.choice(["done", "completed"])}.get(stage, stage)
    if stage != "done":
        return
    analysis = _analysis(rnd)
    row["summary"] = analysis["summary"]
    # The service hands the analysis over as an object or as the JSON text it keeps.
    row["ai_analysis"] = analysis if rnd.random() < 0.6 else json.dumps(analysis, ensure_ascii=False)


def _fix(rows, people):
    """The rows the module's description names."""
    by_id = {r["id"]: r for r in rows}
    operator = OPERATORS[0]
    analysis = {
        "sentiment": "positive",
        "sentiment_score": 0.8,
        "intent": "order status",
        "urgency": "high",
        "customer_satisfaction": 7,
        "summary": "The customer asked when the order will be delivered; promised a call back with the date.",
        "topics": ["delivery", "order 1042", "warehouse"],
        "action_items": [
            {"title": "Call back with the delivery time", "priority": "high", "description": "Before 18:00 today"},
            "not an item",
            {"priority": "urgent", "description": "Check why the parcel left late"},
        ],
    }
    recorded = {"call_status": "completed", "transcript_status": "done", "ai_analysis_status": "done",
                **_operator_fields(operator)}
    by_id[42].update(recorded, direction="inbound", call_duration_seconds=187, wait_seconds=6,
                     **_contact_fields(people[0]), phone_from=people[0]["mobile"], phone_to=COMPANY_NUMBERS[1],
                     pbx_account_id=1, pbx_label="Main office (VIVA)",
                     recording_local_path="recordings/1/call-42.wav", call_recording_url=None,
                     _recording_type="audio/x-wav", transcript_text=_TRANSCRIPTS[0],
                     ai_analysis=analysis, summary=analysis["summary"])
    by_id[43].update(recorded, direction="outbound", call_duration_seconds=64, wait_seconds=3,
                     **_contact_fields(people[1]), phone_from=COMPANY_NUMBERS[2], phone_to=people[1]["mobile"],
                     pbx_account_id=2, pbx_label="Support line (Ucom)",
                     recording_local_path="recordings/2/call-43.mp3", call_recording_url=None,
                     _recording_type="audio/mpeg", transcript_text=_TRANSCRIPTS[1],
                     ai_analysis=json.dumps({**analysis, "topics": "price", "action_items": []}, ensure_ascii=False),
                     summary=_SUMMARIES[3])
    by_id[44].update(recorded, direction="inbound", call_duration_seconds=305, wait_seconds=12,
                     **_contact_fields(people[2]), phone_from=people[2]["mobile"], phone_to=COMPANY_NUMBERS[1],
                     recording_local_path=None, call_recording_url=None, _recording_type=None,
                     transcript_text=_TRANSCRIPTS[2],
                     ai_analysis="Հաճախորդը գոհ է ծառայությունից, խնդրեց ուղարկել նոր գնացուցակը։ "
                                 "The customer is satisfied and asked for the new price list.",
                     summary=_SUMMARIES[4])
    by_id[45].update(direction="inbound", call_status="missed", call_duration_seconds=0, wait_seconds=21,
                     **_contact_fields(None), **_operator_fields(None), phone_from="+37499123456",
                     phone_to=COMPANY_NUMBERS[1], recording_local_path=None, call_recording_url=None,
                     _recording_type=None, transcript_status=None, transcript_text=None,
                     ai_analysis_status=None, ai_analysis=None, summary=None)
