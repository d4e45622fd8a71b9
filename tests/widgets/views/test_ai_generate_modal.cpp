// The AI generation dialog against the stand-in: the request it sends (the caller's body key,
// the trimmed extra text), the answer it hands back, a failure shown and cleared by the next
// try, and no way of closing it while a request runs. Then the four tile lists as data.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/tables.h"
#include "utils/spawn.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/views/ai_generate_modal.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// Written without "/api/v1". The planted answers add that prefix themselves, while the delay
// control and the list of sent requests take the bare path.
const QString kCampaignsAi = QStringLiteral("/marketing-posts/campaigns/generate-ai");
const QString kSmsAi = QStringLiteral("/sms-templates/generate-ai");

// What the dialog gave its caller, once it closed.
struct Outcome {
    // Needed beside the answer, because an empty answer alone could mean either a dialog closed
    // without a result or one that is still open.
    bool closed = false;
    std::optional<QJsonObject> answer;
};

// Everything the coroutine uses after its wait is held by value, and the outcome is shared, so it
// stays valid whichever of the test and the coroutine lets go first.
QCoro::Task<> openInto(QWidget* context, QString endpoint, QString bodyKey, QList<AiTileDef> tiles,
                       std::shared_ptr<Outcome> out)
{
    auto shown = showAiGenerateModal(context, endpoint, QStringLiteral("Wishes"), QStringLiteral("mkt2.ccat."), bodyKey,
                                     QStringLiteral("Pick one"), tiles, QStringLiteral("Generate it"));
    // The answer is stored before closed is set, so a test that waits for closed can read the
    // answer straight away.
    out->answer = co_await std::move(shown);
    out->closed = true;
}

}  // namespace

class AiGenerateModalTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<Outcome> m_outcome;
    // Not owned. It is of use only while the dialog is open, so cleanup() clears it for the next
    // test.
    ModalLayer* m_layer = nullptr;

    // Opens the dialog over a fresh window; false when it did not appear.
    bool open(const QString& endpoint = kCampaignsAi, const QString& bodyKey = QStringLiteral("category"),
              QSize window = {900, 800})
    {
        m_window = test::makeWindow(window);
        m_outcome = std::make_shared<Outcome>();
        // The dialog is put up before the coroutine first waits, so the topmost layer can be read
        // on the next line. The outcome is renewed beforehand, so an earlier test's result cannot
        // be mistaken for this one's.
        spawn(openInto(m_window.get(), endpoint, bodyKey, campaignAiTiles(), m_outcome));
        m_layer = ModalLayer::topmost(m_window.get());
        return m_layer != nullptr;
    }
    // Reached through the layer, so call it only while the dialog exists; after a close use the
    // outcome instead.
    AiGenerateState* state() const { return m_layer->findChild<AiGenerateView*>()->state(); }
    template <typename W>
    W* child(const char* name) const { return m_layer->findChild<W*>(QString::fromLatin1(name)); }
    // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test carries on with its next line.
    void clickTile(const char* key) const
    {
        auto* tile = m_layer->findChild<QAbstractButton*>(QStringLiteral("aiTile_") + QString::fromLatin1(key));
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
    }
    QList<QJsonObject> posts(const QString& endpoint) { return test::sent(m_server, QStringLiteral("POST"), endpoint); }

private Q_SLOTS:
    // One server serves the whole class, while init() resets before each test and each data row.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetInEnglish(m_server)); }
    void cleanup()
    {
        // The order of the conditions matters: without a layer, or once the dialog has closed,
        // state() must not be reached. A dialog that is still busy refuses to close, so it is left
        // to finish by itself.
        if (m_layer && !m_outcome->closed && !state()->busy())
            m_layer->closeWithoutValue();
        // Waits for the coroutine to end before the window goes. The outcome is not cleared
        // between tests, so for a test that opens no dialog this passes at once, on either no
        // outcome or one already closed.
        QTRY_VERIFY(!m_outcome || m_outcome->closed);
        m_window.reset();
        m_layer = nullptr;
    }

    void opensAfreshWithoutAChoice()
    {
        QVERIFY(open());
        // Tiles are named "aiTile_" plus their key, so the pattern counts the tiles and leaves out
        // the dialog's other buttons.
        QCOMPARE(m_layer->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^aiTile_"))).size(), 20);
        QVERIFY(!child<QPushButton>("aiGenerate")->isEnabled());
        // Asks whether the label is hidden within the layer, whatever the state of the window
        // around it.
        QVERIFY(!child<QLabel>("aiError")->isVisibleTo(m_layer));
        QVERIFY(!child<QProgressBar>("aiProgress")->isVisibleTo(m_layer));
        QCOMPARE(child<QPlainTextEdit>("aiInfo")->placeholderText(), QStringLiteral("Wishes"));
        // The keyboard starts in the dialog's one field, as every dialog opens in its first field,
        // not on the header's close button.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("aiInfo"));
    }

    // Without a tile nothing is sent, whichever way Generate is asked for.
    void noTileSendsNothing()
    {
        QVERIFY(open());
        QTest::keyClicks(child<QPlainTextEdit>("aiInfo"), "summer");
        QTest::mouseClick(child<QPushButton>("aiGenerate"), Qt::LeftButton);
        // Goes past the disabled button and asks the state directly, which must refuse too when no
        // tile is chosen.
        QVERIFY(!test::runTask(state()->generate()));
        QVERIFY(!state()->busy());
        QVERIFY(posts(kCampaignsAi).isEmpty());
        QCOMPARE(ModalLayer::topmost(m_window.get()), m_layer);
    }

    // The rows vary the endpoint, the name of the body key and the typed text. The tile is the
    // same in both, so "flash_sale" appears under "category" in one and under "templateType" in
    // the other.
    void sendsTheChoiceAndHandsBackTheEnvelope_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("bodyKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("campaign, text trimmed") << kCampaignsAi << "category" << "  for students\n"
                                                << QByteArray(R"({"category":"flash_sale","additionalInfo":"for students"})");
        // Blank text is still sent, as an empty additionalInfo, and does not drop the key from the
        // body.
        QTest::newRow("template, blank text") << kSmsAi << "templateType" << " \n\t "
                                              << QByteArray(R"({"templateType":"flash_sale","additionalInfo":""})");
    }
    void sendsTheChoiceAndHandsBackTheEnvelope()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, bodyKey);
        QFETCH(QString, typed);
        QFETCH(QByteArray, body);
        // The caller receives this whole object, with success and message, and not just the part
        // under "data".
        const QJsonObject planted{{"success", true}, {"data", QJsonObject{{"id", 77}}}, {"message", "Made"}};
        test::plantAnswer(m_server, QStringLiteral("/api/v1") + endpoint, planted, 201);
        QVERIFY(open(endpoint, bodyKey));
        // A first choice that the second must undo: the checks below want one tile checked and the
        // other released.
        clickTile("event");
        clickTile("flash_sale");
        QVERIFY(m_layer->findChild<QAbstractButton*>(QStringLiteral("aiTile_flash_sale"))->isChecked());
        QVERIFY(!m_layer->findChild<QAbstractButton*>(QStringLiteral("aiTile_event"))->isChecked());
        clickTile("flash_sale");  // the chosen tile again stays chosen
        QVERIFY(m_layer->findChild<QAbstractButton*>(QStringLiteral("aiTile_flash_sale"))->isChecked());
        child<QPlainTextEdit>("aiInfo")->setPlainText(typed);
        QTest::mouseClick(child<QPushButton>("aiGenerate"), Qt::LeftButton);
        QTRY_VERIFY(m_outcome->closed);
        QCOMPARE(m_outcome->answer, std::optional<QJsonObject>(planted));
        const QList<QJsonObject> sent = posts(endpoint);
        QCOMPARE(sent.size(), 1);
        // Compared as raw text, so the order of the keys counts as well. A QJsonObject would write
        // its keys sorted, with additionalInfo first, whereas here the caller's key leads.
        QCOMPARE(sent.first().value("body_text").toString().toUtf8(), body);
    }

    // A failure shows its text and keeps the choice and the text; the next Generate hides it at
    // once and shows the progress instead. Choosing another tile leaves it shown.
    void failureShownUntilTheNextGenerate()
    {
        // The planted failure answers the first request only. The second Generate below gets the
        // server's own successful answer, made for the tile chosen by then.
        test::plantAnswer(m_server, QStringLiteral("/api/v1") + kCampaignsAi,
                          {{"success", false}, {"error", "The AI is busy"}}, 503);
        QVERIFY(open());
        clickTile("webinar");
        QTest::keyClicks(child<QPlainTextEdit>("aiInfo"), "online");
        QTest::mouseClick(child<QPushButton>("aiGenerate"), Qt::LeftButton);
        auto* error = child<QLabel>("aiError");
        QTRY_VERIFY(error->isVisibleTo(m_layer));
        QCOMPARE(error->text(), QStringLiteral("The AI is busy"));
        // Plain text, so any markup in a server's message is shown as characters and not
        // interpreted.
        QCOMPARE(error->textFormat(), Qt::PlainText);
        QVERIFY(!m_outcome->closed);
        QCOMPARE(state()->selected(), std::optional<QString>(QStringLiteral("webinar")));
        QCOMPARE(child<QPlainTextEdit>("aiInfo")->toPlainText(), QStringLiteral("online"));
        QVERIFY(child<QPushButton>("aiGenerate")->isEnabled());
        // After a failure the keyboard is on Generate, ready for another try.
        TRY_FOCUS(child<QPushButton>("aiGenerate"));

        clickTile("survey");
        QVERIFY(error->isVisibleTo(m_layer));

        // Holds the second answer back for 600 ms, so that the busy state can be checked before
        // the dialog closes.
        test::controlOk(m_server, "delay-next", {{"path", kCampaignsAi}, {"ms", 600}});
        QTest::mouseClick(child<QPushButton>("aiGenerate"), Qt::LeftButton);
        // Checked with no waiting in between: the click itself must hide the old error and bring
        // up the progress.
        QVERIFY(state()->busy());
        QVERIFY(!error->isVisibleTo(m_layer));
        QVERIFY(child<QProgressBar>("aiProgress")->isVisibleTo(m_layer));
        QVERIFY(child<QLabel>("aiGenerating")->isVisibleTo(m_layer));
        QVERIFY(!child<QPushButton>("aiGenerate")->isEnabled());
        QTRY_VERIFY(m_outcome->closed);
        QVERIFY(m_outcome->answer.has_value());
        QCOMPARE(m_outcome->answer->value("data").toObject().value("campaign_name").toString(),
                 QStringLiteral("Tell us what you think"));
        // The failed request and the retry; choosing another tile in between sent nothing.
        QCOMPARE(posts(kCampaignsAi).size(), 2);
    }

    // In a narrow window the dialog scrolls. A failure that arrives while the user is in another
    // window still leaves the error and Generate in sight.
    void failureInANarrowWindowIsInSight()
    {
        test::plantAnswer(m_server, QStringLiteral("/api/v1") + kCampaignsAi,
                          {{"success", false}, {"error", "The AI service is busy. Try again in a minute, please."}}, 503);
        // The delay leaves time to take the activation away and scroll back up before the failure
        // arrives.
        test::controlOk(m_server, "delay-next", {{"path", kCampaignsAi}, {"ms", 300}});
        QVERIFY(open(kCampaignsAi, QStringLiteral("category"), {380, 880}));
        auto* area = m_layer->findChild<QScrollArea*>(QStringLiteral("modalScroll"));
        QVERIFY(area);
        // Makes sure that the content really is taller than the view. Without that, everything
        // would be in sight and the checks at the end would prove nothing.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        clickTile("flash_sale");
        auto* generate = child<QPushButton>("aiGenerate");
        QTest::mouseClick(generate, Qt::LeftButton);
        QVERIFY(state()->busy());
        // With no active window the button cannot gain the keyboard focus, so bringing it into
        // sight must not depend on that.
        QApplication::setActiveWindow(nullptr);
        area->verticalScrollBar()->setValue(0);
        auto* error = child<QLabel>("aiError");
        QTRY_VERIFY(error->isVisibleTo(m_layer));
        // Takes the widget's rectangle in viewport coordinates and wants all of it inside. In a
        // view 300 high, a button 40 high at y 280 reaches down to 319 and does not count.
        const auto inSight = [area](QWidget* w) {
            const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            return area->viewport()->rect().contains(shown);
        };
        // Waits, because the scrolling may come after the error is shown. The error is then
        // checked in the same position, so both must fit in the view together.
        QTRY_VERIFY(inSight(generate));
        QVERIFY(inSight(error));
    }

    // While the request runs: Escape, a click outside, the header's close button and a close
    // asked for from outside are all refused, and the answer still reaches the caller.
    void cannotBeClosedWhileBusy()
    {
        QVERIFY(open());
        clickTile("referral");
        // Long enough for all the attempts to close below to happen while the request is still
        // running.
        test::controlOk(m_server, "delay-next", {{"path", kCampaignsAi}, {"ms", 1500}});
        QTest::mouseClick(child<QPushButton>("aiGenerate"), Qt::LeftButton);
        QVERIFY(state()->busy());
        auto* close = child<QToolButton>("dialogHeaderClose");
        QVERIFY(!close->isEnabled());
        QTest::keyClick(m_layer, Qt::Key_Escape);
        // The click goes to the layer's own corner, outside the dialog's content.
        QTest::mouseClick(m_layer, Qt::LeftButton, {}, QPoint(4, 4));
        // click() on a disabled button does nothing, so this goes with the check above that the
        // button is disabled.
        close->click();
        QVERIFY(!m_layer->requestClose());
        // Asks from a widget inside the dialog, the way content would close the dialog it stands
        // in.
        QVERIFY(!requestCloseDialog(child<QPlainTextEdit>("aiInfo")));
        QVERIFY(!m_outcome->closed);
        QCOMPARE(ModalLayer::topmost(m_window.get()), m_layer);
        // Allows 8 seconds instead of the usual 5, as the answer alone is held back for 1.5.
        QTRY_VERIFY_WITH_TIMEOUT(m_outcome->closed, 8000);
        QVERIFY(m_outcome->answer.has_value());
        QVERIFY(m_outcome->answer->value("success").toBool());
    }

    // Idle, the dialog closes without an answer by Escape or its close button.
    void closedIdleGivesNothing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("escape") << true;
        QTest::newRow("close button") << false;
    }
    void closedIdleGivesNothing()
    {
        QFETCH(bool, byEscape);
        QVERIFY(open());
        // A tile is chosen first, to show that a choice without Generate is neither sent nor
        // handed back.
        clickTile("event");
        if (byEscape)
            QTest::keyClick(m_layer, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QToolButton>("dialogHeaderClose"), Qt::LeftButton);
        QTRY_VERIFY(m_outcome->closed);
        QVERIFY(!m_outcome->answer.has_value());
        QVERIFY(posts(kCampaignsAi).isEmpty());
    }

    // Each list: 20 tiles, distinct keys, a glyph each, and a label in every language under its
    // prefix.
    void tileListsAreComplete_data()
    {
        QTest::addColumn<QString>("prefix");
        // An index into the array of lists in the test, so the rows and that array must keep the
        // same order.
        QTest::addColumn<int>("which");
        QTest::newRow("posts") << "mkt2.pcat." << 0;
        QTest::newRow("campaigns") << "mkt2.ccat." << 1;
        QTest::newRow("e-mail templates") << "mkt2.ttype." << 2;
        QTest::newRow("sms and viber templates") << "mkt2.ttype." << 3;
    }
    void tileListsAreComplete()
    {
        QFETCH(QString, prefix);
        QFETCH(int, which);
        // Pointers to the lists themselves, so nothing is copied; the order is that of the "which"
        // column.
        const QList<AiTileDef>* lists[] = {&postAiTiles(), &campaignAiTiles(), &emailTemplateAiTiles(),
                                           &smsViberTemplateAiTiles()};
        const QList<AiTileDef>& tiles = *lists[which];
        QCOMPARE(tiles.size(), 20);
        QSet<QString> keys;
        const i18n::Tables& tables = i18n::Tables::instance();
        for (const AiTileDef& tile : tiles) {
            // Keys must differ within a list because a tile is found by its key and the key is
            // what the request carries.
            QVERIFY2(!keys.contains(tile.key), qPrintable(tile.key));
            keys.insert(tile.key);
            QVERIFY(!tile.icon.isEmpty());
            for (int lang = 0; lang < i18n::kLanguageCount; ++lang) {
                // The table's index is one less than the constant. The text is looked up under
                // prefix and key joined, such as "mkt2.ccat." and "flash_sale". A missing entry
                // gives an empty string, so it fails the same check as a blank label.
                const QString text = tables.texts(i18n::Tables::kMarketingTable - 1, lang).value(prefix + tile.key);
                QVERIFY2(!text.isEmpty(), qPrintable(prefix + tile.key + QStringLiteral(" in ") + i18n::langCode(lang)));
            }
        }
    }
};

QTEST_MAIN(AiGenerateModalTest)
#include "test_ai_generate_modal.moc"
