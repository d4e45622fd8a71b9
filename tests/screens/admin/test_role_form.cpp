// The role editor against the stand-in: the key that follows the name and the one a new role is
// saved with, templates from the roles page and from the drop-down, the catalogue's shapes and its
// search, selection and counts, the save rules and the server's refusals, and the tile grid.

#include "app_fixture.h"
#include "close_while_saving.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "screens/admin/role_form_screen.h"
#include "screens/admin/role_form_state.h"
#include "utils/ordered_json.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_grid.h"
#include "widgets/views/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace orvo;

namespace {

// A fixed time makes the generated keys predictable: a name without a slug gives
// role_1734000000427, and a template opened from the roles page gives a key ending in _0427.
constexpr qint64 kNow = 1734000000427;  // its last four digits: 0427

// The log keeps each body as raw text, which is parsed here. Text that is not a JSON object gives
// an empty object, so a check on a value then fails instead of crashing.
QJsonObject bodyOf(const QJsonObject& request)
{
    return QJsonDocument::fromJson(request.value(QStringLiteral("body_text")).toString().toUtf8()).object();
}

// Works on the raw text because QJsonObject keeps its keys sorted, so a parsed body no longer
// tells the order they were sent in.
QStringList keysOf(const QJsonObject& request)
{
    // The keys in the order they were sent.
    QStringList keys;
    const QString text = request.value(QStringLiteral("body_text")).toString();
    // Matches a quoted name of lower-case letters and underscores with a colon right after it. A
    // key with a digit or a capital, or a space before the colon, would not be listed.
    static const QRegularExpression key(QStringLiteral("\"([a-z_]+)\":"));
    for (auto it = key.globalMatch(text); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

// A form state loaded against the stand-in.
std::unique_ptr<RoleFormState> loaded(std::optional<qint64> roleId, std::optional<qint64> templateId)
{
    // The clock is set before load(), because loading with a template already builds a key from
    // the time. The state is returned when the load has ended, even if it failed, so callers check
    // error() themselves.
    auto state = std::make_unique<RoleFormState>(roleId, templateId);
    state->setClock([] { return kNow; });
    test::runTask(state->load());
    return state;
}

// Gives an index and not a reference, because visibleCategories() also deals in indexes into
// categories(). The result is -1 when no name matches exactly, so callers check it before using
// it.
int categoryNamed(const RoleFormState& state, const QString& name)
{
    for (int i = 0; i < state.categories().size(); ++i)
        if (state.categories()[i].name == name)
            return i;
    return -1;
}

}  // namespace

// Most tests drive RoleFormState alone: load it, change fields or permissions, save, then read the
// state and the requests the server recorded. The last ones open the real dialog with
// openRoleForm(), whose task ends when the dialog closes and tells whether the role was saved. The
// server is shared, and init() resets it before each test.
class RoleFormTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    // Tests that need another language or another user reset and sign in again themselves.
    void init() { QVERIFY(test::resetInEnglish(m_server)); }

    void slug_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        // Letters become lower case and the space and bracket between words turn into one
        // underscore each, while the closing bracket leaves nothing at the end.
        QTest::newRow("words and brackets") << "Sales Rep (EU)" << "sales_rep_eu";
        QTest::newRow("typed as a key") << "Sales Rep" << "sales_rep";
        // A run of separators gives a single underscore and those at the ends are dropped, so the
        // two dashes and the two spaces each count once.
        QTest::newRow("runs and ends") << "__Top--Level  2__" << "top_level_2";
        // Only Latin letters and digits survive, so an Armenian name has no slug at all.
        // keyOrFallback() exists for this case.
        QTest::newRow("Armenian") << "Վաճառքի մենեջեր" << "";
        QTest::newRow("mixed") << "Մենեջեր Desk 1" << "desk_1";
    }
    void slug()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(roles::slug(text), key);
    }

    void keyFollowsTheNameUntilTyped()
    {
        // Never loaded, so no request is made; the rules for name and key are local to the state.
        RoleFormState state(std::nullopt, std::nullopt);
        state.setClock([] { return kNow; });
        state.setName(QStringLiteral("Sales Rep (EU)"));
        QCOMPARE(state.key(), QStringLiteral("sales_rep_eu"));
        QCOMPARE(state.keyOrFallback(), QStringLiteral("sales_rep_eu"));
        // An untouched key follows the name even down to empty. The save then needs something to
        // send, so keyOrFallback() builds role_ plus the clock's milliseconds.
        state.setName(QStringLiteral("Վաճառք"));
        QCOMPARE(state.key(), QString());
        QCOMPARE(state.keyOrFallback(), QStringLiteral("role_%1").arg(kNow));
        // setKey() marks the key as typed by hand. The typed text goes through the same slug rule
        // before it is used, so "Sales Rep" is sent as sales_rep.
        state.setKey(QStringLiteral("Sales Rep"));
        QCOMPARE(state.keyOrFallback(), QStringLiteral("sales_rep"));
        // Touched, then cleared: the name no longer writes the key; the save takes the name's slug.
        state.setKey(QString());
        state.setName(QStringLiteral("Support Desk"));
        // Clearing the field does not undo the touch. key() stays empty while the name changes,
        // and only keyOrFallback() looks at the name again.
        QVERIFY(state.keyTouched());
        QCOMPARE(state.key(), QString());
        QCOMPARE(state.keyOrFallback(), QStringLiteral("support_desk"));
    }

    void tilesByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tiles");
        // Each limit is tested on both sides: 900 gives four tiles and 899 three, 620 three and
        // 619 two, 420 two and 419 one. A width of 0 still gives one tile, so a grid without a
        // size yet never gets zero columns.
        for (const auto& [width, tiles] : {std::pair{900, 4}, {899, 3}, {620, 3}, {619, 2}, {420, 2}, {419, 1}, {0, 1}})
            QTest::addRow("%d", width) << width << tiles;
    }
    void tilesByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, tiles);
        QCOMPARE(roles::tilesFor(width), tiles);
    }

    void templateFromTheRolesPage()
    {
        QVERIFY(test::resetAndSignIn(m_server));  // Armenian
        test::controlOk(m_server, "clear-requests");
        // Template 1 is passed at construction, as when the editor is opened from a template on
        // the roles page, so load() itself fills the fields.
        auto state = loaded(std::nullopt, 1);
        QCOMPARE(state->name(), QStringLiteral("Վաճառքի մենեջեր"));
        QCOMPARE(state->description(), QStringLiteral("Works with leads, customers and orders"));
        // The template's key plus the last four digits of the clock: sales_manager and 0427.
        QCOMPARE(state->key(), QStringLiteral("sales_manager_0427"));
        // A key made this way counts as touched, so the rename below cannot replace it with the
        // slug sales_team.
        QVERIFY(state->keyTouched());
        QCOMPARE(state->selected().size(), 14);
        state->setName(QStringLiteral("Sales Team"));
        QCOMPARE(state->key(), QStringLiteral("sales_manager_0427"));  // the name leaves it alone
        test::runTask(state->save());
        const QList<QJsonObject> posts = test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/roles"));
        QCOMPARE(posts.size(), 1);
        // The order of the keys is compared too, not just their presence.
        QCOMPARE(keysOf(posts.first()),
                 (QStringList{"role_name", "role_key", "description", "template_key", "permission_ids"}));
        const QJsonObject body = bodyOf(posts.first());
        // The template's own key goes out without the digits; only role_key carries them.
        QCOMPARE(body.value("template_key").toString(), QStringLiteral("sales_manager"));
        QCOMPARE(body.value("role_key").toString(), QStringLiteral("sales_manager_0427"));
        QCOMPARE(body.value("permission_ids").toArray().size(), 14);
    }

    void templatesFromTheDropDown()
    {
        auto state = loaded(std::nullopt, std::nullopt);
        QCOMPARE(state->templates().size(), 3);
        // Applied after loading, the template gives the plain slug of its name without the clock's
        // digits, and the key stays untouched. Compare sales_manager_0427 in the test above.
        test::runTask(state->applyTemplate(2, false));
        QCOMPARE(state->name(), QStringLiteral("Support agent"));
        QCOMPARE(state->key(), QStringLiteral("support_agent"));
        QVERIFY(!state->keyTouched());
        // Kept to measure what the second template adds.
        const qsizetype first = state->selected().size();
        // A second template adds its permissions and changes none of the filled fields.
        test::runTask(state->applyTemplate(1, false));
        QCOMPARE(state->name(), QStringLiteral("Support agent"));
        QCOMPARE(state->key(), QStringLiteral("support_agent"));
        // The selection is a union. Template 1 has 14 permissions, so the total must grow, but by
        // fewer than 14, because a permission found in both is counted once.
        QVERIFY(state->selected().size() > first);
        QVERIFY(state->selected().size() < first + 14);  // the two share some
        // The key follows a typed name again.
        state->setName(QStringLiteral("Help Desk"));
        QCOMPARE(state->key(), QStringLiteral("help_desk"));
        // The template applied last is the one reported, although the name and key still come from
        // the first.
        QCOMPARE(state->selectedTemplateKey(), std::optional<QString>(QStringLiteral("sales_manager")));
        // "No template" keeps everything and sends no template key.
        const qsizetype chosen = state->selected().size();
        test::runTask(state->applyTemplate(std::nullopt, false));
        QCOMPARE(state->selected().size(), chosen);
        QCOMPARE(state->name(), QStringLiteral("Help Desk"));
        QVERIFY(!state->body().keys().contains(QStringLiteral("template_key")));
    }

    void templatesThatFailStillGiveTheirPermissions()
    {
        // Only the list of templates fails. The permissions of template 1 still arrive, so the
        // selection must not depend on that list.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/roles/templates"),
                          QJsonObject{{"success", false}, {"error", "Templates are down"}}, 500);
        auto state = loaded(std::nullopt, 1);
        // The failure is not treated as an error of the form, which stays usable.
        QVERIFY(!state->error());
        QVERIFY(state->templates().isEmpty());
        // Name, key and template_key need the template's entry in the list, so without it the
        // fields stay blank and no template key is sent.
        QCOMPARE(state->name(), QString());
        QCOMPARE(state->key(), QString());
        QCOMPARE(state->selected().size(), 14);
        QVERIFY(!state->body().keys().contains(QStringLiteral("template_key")));
    }

    void anEditSendsNoKeys()
    {
        auto state = loaded(2, std::nullopt);
        QCOMPARE(state->name(), QStringLiteral("Sales manager"));
        QCOMPARE(state->key(), QStringLiteral("sales_manager_0427"));
        // An existing role's key counts as touched, so renaming the role cannot rewrite it.
        QVERIFY(state->keyTouched());
        QCOMPARE(state->selected().size(), 14);
        QVERIFY(state->templates().isEmpty());
        // An edit offers no templates and does not even ask the server for them.
        QCOMPARE(test::requestsTo(m_server, QStringLiteral("/api/v1/roles/templates")).size(), 0);
        // The spaces at both ends are there to show that the description is trimmed before it is
        // sent.
        state->setDescription(QStringLiteral("  Leads and orders  "));
        test::runTask(state->save());
        const QList<QJsonObject> puts = test::sent(m_server, QStringLiteral("PUT"), QStringLiteral("/roles/2"));
        QCOMPARE(puts.size(), 1);
        // Neither role_key nor template_key is in the list: an update sends the name, the
        // description and the permissions.
        QCOMPARE(keysOf(puts.first()), (QStringList{"role_name", "description", "permission_ids"}));
        QCOMPARE(bodyOf(puts.first()).value("description").toString(), QStringLiteral("Leads and orders"));
    }

    void theCatalogueInItsShapes()
    {
        auto state = loaded(std::nullopt, std::nullopt);
        const QList<RoleCategory>& categories = state->categories();
        QCOMPARE(categories.size(), 9);
        const int asText = categoryNamed(*state, QStringLiteral("Tasks and automation"));
        // The index is checked first, so that -1 never reaches the list.
        QVERIFY(asText >= 0 && !categories[asText].permissions.isEmpty());
        const int longKeys = categoryNamed(*state, QStringLiteral("Catalogue"));
        QVERIFY(longKeys >= 0);
        QCOMPARE(categories[longKeys].permissions.first().key, QStringLiteral("products.view"));
        // The name is chosen by the language passed in, not by the language of the session: the
        // same permission is asked for in English and in Armenian.
        QCOMPARE(roles::permissionName(categories[longKeys].permissions.first(), QStringLiteral("en")),
                 QStringLiteral("Products: view"));
        QCOMPARE(roles::permissionName(categories[longKeys].permissions.first(), QStringLiteral("hy")),
                 QStringLiteral("Ապրանքներ՝ դիտում"));
        // A category that yields no permissions stays in categories() but is left out of the
        // visible ones, which is why nine become eight below.
        const int broken = categoryNamed(*state, QStringLiteral("Legacy"));
        QVERIFY(broken >= 0 && categories[broken].permissions.isEmpty());
        QVERIFY(!state->visibleCategories().contains(broken));
        QCOMPARE(state->visibleCategories().size(), 8);
    }

    // A search that matches permission strings only; the counts still count every chosen id, and
    // an id no category lists stays chosen.
    void searchSelectionAndCounts()
    {
        // Id 999 belongs to no category and is listed before 2, to show that unknown ids are kept
        // and that the order of the answer is too.
        QJsonObject role{{"id", 2}, {"role_name", "Sales manager"}, {"role_key", "sales_manager_0427"},
                         {"permissions", QJsonArray{QJsonObject{{"id", 999}}, QJsonObject{{"id", 2}}}}};
        test::plantAnswer(m_server, QStringLiteral("/api/v1/roles/2"), QJsonObject{{"success", true}, {"data", role}});
        auto state = loaded(2, std::nullopt);
        // The values come in the order they were added, 999 before 2, and are not sorted.
        QCOMPARE(state->selected().values(), (QList<qint64>{999, 2}));
        // The search is trimmed, and the underscore ties it to a permission string and not to a
        // displayed name.
        state->setSearch(QStringLiteral("  warehouse_items "));
        QCOMPARE(state->search(), QStringLiteral("warehouse_items"));
        // A copy of the indexes, so it can still be used after the search is cleared further down.
        const QList<int> shown = state->visibleCategories();
        QCOMPARE(shown.size(), 1);
        const RoleCategory& warehouse = state->categories()[shown.first()];
        QCOMPARE(warehouse.name, QStringLiteral("Warehouse"));
        QCOMPARE(state->visiblePermissions(warehouse).size(), 2);
        // Adds the two matches to the two ids already chosen, which makes four. Permissions hidden
        // by the search are not touched.
        state->selectAllVisible();
        QCOMPARE(state->selected().size(), 4);
        QCOMPARE(state->selectedIn(warehouse), 2);
        // The search is cleared first so that deselecting reaches every listed permission. Id 2
        // and the two warehouse ones go, while 999 stays because no category shows it.
        state->setSearch(QString());
        state->deselectAllVisible();
        QCOMPARE(state->selected().values(), (QList<qint64>{999}));
        // Takes the category's index. With no search set, the whole category counts as visible.
        state->selectVisibleOf(shown.first());
        QCOMPARE(state->selectedIn(warehouse), int(warehouse.permissions.size()));
        // The first toggle removes 999 and the second adds it again at the end, so it moves from
        // first place to last.
        state->toggle(999);
        state->toggle(999);
        QCOMPARE(state->selected().values().last(), 999);
        // The body is wrapped like a logged request so that bodyOf() can read it. The count is the
        // whole warehouse category plus 999.
        QCOMPARE(bodyOf(QJsonObject{{"body_text", QString::fromUtf8(state->body().toJson())}})
                     .value("permission_ids").toArray().size(),
                 int(warehouse.permissions.size()) + 1);
    }

    void saveRules()
    {
        // A new role without a name is not sent.
        auto fresh = loaded(std::nullopt, std::nullopt);
        // An empty name does not disable saving. save() checks it and reports Required through the
        // message signal, so the user is told why nothing happened.
        QVERIFY(fresh->canSave());
        // Watches the same state for the whole test, so the count goes from one to two when the
        // refusal comes at the end.
        QSignalSpy told(fresh.get(), &RoleFormState::message);
        test::controlOk(m_server, "clear-requests");
        test::runTask(fresh->save());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), QStringLiteral("Required"));
        QVERIFY(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/roles")).isEmpty());

        // A role whose record failed cannot be saved (it would lose its permissions).
        auto broken = loaded(5, std::nullopt);
        // The form opens with an error and an empty selection to save from, so canSave() must be
        // false for an existing role.
        QCOMPARE(broken->error(), std::optional<QString>(QStringLiteral("The role could not be read")));
        QVERIFY(!broken->canSave());
        // A new role still can after a failed catalogue.
        test::plantAnswer(m_server, QStringLiteral("/api/v1/roles/permissions"),
                          QJsonObject{{"success", false}, {"error", "Catalogue is down"}}, 500);
        // Unlike an edit, a new role has no stored permissions to overwrite, so the same kind of
        // failure leaves saving allowed.
        auto noCatalogue = loaded(std::nullopt, std::nullopt);
        QCOMPARE(noCatalogue->error(), std::optional<QString>(QStringLiteral("Catalogue is down")));
        QVERIFY(noCatalogue->canSave());

        // A refusal keeps what was typed.
        fresh->setName(QStringLiteral("Team lead"));
        QCOMPARE(fresh->key(), QStringLiteral("team_lead"));  // taken
        // The key is valid in form, so the request is sent and it is the server that refuses it.
        // Its text is passed on as the message.
        test::runTask(fresh->save());
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.last().first().toString(), QStringLiteral("A role with this key already exists"));
        QCOMPARE(fresh->name(), QStringLiteral("Team lead"));
        // saving() must fall back to false after a refusal, or the user could not correct the key
        // and try again.
        QVERIFY(!fresh->saving() && fresh->canSave());
    }

    void theServerStopsWhatARoleEditorMayNotDo_data()
    {
        QTest::addColumn<qint64>("roleId");
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QString>("refusal");
        // The permission named in grant is ticked before saving, and the server's refusal repeats
        // its key.
        QTest::newRow("a permission they lack") << qint64(2) << "company.settings.manage"
                                                << "You cannot grant a permission you do not hold: company.settings.manage";
        // An empty grant skips the ticking: saving the role the user holds is refused even with
        // nothing changed.
        QTest::newRow("their own role") << qint64(4) << "" << "You cannot change the role you hold";
    }
    void theServerStopsWhatARoleEditorMayNotDo()
    {
        QFETCH(qint64, roleId);
        QFETCH(QString, grant);
        QFETCH(QString, refusal);
        // Signs in as a user who may edit roles but holds fewer rights than the role would be
        // given.
        QVERIFY(test::resetInEnglish(m_server, QStringLiteral("teamlead@orvo.example"), QStringLiteral("teamlead1234")));
        auto window = test::makeWindow({900, 800});
        // The task is kept because it ends only when the dialog closes; its result is read in the
        // last line.
        auto task = openRoleForm(window.get(), roleId, std::nullopt);
        RoleFormScreen* form = nullptr;
        // Polls until the dialog is there and stores the pointer in the same step. The extra
        // brackets make the assignment a single value for the macro.
        QTRY_VERIFY((form = test::inDialog<RoleFormScreen>(window.get(), "roleForm")));
        QTRY_VERIFY(!form->state()->loading());
        if (!grant.isEmpty()) {
            // The full key as the search leaves one category with the permission as its first
            // tile, so index 0 below is the right one.
            form->findChild<QLineEdit*>(QStringLiteral("permissionSearch"))->setText(grant);
            QTRY_COMPARE(form->grids().size(), 1);
            CardGrid* grid = form->grids().first();
            // The grid needs the focus to get the key press, and Space ticks the tile at the focus
            // index.
            grid->setFocus();
            grid->setFocusIndex(0);
            QTest::keyClick(grid, Qt::Key_Space);
            // Stays 0 if the catalogue has no such key, which the check after the loop catches
            // before the id is compared.
            qint64 granted = 0;
            for (const RoleCategory& category : form->state()->categories())
                for (const RolePermission& p : category.permissions)
                    if (p.key == grant)
                        granted = p.id;
            QVERIFY(granted > 0);
            // New ids are added at the end, so the last one is the permission just ticked.
            QCOMPARE(form->state()->selected().values().last(), granted);
        }
        auto* save = form->findChild<BusyButton*>(QStringLiteral("saveRole"));
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(SnackBarHost::of(window.get())->text(), refusal);
        QVERIFY(test::inDialog<RoleFormScreen>(window.get(), "roleForm"));  // still open
        QVERIFY(save->isEnabled());
        // Closed without a successful save, so the task gives false and a caller knows there is
        // nothing to reload.
        closeDialog(form);
        QVERIFY(!test::runTask(std::move(task)));
    }

    // While the save runs neither × nor Escape closes the editor; it closes once the role is
    // created, with true, so the list reloads, and the role was sent once.
    void noCloseWhileSaving()
    {
        auto window = test::makeWindow({1100, 900});
        auto task = openRoleForm(window.get(), std::nullopt, std::nullopt);
        RoleFormScreen* form = nullptr;
        QTRY_VERIFY((form = test::inDialog<RoleFormScreen>(window.get(), "roleForm")));
        QTRY_VERIFY(!form->state()->loading());
        // Has no slug, so this save also goes through the key made from the time.
        form->state()->setName(QStringLiteral("Վաճառք"));  // a name without Latin letters
        // The helper takes over the task and is told which request, POST to /roles, stands for the
        // save.
        test::checkNoCloseWhileSaving(m_server, window.get(), form, form->findChild<BusyButton*>(QStringLiteral("saveRole")),
                                      QStringLiteral("POST"), QStringLiteral("/roles"), std::move(task));
    }

    // The editor on screen: it opens in its name, the key follows the typed name, the tiles fill
    // the width by the grid's rule and a tap on one ticks it.
    void theEditorOnScreen()
    {
        auto window = test::makeWindow({1100, 900});
        auto task = openRoleForm(window.get(), std::nullopt, std::nullopt);
        RoleFormScreen* form = nullptr;
        QTRY_VERIFY((form = test::inDialog<RoleFormScreen>(window.get(), "roleForm")));
        auto* save = form->findChild<BusyButton*>(QStringLiteral("saveRole"));
        // Checked right after the dialog appears. Waiting for the load first would miss the time
        // in which saving is disabled.
        QVERIFY(!save->isEnabled());  // still loading
        QTRY_VERIFY(!form->state()->loading());
        QVERIFY(save->isEnabled());
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("roleName"));
        // The focus is awaited before typing, as key presses sent earlier might go to a field that
        // is not ready.
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, QStringLiteral("Night Shift"));
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("roleKey"))->text(), QStringLiteral("night_shift"));
        auto* templates = form->findChild<QComboBox*>(QStringLiteral("roleTemplate"));
        QVERIFY(templates->isVisible());
        // "No template" plus the three templates, so index 3 is the last template.
        QCOMPARE(templates->count(), 4);
        QCOMPARE(templates->itemText(3), QStringLiteral("—"));  // the template without a name
        // One grid for each visible category; the category without permissions gets none.
        QCOMPARE(form->grids().size(), 8);
        // Each grid is measured by its own width, which is smaller than the window's, so the
        // expected columns are worked out per grid.
        for (CardGrid* grid : form->grids())
            QCOMPARE(grid->columnCount(), roles::tilesFor(grid->width()));
        CardGrid* first = form->grids().first();
        // The second tile of the first grid. The pointer is kept to show later that ticking did
        // not replace the widget.
        QWidget* tile = first->cardView(1);
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(tile->findChild<QCheckBox*>()->isChecked());
        // The heading counts every chosen permission, while the category's label counts its own
        // out of its total, here 1 of n.
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("permissionsHeading"))->text(), QStringLiteral("Permissions (1)"));
        QCOMPARE(form->findChildren<QLabel*>(QStringLiteral("categoryCount")).first()->text(),
                 QStringLiteral("1/%1").arg(form->state()->categories().first().permissions.size()));
        QCOMPARE(first->cardView(1), tile);  // ticked in place, not built again
        QTest::mouseClick(save, Qt::LeftButton);
        // The task ends by itself with true once the role is created; nothing closes the dialog
        // here.
        QVERIFY(test::runTask(std::move(task)));
        // The key that followed the typed name is the one that was sent.
        QCOMPARE(bodyOf(test::sent(m_server, QStringLiteral("POST"), QStringLiteral("/roles")).first()).value("role_key").toString(),
                 QStringLiteral("night_shift"));
    }
};

// Provides the QApplication that the dialog tests need. The generated moc file has to be included
// here, since the class is declared in this .cpp and not in a header.
QTEST_MAIN(RoleFormTest)
#include "test_role_form.moc"
