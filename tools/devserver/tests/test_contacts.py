"""The contacts area: one contact by id, with the right of its type.

    /usr/bin/python3 -m unittest discover -s tools/devserver/tests
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from area_case import AreaTestCase  # noqa: E402

API = "/api/v1"


class ContactsAreaTest(AreaTestCase):
    async def test_one_contact_by_id(self):
        me = await self.sign_in()
        _, listed = await self.call("GET", API + "/contacts?limit=1", me)
        first = listed["data"][0]
        status, body = await self.call("GET", API + "/contacts/%d" % first["id"], me)
        self.assertEqual((status, body["data"]["id"]), (200, first["id"]))
        status, body = await self.call("GET", API + "/contacts/99999", me)
        self.assertEqual((status, body["code"]), (404, "NOT_FOUND"))
        status, _ = await self.call("GET", API + "/contacts/%d" % first["id"], {})
        self.assertEqual(status, 401)

    async def test_detail_carries_recent_interactions_and_tags_as_sent(self):
        me = await self.sign_in()
        _, listed = await self.call("GET", API + "/contacts?limit=10", me)
        rows = listed["data"]
        _, body = await self.call("GET", API + "/contacts/%d" % rows[5]["id"], me)
        self.assertEqual(body["data"]["tags"], ["wholesale", "vip"])
        self.assertIsInstance(body["data"]["recent_interactions"], list)
        _, body = await self.call("GET", API + "/contacts/%d" % rows[6]["id"], me)
        self.assertIsInstance(body["data"]["tags"], str)  # broken JSON text, as some servers send

    async def test_duplicate_check_tells_blocking_from_warning(self):
        me = await self.sign_in()
        _, listed = await self.call("GET", API + "/contacts?limit=50", me)
        row = next(r for r in listed["data"] if r.get("email") and r.get("last_name"))
        same = {"first_name": row["first_name"].upper(), "last_name": row["last_name"], "email": row["email"]}
        _, body = await self.call("GET", API + "/contacts/check-duplicate", me, params=same)
        self.assertEqual([m["id"] for m in body["blocking"]], [row["id"]])
        self.assertNotIn("data", body)
        other = dict(same, first_name="Someone")
        _, body = await self.call("GET", API + "/contacts/check-duplicate", me, params=other)
        self.assertEqual((body["blocking"], [m["id"] for m in body["warning"]]), ([], [row["id"]]))
        mine = dict(same, exclude_id=str(row["id"]))
        _, body = await self.call("GET", API + "/contacts/check-duplicate", me, params=mine)
        self.assertEqual((body["blocking"], body["warning"]), ([], []))

    async def test_create_edit_refuse_blocking_duplicates_and_check_the_type_right(self):
        me = await self.sign_in()
        new = {"contact_type": "lead", "first_name": "Ani", "last_name": "Test", "email": "ani.test@example.com",
               "status_id": 2, "custom_fields": {"vip_level": "Gold"}}
        status, body = await self.call("POST", API + "/contacts", me, json=new)
        self.assertEqual((status, body["data"]["status_name"]), (201, "Contacted"))
        created = body["data"]["id"]
        status, body = await self.call("POST", API + "/contacts", me, json=new)
        self.assertEqual((status, body["code"]), (409, "duplicate_blocked"))
        status, body = await self.call("PUT", API + "/contacts/%d" % created, me, json=dict(new, notes="x"))
        self.assertEqual((status, body["data"]["notes"]), (200, "x"))
        # A user who may edit leads only can edit the lead but not make it a customer.
        lead_editor = await self.sign_in("leadedit@orvo.example", "leadedit1234")
        status, _ = await self.call("PUT", API + "/contacts/%d" % created, lead_editor, json=dict(new, notes="y"))
        self.assertEqual(status, 200)
        status, _ = await self.call("PUT", API + "/contacts/%d" % created, lead_editor,
                                    json=dict(new, contact_type="customer"))
        self.assertEqual(status, 403)
        status, _ = await self.call("POST", API + "/contacts", lead_editor, json=dict(new, email="other@example.com"))
        self.assertEqual(status, 403)
        status, body = await self.call("POST", API + "/contacts", me, json={"first_name": "No type"})
        self.assertEqual(status, 400)

    async def test_convert_delete_archive_and_restore(self):
        me = await self.sign_in()
        lead_editor = await self.sign_in("leadedit@orvo.example", "leadedit1234")
        viewer = await self.sign_in("archiveview@orvo.example", "archiveview1234")
        _, listed = await self.call("GET", API + "/contacts?contact_type=lead&limit=1", me)
        lead = listed["data"][0]["id"]
        status, _ = await self.call("POST", API + "/contacts/%d/convert" % lead, viewer)
        self.assertEqual(status, 403)
        status, body = await self.call("POST", API + "/contacts/%d/convert" % lead, lead_editor)
        self.assertEqual((status, body["data"]["contact_type"]), (200, "customer"))
        status, _ = await self.call("DELETE", API + "/contacts/%d" % lead, lead_editor)
        self.assertEqual(status, 403)
        status, _ = await self.call("DELETE", API + "/contacts/%d" % lead, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/contacts/%d" % lead, me)
        self.assertEqual(status, 404)
        _, archived = await self.call("GET", API + "/contacts/archive?contact_type=customer", viewer)
        self.assertEqual(archived["pagination"]["limit"], 25)
        row = archived["data"][0]
        self.assertEqual((row["id"], row["deleter_first_name"]), (lead, "Anna"))
        status, _ = await self.call("GET", API + "/contacts/archive", lead_editor)
        self.assertEqual(status, 200)
        status, _ = await self.call("GET", API + "/contacts/archive", await self.sign_in("sales@orvo.example", "sales1234"))
        self.assertEqual(status, 403)
        # Restoring a customer needs "contacts.edit" or "customers.edit"; "leads.edit" is not enough.
        for who, expected in ((viewer, 403), (lead_editor, 403), (me, 200)):
            status, _ = await self.call("POST", API + "/contacts/%d/restore" % lead, who)
            self.assertEqual(status, expected)
        status, _ = await self.call("GET", API + "/contacts/%d" % lead, me)
        self.assertEqual(status, 200)
        status, _ = await self.call("POST", API + "/contacts/%d/restore" % lead, me)
        self.assertEqual(status, 404)

    async def test_revert_takes_no_body_and_needs_the_edit_right_of_the_type(self):
        me = await self.sign_in()
        lead_editor = await self.sign_in("leadedit@orvo.example", "leadedit1234")
        _, listed = await self.call("GET", API + "/contacts?contact_type=customer&limit=1", me)
        customer = listed["data"][0]["id"]
        path = API + "/contacts/%d/revert" % customer
        # "leads.edit" does not reach a customer.
        status, _ = await self.call("POST", path, lead_editor)
        self.assertEqual(status, 403)
        status, body = await self.call("POST", path, me, json={"contact_type": "customer"})
        self.assertEqual((status, body["code"]), (400, "BAD_REQUEST"))
        _, body = await self.call("GET", API + "/contacts/%d" % customer, me)
        self.assertEqual(body["data"]["contact_type"], "customer")
        status, body = await self.call("POST", path, me)
        self.assertEqual((status, body["data"]["contact_type"]), (200, "lead"))
        status, _ = await self.call("POST", API + "/contacts/99999/revert", me)
        self.assertEqual(status, 404)

    async def test_bulk_delete_is_all_or_nothing(self):
        me = await self.sign_in()
        lead_editor = await self.sign_in("leadedit@orvo.example", "leadedit1234")
        _, listed = await self.call("GET", API + "/contacts?contact_type=lead&limit=2", me)
        ids = [r["id"] for r in listed["data"]]
        path = API + "/contacts/bulk-delete"
        for body, expected in (({}, 400), ({"ids": []}, 400), ({"ids": ["1"]}, 400), ({"ids": [True]}, 400),
                               ({"ids": ids + [99999]}, 404)):
            status, _ = await self.call("POST", path, me, json=body)
            self.assertEqual(status, expected, body)
        status, _ = await self.call("POST", path, lead_editor, json={"ids": ids})
        self.assertEqual(status, 403)
        for contact in ids:  # nothing went on a refusal
            status, _ = await self.call("GET", API + "/contacts/%d" % contact, me)
            self.assertEqual(status, 200)
        status, body = await self.call("POST", path, me, json={"ids": ids})
        self.assertEqual((status, body["data"]["deleted"]), (200, 2))
        for contact in ids:
            status, _ = await self.call("GET", API + "/contacts/%d" % contact, me)
            self.assertEqual(status, 404)
        _, archived = await self.call("GET", API + "/contacts/archive?contact_type=lead", me)
        self.assertTrue(set(ids) <= {r["id"] for r in archived["data"]})
