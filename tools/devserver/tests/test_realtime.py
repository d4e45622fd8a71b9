"""The team-chat socket: a client follows only the conversations it is a member of, at connect
and through "subscribe"; an unknown conversation is nobody's.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import asyncio
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import aiohttp  # noqa: E402
import socketio  # noqa: E402

from area_case import AreaTestCase  # noqa: E402

from orvo_devserver.areas.realtime import hub  # noqa: E402

WAIT = 5


class SocketMembershipTest(AreaTestCase):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        self.sockets = []  # (client, its HTTP session)

    async def asyncTearDown(self):
        # Before the server stops: it would wait out the ping timeout of a client still connected.
        for client, session in self.sockets:
            await client.disconnect()
            await session.close()
        await super().asyncTearDown()

    async def connect(self, email="demo@orvo.example", password="demo1234"):
        """A socket client of `email`; the events it gets land in the returned list."""
        token = (await self.sign_in(email, password))["Authorization"].split(" ", 1)[1]
        # The client's own HTTP session, closed by the test: the socket client leaves its own open.
        session = aiohttp.ClientSession()
        client = socketio.AsyncClient(reconnection=False, http_session=session)
        self.sockets.append((client, session))
        got = []
        ready = asyncio.Event()

        async def on_any(event, data=None):
            got.append((event, data))
            if event == "marker":
                ready.set()

        client.on("*", on_any)
        await client.connect(str(self.server.make_url("/")), auth={"token": token}, transports=["websocket"],
                             socketio_path="socket.io")
        client.marker = ready
        return client, got

    async def settle(self, client):
        """Waits for a marker sent to the client's user now: everything sent to the client before
        has arrived by then."""
        h = hub(self.app["state"])
        client.marker.clear()
        await h.sio.emit("marker", {}, to="user:%d" % h.clients[client.get_sid()]["user_id"])
        await asyncio.wait_for(client.marker.wait(), WAIT)

    async def reached(self, client, got, conversation_ids):
        """The conversations whose room events reach `client`: one event to each room, then settle."""
        del got[:]
        for cid in conversation_ids:
            await hub(self.app["state"]).sio.emit("message:new", {"conversation_id": cid}, to="conversation:%d" % cid)
        await self.settle(client)
        return sorted(data["conversation_id"] for event, data in got if event == "message:new")

    async def test_only_members_follow_a_conversation(self):
        client, got = await self.connect()
        # At connect: the demo author's conversations (7, 8, 10, 11), not the warehouse group (9).
        self.assertEqual(await self.reached(client, got, [7, 8, 9, 10, 11, 999]), [7, 8, 10, 11])

        # Asking is not enough: a conversation of others and an unknown one stay closed.
        for cid in (9, 999, "999", None):
            await client.call("subscribe", {"conversation_id": cid}, timeout=WAIT)
        self.assertEqual(await self.reached(client, got, [9, 999]), [])

        # Added to the group later, the member may follow it.
        conversations = self.app["state"].stores["team_chat"]["conversations"]
        next(c for c in conversations if c["id"] == 9)["member_ids"].append(1)
        await client.call("subscribe", {"conversation_id": "9"}, timeout=WAIT)
        self.assertEqual(await self.reached(client, got, [9, 999]), [9])

    async def test_typing_reaches_members_only(self):
        demo, demo_got = await self.connect()
        viewer, viewer_got = await self.connect("viewer@orvo.example", "viewer1234")
        # The viewer types in 7 (not a member), 999 (unknown) and 9 (a member); the demo author
        # follows 7 from the start and 9 once added to it.
        conversations = self.app["state"].stores["team_chat"]["conversations"]
        next(c for c in conversations if c["id"] == 9)["member_ids"].append(1)
        await demo.call("subscribe", {"conversation_id": 9}, timeout=WAIT)
        del demo_got[:]
        for cid in (7, 999, 9):
            await viewer.call("typing", {"conversation_id": cid, "is_typing": True}, timeout=WAIT)
        await self.settle(demo)
        typing = [data for event, data in demo_got if event == "typing"]
        self.assertEqual([t["conversation_id"] for t in typing], [9])
        self.assertEqual((typing[0]["user_id"], typing[0]["first_name"]), (3, "Mariam"))


class SeededAccountsTest(AreaTestCase):
    """The accounts come from one file per area, each in its own id range; the accounts there were
    before the ranges keep their ids and order."""

    def test_existing_accounts_keep_their_ids_and_order(self):
        from orvo_devserver.seed import session
        self.assertEqual([(u["id"], u["email"].split("@")[0]) for u in session.users()], [
            (1, "demo"), (2, "manager"), (3, "viewer"), (4, "sales"), (5, "autoedit"), (6, "autodelete"),
            (22, "leadedit"), (23, "archiveview"), (7, "refview"), (8, "refedit"), (24, "storekeeper")])
        self.assertEqual([w["id"] for w in session.workers()], [1, 2, 3])

    def test_ranges_do_not_overlap(self):
        from orvo_devserver.seed.users import AREAS
        spans = sorted((first, last, area) for area, first, last, _ in AREAS)
        for (_, last, area), (first, _, following) in zip(spans, spans[1:]):
            self.assertLess(last, first, "%s and %s overlap" % (area, following))
        self.assertEqual(len({area for area, _, _, _ in AREAS}), len(AREAS))

    def test_collisions_are_refused(self):
        from orvo_devserver.seed.users import check
        demo = {"id": 1, "email": "demo@orvo.example"}
        cases = [
            ("id outside the range", [("core", [demo]), ("email", [{"id": 1000, "email": "x@orvo.example"}])]),
            ("id of another area", [("core", [demo]), ("email", [{"id": 1, "email": "x@orvo.example"}])]),
            ("kept id of another area", [("email", [{"id": 5, "email": "x@orvo.example"}])]),
            ("same id twice", [("email", [{"id": 900, "email": "a@orvo.example"}, {"id": 900, "email": "b@orvo.example"}])]),
            ("same e-mail", [("core", [demo]), ("email", [{"id": 900, "email": "Demo@orvo.example"}])]),
            ("no e-mail", [("email", [{"id": 900}])]),
            ("id as text", [("email", [{"id": "900", "email": "x@orvo.example"}])]),
            ("area without a range", [("payroll", [{"id": 5000, "email": "x@orvo.example"}])]),
        ]
        for name, accounts in cases:
            with self.subTest(name), self.assertRaises(ValueError):
                check(accounts)
        check([("core", [demo]), ("automations", [{"id": 5, "email": "a@orvo.example"}, {"id": 100, "email": "b@orvo.example"}])])
