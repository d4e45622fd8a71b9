// The AI rule template catalogue of both rule forms: the chips of each channel's list (their
// count label, no reply or lead from a call), the texts looked up by the channel letter, a chip
// with one template handing it over at once, the picker of several (a card picks, Cancel and
// Escape pick nothing), and the texts following a change of the language.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/comms/email_rule_groups.h"
#include "screens/telephony/pbx_rule_groups.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/editors/rule_template_catalog.h"
#include "widgets/editors/rule_template_picker.h"
#include "widgets/views/chip.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Checks the rule template groups as plain data first, then as chips in a catalogue widget inside
// a test window. A click on a chip leads one of three ways: a single template goes straight to the
// callback, several open a modal picker, and none does nothing. The callback appends to m_picked,
// which the tests read to see what was handed over. Each test that needs the widget calls
// showCatalog first, and the window is torn down after every test.
QStringList idsOf(const QList<RuleTemplateGroup>& groups)
{
    QStringList ids;
    for (const RuleTemplateGroup& g : groups)
        ids.append(g.id);
    return ids;
}

// The result points into the list passed in, so that list must outlive it; an unknown id gives
// null. The callers dereference it without a check, after the full id lists have been compared.
const RuleTemplateGroup* groupOf(const QList<RuleTemplateGroup>& groups, const QString& id)
{
    for (const RuleTemplateGroup& g : groups) {
        if (g.id == id)
            return &g;
    }
    return nullptr;
}

}  // namespace

class RuleTemplateCatalogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so it is valid only from showCatalog until cleanup.
    RuleTemplateCatalog* m_catalog = nullptr;
    // One test object serves all the tests, so picks pile up here unless init clears them.
    QList<RuleTemplateVariation> m_picked;

    // Takes a function that builds the groups, not a finished list, so the texts can be fetched
    // again when the language changes.
    void showCatalog(RuleTemplateCatalog::Groups groups)
    {
        m_window = test::makeWindow({700, 600});
        m_catalog = new RuleTemplateCatalog(std::move(groups), [this](const RuleTemplateVariation& v) { m_picked.append(v); },
                                            m_window.get());
        m_catalog->setGeometry(0, 0, 700, 200);
        m_catalog->show();
    }

    // Looks the chip up afresh at each call, so a test does not depend on the same widget
    // surviving a language change. The result is null when the group has no chip.
    Chip* chip(const QString& groupId) { return m_catalog->findChild<Chip*>(QStringLiteral("ruleTemplate_") + groupId); }

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        m_picked.clear();
    }
    // Qt Test calls this after a failed test too, so no window is left over for the next one.
    void cleanup() { m_window.reset(); }

    void listsOfBothChannels()
    {
        const QList<RuleTemplateGroup> email = emailRuleActionGroups();
        const QList<RuleTemplateGroup> pbx = pbxRuleActionGroups();
        // The order is compared as well as the content. The call list has 9 groups against 11 for
        // e-mail, without the reply and lead entries.
        QCOMPARE(idsOf(email), (QStringList{"send_reply", "create_lead", "update_contact", "add_note", "add_tag", "assign_contact",
                                            "convert_lead", "create_task", "create_request", "create_notification", "set_summary"}));
        QCOMPARE(idsOf(pbx), (QStringList{"create_task", "create_request", "create_notification", "add_note", "add_tag",
                                          "update_contact", "assign_contact", "convert_lead", "set_summary"}));
        // The count appears only when there is a choice: three variations give "· 3", while the
        // single one of add_tag gives the bare name.
        QCOMPARE(ruleTemplateChipText(*groupOf(email, "create_task")), QStringLiteral("Create task · 3"));
        QCOMPARE(ruleTemplateChipText(*groupOf(pbx, "create_task")), QStringLiteral("Create task · 4"));
        QCOMPARE(ruleTemplateChipText(*groupOf(email, "add_tag")), QStringLiteral("Add tag"));
        // This variation is the one the e-mail group lacks, which explains 4 against 3. Its place
        // matters too, as the picker shows the cards in list order.
        QCOMPARE(groupOf(pbx, "create_task")->variations.at(2).id, QStringLiteral("task_callback"));
        // Every text is found in the tables: a missing key would come back as the key itself.
        for (const QList<RuleTemplateGroup>* list : {&email, &pbx}) {
            for (const RuleTemplateGroup& g : *list) {
                QVERIFY2(!g.name.startsWith("ruleTpl.") && !g.description.startsWith("ruleTpl."), qPrintable(g.id));
                for (const RuleTemplateVariation& v : g.variations) {
                    for (const QString& text : {v.name, v.description, v.ruleName, v.instructions})
                        QVERIFY2(!text.isEmpty() && !text.startsWith("ruleTpl."), qPrintable(v.id));
                }
            }
        }
    }

    void instructionsFollowTheChannel()
    {
        // Both groups are built from the same ids and differ only in the channel letter. The
        // letter selects the instructions, while the rule name is shared by both channels.
        const RuleTemplateGroup e = ruleTemplateGroup("add_tag", "label", Qt::green, "e", {"tag_generic"});
        const RuleTemplateGroup p = ruleTemplateGroup("add_tag", "label", Qt::green, "p", {"tag_generic"});
        QCOMPARE(e.variations.at(0).ruleName, QStringLiteral("Add a tag to the contact"));
        QCOMPARE(e.variations.at(0).ruleName, p.variations.at(0).ruleName);
        QCOMPARE(e.variations.at(0).instructions, i18n::tr("ruleTpl.e.tag_generic.t"));
        QCOMPARE(p.variations.at(0).instructions, i18n::tr("ruleTpl.p.tag_generic.t"));
        // Guards the two comparisons above, which would also pass if both keys held the same text.
        QVERIFY(e.variations.at(0).instructions != p.variations.at(0).instructions);
    }

    void oneTemplatePicksAtOnce()
    {
        showCatalog(emailRuleActionGroups);
        QVERIFY(chip("add_tag"));
        QCOMPARE(chip("add_tag")->toolTip(), QStringLiteral("Attach a tag to the contact"));
        QTest::mouseClick(chip("add_tag"), Qt::LeftButton);
        // Read directly after the click, without waiting: the callback must have run by the time
        // the click returns.
        QCOMPARE(m_picked.size(), 1);
        QCOMPARE(m_picked.at(0).id, QStringLiteral("tag_generic"));
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    // Another language relabels the title and the chips, and a chip then hands over the template
    // in that language.
    void followsTheLanguage()
    {
        showCatalog(emailRuleActionGroups);
        // Runs the language change to its end before anything is compared, as setLanguage hands
        // back a task.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(m_catalog->findChild<QLabel*>("ruleTemplateTitle")->text(), i18n::tr("ruleTpl.title"));
        QCOMPARE(chip("add_tag")->text(), i18n::tr("ruleTpl.g.add_tag"));
        // The expected texts are looked up after the switch, so they would match even if
        // everything had stayed English. This inequality shows that the language really changed.
        QVERIFY(chip("add_tag")->text() != QStringLiteral("Add tag"));
        QCOMPARE(chip("add_tag")->toolTip(), i18n::tr("ruleTpl.g.add_tag.d"));
        QTest::mouseClick(chip("add_tag"), Qt::LeftButton);
        QCOMPARE(m_picked.size(), 1);
        // The template handed over must carry the new texts as well; relabelling the chips alone
        // would still give the English rule name here.
        QCOMPARE(m_picked.at(0).ruleName, i18n::tr("ruleTpl.v.tag_generic.n"));
        QCOMPARE(m_picked.at(0).instructions, i18n::tr("ruleTpl.e.tag_generic.t"));
        QVERIFY(m_picked.at(0).ruleName != QStringLiteral("Add a tag to the contact"));
    }

    void emptyGroupDoesNothing()
    {
        // A group without variations still gets a chip, but a click on it neither calls back nor
        // opens a picker.
        showCatalog([] { return QList<RuleTemplateGroup>{ruleTemplateGroup("add_tag", "label", Qt::green, "e", {})}; });
        QTest::mouseClick(chip("add_tag"), Qt::LeftButton);
        QVERIFY(m_picked.isEmpty());
        QVERIFY(!ModalLayer::topmost(m_window.get()));
    }

    void pickerOfSeveral_data()
    {
        QTest::addColumn<bool>("pbx");
        QTest::addColumn<QString>("press");  // a variation id, "cancel" or "escape"
        QTest::addColumn<QStringList>("cards");
        // The expected cards from first to last; the call list has the callback card in third
        // place.
        const QStringList email{"task_generic", "task_urgent", "task_quote_followup"};
        const QStringList pbx{"task_generic", "task_urgent", "task_callback", "task_quote_followup"};
        QTest::newRow("e-mail, second card") << false << "task_urgent" << email;
        QTest::newRow("PBX, callback") << true << "task_callback" << pbx;
        QTest::newRow("cancel") << false << "cancel" << email;
        QTest::newRow("escape") << true << "escape" << pbx;
    }
    void pickerOfSeveral()
    {
        QFETCH(bool, pbx);
        QFETCH(QString, press);
        QFETCH(QStringList, cards);
        showCatalog(pbx ? pbxRuleActionGroups : emailRuleActionGroups);
        QTest::mouseClick(chip("create_task"), Qt::LeftButton);
        ModalLayer* picker = test::awaitDialog(m_window.get());
        QVERIFY(picker);
        // Opening the picker must not pick anything by itself, not even the card that gets the
        // focus.
        QVERIFY(m_picked.isEmpty());
        auto* title = picker->findChild<QLabel*>("ruleTemplatePickerTitle");
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Choose a variation — Create task"));
        QStringList shown;
        // Cards are recognised by their name prefix and the rest of the name is the variation id.
        // Collecting them all catches extra, missing and misplaced cards in one comparison.
        for (QWidget* w : picker->findChildren<QWidget*>()) {
            if (w->objectName().startsWith("ruleVariation_"))
                shown.append(w->objectName().mid(int(qstrlen("ruleVariation_"))));
        }
        QCOMPARE(shown, cards);
        // The keyboard starts on the first card.
        TRY_FOCUS(picker->findChild<QWidget*>("ruleVariation_task_generic"));
        // Escape is sent to whichever widget has the focus, so it relies on the focus check just
        // above. Cancel and the cards are clicked directly.
        if (press == u"cancel")
            QTest::mouseClick(picker->findChild<QPushButton*>("ruleTemplatePickerCancel"), Qt::LeftButton);
        else if (press == u"escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(picker->findChild<QWidget*>("ruleVariation_" + press), Qt::LeftButton);
        // All three ways must close the picker. Waiting for that first gives a wrong pick on
        // Cancel or Escape time to show up.
        QTRY_VERIFY(!ModalLayer::topmost(m_window.get()));
        if (press == u"cancel" || press == u"escape") {
            QVERIFY(m_picked.isEmpty());
        } else {
            // Polled, because the pick may arrive only after the layer has gone; exactly one is
            // expected.
            QTRY_COMPARE(m_picked.size(), 1);
            QCOMPARE(m_picked.at(0).id, press);
        }
    }
};

QTEST_MAIN(RuleTemplateCatalogTest)
#include "test_rule_template_catalog.moc"
