// The change table of a pending batch, driven with the mouse and keyboard: the selection with
// its select-all box, the numbers, applying with nothing selected, correcting an item's text
// (Enter saves, Escape abandons, the next row's press saves the open edit) and which items can be
// corrected at all; then the results view's header.

#include "app_fixture.h"
#include "task_runner.h"

#include <QtTest>

#include "screens/assistant/ai_chat_changes.h"
#include "screens/assistant/ai_chat_overlay_state.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/views/clickable_row.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace orvo;

namespace {

// A widget the table put away (hidden, deleted once the event loop runs), not one it just made.
bool putAway(const QWidget* widget) { return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide); }

// The index is a QJsonValue, so that an item can carry it as a number or as text.
QJsonObject item(const QJsonValue& index, const QString& action, const QJsonObject& params, const QString& description)
{
    return {{QStringLiteral("index"), index}, {QStringLiteral("action"), action}, {QStringLiteral("entity_type"), QStringLiteral("customer")},
            {QStringLiteral("params"), params}, {QStringLiteral("description"), description}};
}

// Positions and indices agree, 0 to 3, which lets the tests use one number for both. The third
// index is the text "2", and the last two items are of kinds that offer no correction.
QJsonArray fourItems()
{
    return {item(0, QStringLiteral("create_customer"), {{QStringLiteral("first_name"), QStringLiteral("Lilit")}},
                 QStringLiteral("New customer: Lilit")),
            item(1, QStringLiteral("update_product"), {{QStringLiteral("product_name"), QStringLiteral("Tea")}},
                 QStringLiteral("Rename: Tea")),
            item(QStringLiteral("2"), QStringLiteral("create_task"), {{QStringLiteral("title"), QStringLiteral("Call")}},
                 QStringLiteral("Task: Call")),
            item(3, QStringLiteral("delete_task"), {{QStringLiteral("task_id"), 4}}, QStringLiteral("Delete the task"))};
}

}  // namespace

// Each test gets a fresh state and table from init(), while the server is started once and shared.
// The helpers look widgets up by object name at every call, because saving or abandoning an edit
// can replace them; a pointer kept across such a step may refer to a widget already put away.
class ChangesTableTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<AiChatOverlayState> m_state;
    // Not owned here: the table is built under m_window and goes with it, so the pointer is stale
    // between cleanup() and the next init().
    QWidget* m_table = nullptr;

    // The tests pick boxes by position, so this relies on findChildren() returning them in row
    // order. Put-away widgets are not filtered out here, unlike in the helpers below.
    QList<QCheckBox*> boxes() const { return m_table->findChildren<QCheckBox*>(QStringLiteral("changeSelected")); }
    QCheckBox* all() const { return m_table->findChild<QCheckBox*>(QStringLiteral("selectAllChanges")); }
    // Reads fullText(), since the text an elided label paints may be cut short by its width.
    QStringList descriptions() const
    {
        QStringList out;
        for (const ElidedLabel* label : m_table->findChildren<ElidedLabel*>(QStringLiteral("changeDescription")))
            if (!putAway(label))
                out << label->fullText();
        return out;
    }
    // Without the filter a replaced row that still awaits deletion would be counted, or clicked in
    // place of its successor.
    QList<ClickableRow*> editables() const
    {
        QList<ClickableRow*> out;
        for (ClickableRow* row : m_table->findChildren<ClickableRow*>(QStringLiteral("changeEditable")))
            if (!putAway(row))
                out << row;
        return out;
    }
    // The text area of the row whose description begins with `head`.
    ClickableRow* editable(const QString& head) const
    {
        // The first match wins, so `head` has to tell the rows apart. No match gives null, which
        // the tests pass straight to mouseClick(), so it must name a row that can be edited.
        for (ClickableRow* row : editables())
            if (row->accessibleName().startsWith(head))
                return row;
        return nullptr;
    }
    // Null means that no edit is open; the tests wait on this both ways, for the field to appear
    // and for it to go.
    QLineEdit* field() const
    {
        for (QLineEdit* edit : m_table->findChildren<QLineEdit*>(QStringLiteral("changeEdit")))
            if (!putAway(edit))
                return edit;
        return nullptr;
    }
    // Looks up by place in the array, not by the item's "index" value. A batch must still be
    // pending, as pending() is dereferenced unchecked; a position out of range gives an empty
    // object.
    QJsonObject pendingItem(int position) const
    {
        return m_state->pending()->value(QStringLiteral("items")).toArray().at(position).toObject();
    }

private Q_SLOTS:
    // Runs once before all tests; if the server does not start, Qt Test runs none of them and the
    // message carries the server's own error.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    // Brings the batch in through a sent message and its planted reply, so the table is built from
    // what the state itself took out of the answer.
    void init()
    {
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("assistant-reset"));
        const QJsonObject batch{{QStringLiteral("batch_id"), QStringLiteral("b-4")}, {QStringLiteral("items"), fourItems()}};
        // Planted after both resets, so that neither can drop it, and before send(), which needs
        // the answer ready.
        test::plantAnswer(m_server, QStringLiteral("/chat/message"),
                          {{QStringLiteral("success"), true}, {QStringLiteral("reply"), QStringLiteral("<p>Four changes</p>")},
                           {QStringLiteral("pending_changes"), batch}});
        m_state = std::make_unique<AiChatOverlayState>();
        m_state->openChat();
        m_state->setInput(QStringLiteral("four changes please"));
        test::runTask(m_state->send());
        // Guards the dereference in makeChangesTable() below: a failed check ends init() and the
        // test is not run.
        QVERIFY(m_state->pending());
        m_window = test::makeWindow({700, 700});
        m_table = assistant::makeChangesTable(*m_state, *m_state->pending(), m_window.get());
        // The table is sized by hand to fit the 700 pixel window; rows left without room could not
        // be hit by the simulated clicks.
        m_table->resize(600, m_table->sizeHint().height());
        // A child added to a window that is already visible stays hidden until it is shown itself.
        m_table->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The window goes first because its table was built on *m_state and must not outlive it. Left
    // to the destructors the order would be the reverse, as m_state is declared after m_window.
    void cleanup()
    {
        m_window.reset();
        m_state.reset();
    }

    // Four items, all selected; one unchecked clears the select-all box, which then selects
    // all again or none. The numbers count from one, a text index included, and the request
    // names the text index as a number.
    void selection()
    {
        QCOMPARE(m_table->findChild<QLabel*>(QStringLiteral("changesCount"))->text(), QStringLiteral("4 changes"));
        QCOMPARE(boxes().size(), 4);
        QVERIFY(all()->isChecked());
        for (QCheckBox* box : boxes())
            QVERIFY(box->isChecked());
        QStringList numbers;
        for (const QLabel* number : m_table->findChildren<QLabel*>(QStringLiteral("changeNumber")))
            numbers << number->text();
        // A number is the index plus one: 0 gives "1", and the text "2" gives "3".
        QCOMPARE(numbers, (QStringList{"1", "2", "3", "4"}));

        // Unchecks the item with index 1, leaving 0, 2 and 3 selected.
        QTest::mouseClick(boxes().at(1), Qt::LeftButton);
        QVERIFY(!m_state->selected().contains(1));
        QVERIFY(!all()->isChecked());
        // From a partial selection the first click on the box selects all four; the click after
        // that, from a full one, clears them.
        QTest::mouseClick(all(), Qt::LeftButton);
        // The set holds integers, so the text index "2" must have been converted to be found here
        // as 2.
        QCOMPARE(m_state->selected(), (QSet<int>{0, 1, 2, 3}));
        for (QCheckBox* box : boxes())
            QVERIFY(box->isChecked());
        QTest::mouseClick(all(), Qt::LeftButton);
        QVERIFY(m_state->selected().isEmpty());
        for (QCheckBox* box : boxes())
            QVERIFY(!box->isChecked());

        // Nothing selected: refused with a notice, the table stays.
        QSignalSpy notices(m_state.get(), &AiChatOverlayState::notice);
        m_table->findChild<QPushButton*>(QStringLiteral("applyChanges"))->click();
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Select at least one change"));
        QVERIFY(m_state->messages().last().pendingChanges);
        // The notice alone would not show that the batch was held back; the server's record does.
        QVERIFY(test::requestsTo(m_server, QStringLiteral("/api/chat/execute-batch")).isEmpty());

        QTest::mouseClick(boxes().at(2), Qt::LeftButton);
        // Called on the state directly and run as a task, so the request is on record before it is
        // read below.
        test::runTask(m_state->applyChanges());
        const QList<QJsonObject> sent = test::requestsTo(m_server, QStringLiteral("/api/chat/execute-batch"));
        // Exactly one request also confirms that the refused attempt sent nothing late.
        QCOMPARE(sent.size(), 1);
        // JSON comparison tells 2 from "2", so an index passed on as text would fail here.
        QCOMPARE(sent.first().value(QStringLiteral("body")).toObject().value(QStringLiteral("selected_indices")).toArray(),
                 QJsonArray{2});
    }

    // Only items whose correction reaches the server offer it. Enter saves into the pending
    // batch; Escape abandons; a press on another row first saves the open edit.
    void editing()
    {
        QCOMPARE(editables().size(), 2);  // the customer and the product
        QCOMPARE(m_table->findChildren<QLabel*>(QStringLiteral("changePencil")).size(), 2);

        QTest::mouseClick(editable(QStringLiteral("New customer")), Qt::LeftButton);
        // The field may appear and take focus only once events are processed, hence the wait.
        // Testing field() first keeps a missing one from being dereferenced.
        QTRY_VERIFY(field() && field()->hasFocus());
        QCOMPARE(field()->text(), QStringLiteral("Lilit"));
        QCOMPARE(m_table->findChild<QLabel*>(QStringLiteral("changeEditPrefix"))->text(), QStringLiteral("New customer: "));
        // Selecting all makes the typed text replace the old one instead of being added to it.
        field()->selectAll();
        QTest::keyClicks(field(), QStringLiteral("Ani Hovhannisyan"));
        QTest::keyClick(field(), Qt::Key_Escape);
        QTRY_VERIFY(!field());
        // The batch and the label are both checked, since abandoning must leave the data alone and
        // also bring the old text back on screen.
        QCOMPARE(pendingItem(0).value(QStringLiteral("description")).toString(), QStringLiteral("New customer: Lilit"));
        QVERIFY(descriptions().contains(QStringLiteral("New customer: Lilit")));

        QTest::mouseClick(editable(QStringLiteral("New customer")), Qt::LeftButton);
        QTRY_VERIFY(field() && field()->hasFocus());
        field()->selectAll();
        QTest::keyClicks(field(), QStringLiteral("Ani Hovhannisyan"));
        QTest::keyClick(field(), Qt::Key_Return);
        QTRY_VERIFY(descriptions().contains(QStringLiteral("New customer: Ani Hovhannisyan")));
        // The item began with a first name only, so this key exists only if the saved text was
        // split into names.
        QCOMPARE(pendingItem(0).value(QStringLiteral("params")).toObject().value(QStringLiteral("last_name")).toString(),
                 QStringLiteral("Hovhannisyan"));

        // The product's edit is open; a press on the customer row saves it, then opens that one.
        QTest::mouseClick(editable(QStringLiteral("Rename")), Qt::LeftButton);
        QTRY_VERIFY(field() && field()->hasFocus());
        field()->selectAll();
        QTest::keyClicks(field(), QStringLiteral("Green tea"));
        // No Enter is sent: "Green tea" is still just typed text at this point, and the press on
        // the other row has to save it.
        QTest::mouseClick(editable(QStringLiteral("New customer")), Qt::LeftButton);
        QTRY_COMPARE(pendingItem(1).value(QStringLiteral("params")).toObject().value(QStringLiteral("product_name")).toString(),
                     QStringLiteral("Green tea"));
        QCOMPARE(pendingItem(1).value(QStringLiteral("description")).toString(), QStringLiteral("Rename: Green tea"));
        QTRY_VERIFY(field() && field()->hasFocus());
        // An open, focused field could still be the product's; the text proves it is the
        // customer's, holding the name saved earlier.
        QCOMPARE(field()->text(), QStringLiteral("Ani Hovhannisyan"));
    }

    // The results view's header: green without failures, amber with one.
    void resultsHeader_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("tone");
        QTest::newRow("all good") << "success" << "success";
        QTest::newRow("a failure") << "failed" << "warning";
    }
    void resultsHeader()
    {
        QFETCH(QString, second);
        QFETCH(QString, tone);
        // The second result has a null description and no message, so its row must fall back to
        // the action name. The first has both, which are joined with a dash.
        const QJsonArray results{QJsonObject{{"status", "success"}, {"description", "A"}, {"message", "Done"}},
                                 QJsonObject{{"status", second}, {"action", "send_report"}, {"description", QJsonValue()}}};
        // Made without a parent, so the unique_ptr owns the view. It is not shown, as only texts
        // and a property are read.
        std::unique_ptr<QWidget> view(assistant::makeExecResultsView(results, nullptr));
        auto* line = view->findChild<QLabel*>(QStringLiteral("execResultLine"));
        QCOMPARE(line->property("tone").toString(), tone);
        QStringList rows;
        for (const QLabel* row : view->findChildren<QLabel*>(QStringLiteral("execResult")))
            rows << row->text();
        // The expected rows are the same for both data rows: success or failure changes the
        // header's tone, not these texts.
        QCOMPARE(rows, (QStringList{"A — Done", "send_report"}));
    }
};

// The tests create real widgets and need a QApplication, which QTEST_MAIN sets up when built with
// Qt Widgets.
QTEST_MAIN(ChangesTableTest)
#include "test_changes_table.moc"
