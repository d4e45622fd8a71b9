// The upload queue: each file once, removal of pending files, the uploads in queue order with one
// failure not stopping the rest, the fields sent with every file (blank ones left out), a dialog
// closed mid-way sending nothing more, and the dialog against the stand-in with its summary and
// what Close gives back. Also the AI image dialog's state: a failure goes back to the choices.

#include "app_fixture.h"
#include "dialog_probe.h"
#include "task_runner.h"

#include "api/api_exception.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/website/media_ai_dialog.h"
#include "screens/website/media_upload_dialog.h"
#include "screens/website/media_upload_state.h"
#include "utils/spawn.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/card_grid.h"

#include <QComboBox>
#include <QCoroSignal>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvo;

namespace {

// Holds uploads until it opens.
class Gate : public QObject {
    Q_OBJECT
public:
    // Filled before the wait begins, so a path listed here means that its upload has started, not
    // that it has ended.
    QStringList sent;
    // Raised before a "bad" path throws, so failed uploads are counted too.
    int ended = 0;  // uploads that came back
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    // One emission frees the uploads waiting at that moment; an upload that begins later needs the
    // next one.
    void opened();
};

// A held upload: waits for the gate, then fails for a path containing "bad".
QCoro::Task<QJsonObject> heldUpload(QPointer<Gate> gate, QString path)
{
    // Without a gate the upload does not wait. The pointer is checked again after the wait,
    // because the gate may be destroyed while the coroutine is suspended. The path is taken by
    // value, since a reference could outlive what it refers to.
    if (gate) {
        gate->sent.append(path);
        co_await qCoro(gate.data(), &Gate::opened);
        if (gate)
            ++gate->ended;
    }
    // Thrown inside a coroutine, the exception reaches whoever awaits the task, just as a refused
    // request would.
    if (path.contains(QLatin1String("bad")))
        throw ApiException(QStringLiteral("Not allowed"), 415);
    co_return QJsonObject{{QStringLiteral("success"), true}};
}

// The AI image request of a test: records the body, fails while `*fail`.
QCoro::Task<QJsonObject> fakeGenerate(QList<QJsonObject>* bodies, const bool* fail, QJsonObject body)
{
    // Recorded before the failure is decided, so refused requests are listed as well. Both
    // pointers lead to locals of the test, which have to outlive the task.
    bodies->append(body);
    if (*fail)
        throw ApiException(QStringLiteral("The generator is busy"), 503);
    co_return QJsonObject{{QStringLiteral("success"), true}};
}

// Gives the states as numbers in text form, so that one comparison covers the whole queue and a
// mismatch prints readably. It depends on the order of the UpState values: in the test below 2 is
// an uploaded entry and 3 a failed one.
QStringList statesOf(const MediaUploadState& state)
{
    QStringList out;
    for (const UploadEntry& e : state.entries())
        out.append(QString::number(int(e.state)));
    return out;
}

}  // namespace

// The queue tests replace the sending with setUploader and the AI state test with setSender, so
// they control when an answer comes and what it is. The upload dialog test alone signs in and
// sends real files to m_server.
class MediaUploadTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { test::resetApp(); }

    void queueTakesEachFileOnce()
    {
        // Four paths, one repeated and one empty, leave two entries.
        MediaUploadState state({"/tmp/a.png", "/tmp/b.pdf", "/tmp/a.png", ""}, std::nullopt);
        QCOMPARE(state.entries().size(), 2);
        QCOMPARE(state.entries().at(1).name(), QStringLiteral("b.pdf"));
        // addPaths tells whether anything was added. A lone known path gives false; of the next
        // three a.png is known already, so two go in and the queue grows from 2 to 4.
        QVERIFY(!state.addPaths({"/tmp/b.pdf"}));
        QVERIFY(state.addPaths({"/tmp/c.txt", "/tmp/a.png", "plain-name"}));
        QCOMPARE(state.entries().size(), 4);
        QCOMPARE(state.entries().at(3).name(), QStringLiteral("plain-name"));
        state.remove(0);
        QCOMPARE(state.entries().first().path, QStringLiteral("/tmp/b.pdf"));
        // An index past the end is ignored: the three entries stay.
        state.remove(42);
        QCOMPARE(state.entries().size(), 3);
        while (!state.entries().isEmpty())
            state.remove(0);
        QVERIFY(!state.canStart());
    }

    void fields_data()
    {
        QTest::addColumn<qint64>("category");  // 0 = none
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("nothing") << qint64(0) << "" << "" << QVariantMap{};
        // Spaces and tabs count as blank, and a blank field's key is absent rather than sent with
        // an empty value.
        QTest::newRow("blanks left out") << qint64(0) << "   " << " \t " << QVariantMap{};
        QTest::newRow("trimmed") << qint64(0) << " Shop front " << " Spring sale  "
                                 << QVariantMap{{"alt_text", "Shop front"}, {"description", "Spring sale"}};
        // Field values are text, so the id 12 goes out as "12".
        QTest::newRow("category") << qint64(12) << "" << "" << QVariantMap{{"category_id", "12"}};
    }
    void fields()
    {
        QFETCH(qint64, category);
        QFETCH(QString, alt);
        QFETCH(QString, description);
        QFETCH(QVariantMap, expected);
        MediaUploadState state({"/tmp/a.png"}, category ? std::optional(category) : std::nullopt);
        QVariantMap sent;
        const QMap<QString, QString> fields = state.fields(alt, description);
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            sent.insert(it.key(), it.value());
        QCOMPARE(sent, expected);
    }

    void uploadsInOrderAndAFailureDoesNotStopTheRest()
    {
        Gate gate;
        MediaUploadState state({"/tmp/1.png", "/tmp/bad.exe", "/tmp/3.png"}, 4);
        QList<QMap<QString, QString>> fieldsSent;
        // The lambda is not a coroutine itself; it hands back heldUpload's task, so its captures
        // are not needed once it has returned.
        state.setUploader([&gate, &fieldsSent](QString path, QMap<QString, QString> fields) {
            fieldsSent.append(fields);
            return heldUpload(&gate, std::move(path));
        });
        // The two checks that follow do not poll, so start() must have marked the queue as running
        // before its first wait.
        spawn(state.start(QStringLiteral("alt"), QString()));
        QVERIFY(state.uploading());
        QVERIFY(!state.canStart());
        for (int i = 0; i < 3; ++i) {
            // The gate may open only when upload i is waiting at it. A signal sent earlier would
            // reach nobody, and the upload would then hang.
            QTRY_COMPARE(gate.sent.size(), i + 1);
            QCOMPARE(state.entries().at(i).state, UpState::uploading);
            // Nothing can change the queue while it runs.
            state.remove(2);
            // Had either call worked, 3.png would be missing from gate.sent or late.png would be
            // in it; the list compared after the loop shows neither happened.
            QVERIFY(!state.addPaths({"/tmp/late.png"}));
            gate.open();
        }
        QTRY_VERIFY(state.finished());
        QVERIFY(!state.uploading());
        QCOMPARE(gate.sent, (QStringList{"/tmp/1.png", "/tmp/bad.exe", "/tmp/3.png"}));
        // The refusal marks its own entry alone: the file after it still goes up, and doneCount()
        // leaves the failed one out, giving 2 of 3.
        QCOMPARE(statesOf(state), (QStringList{"2", "3", "2"}));
        QCOMPARE(state.entries().at(1).error.value_or(QString()), QStringLiteral("Not allowed"));
        QCOMPARE(state.doneCount(), 2);
        // The category given to the constructor and the alt text go with each file, while the
        // empty description is left out.
        for (const auto& f : fieldsSent)
            QCOMPARE(f, (QMap<QString, QString>{{"category_id", "4"}, {"alt_text", "alt"}}));
        // Once finished it runs no more.
        test::runTask(state.start(QString(), QString()));
        QCOMPARE(gate.sent.size(), 3);
    }

    void closedMidwaySendsNothingMore()
    {
        Gate gate;
        // Made with new so that it can be deleted while start() is suspended in the first upload,
        // as happens when the dialog is closed.
        auto* state = new MediaUploadState({"/tmp/1.png", "/tmp/2.png"}, std::nullopt);
        state->setUploader([&gate](QString path, QMap<QString, QString>) { return heldUpload(&gate, std::move(path)); });
        spawn(state->start(QString(), QString()));
        QTRY_COMPARE(gate.sent.size(), 1);
        // The state goes first and the gate opens after it, so the upload returns to a start()
        // whose state no longer exists. It must notice this before touching the entries or sending
        // 2.png.
        delete state;
        gate.open();
        // Only when the first upload has come back does the count of sent files prove that no
        // second one followed.
        QTRY_COMPARE(gate.ended, 1);
        QCOMPARE(gate.sent.size(), 1);
    }

    // The dialog against the stand-in: "refused.txt" is always refused.
    void dialogUploadsAndCloseTellsWhetherAnyWentUp_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("result");
        // The summary gives successes over files, and one success is enough for a true result: 2/3
        // gives true, 0/1 false.
        QTest::newRow("one of three fails") << QStringList{"a.png", "refused.txt", "c.pdf"} << "2/3" << true;
        QTest::newRow("all fail") << QStringList{"refused.txt"} << "0/1" << false;
    }
    void dialogUploadsAndCloseTellsWhetherAnyWentUp()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, summary);
        QFETCH(bool, result);
        QVERIFY(test::resetInEnglish(m_server));
        test::controlOk(m_server, QStringLiteral("media-reset"));
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < files.size(); ++i) {
            // Each in a folder of its own: the same name twice is two files.
            QVERIFY(QDir(dir.path()).mkpath(QString::number(i)));
            const QString path = dir.filePath(QString::number(i) + QLatin1Char('/') + files.at(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("content of " + files.at(i).toUtf8());
            paths.append(path);
        }
        // A category's name may stand under "category_name" or "name", so the dialog is given one
        // of each.
        const QList<QJsonObject> categories{{{"id", 1}, {"category_name", "Products"}}, {{"id", 2}, {"name", "Banners"}}};
        auto window = test::makeWindow();
        // Begins as the opposite of the expected result, so the last comparison cannot pass unless
        // the dialog's answer was really written.
        bool closedWith = !result;
        bool closed = false;
        QCoro::Task<bool> shown = showUploadDialog(window.get(), paths, categories, 1);
        // This lambda is a coroutine, so it captures nothing: its parameters are kept in the
        // coroutine's own frame, while captures would be lost with the lambda. The two pointers
        // lead to locals, and the test waits for "closed" before leaving.
        const auto watch = [](QCoro::Task<bool> task, bool* value, bool* done) -> QCoro::Task<> {
            *value = co_await std::move(task);
            *done = true;
        };
        spawn(watch(std::move(shown), &closedWith, &closed));
        QVERIFY(test::awaitDialog(window.get()));
        auto* category = test::inDialog<QComboBox>(window.get(), "category");
        QVERIFY(category);
        QCOMPARE(category->currentText(), QStringLiteral("Products"));  // the page's filter
        category->setCurrentIndex(2);
        // Qt sends activated() when a user chooses, not for setCurrentIndex, so it is emitted by
        // hand. Entry 2 is "Banners", whose id 2 must arrive with each file.
        Q_EMIT category->activated(2);
        test::inDialog<QLineEdit>(window.get(), "altText")->setText(QStringLiteral("   "));
        test::inDialog<QLineEdit>(window.get(), "description")->setText(QStringLiteral(" Spring "));
        auto* upload = test::inDialog<BusyButton>(window.get(), "uploadButton");
        QVERIFY(upload && upload->isEnabled());
        QTest::mouseClick(upload, Qt::LeftButton);
        auto* summaryLine = test::inDialog<QLabel>(window.get(), "uploadSummary");
        // The summary appears once the run is over, so waiting for it is waiting for the last
        // upload.
        QTRY_VERIFY(summaryLine->isVisible());
        QCOMPARE(summaryLine->text(), QStringLiteral("Uploaded: ") + summary);
        QVERIFY(!upload->isVisible());
        const QList<QLabel*> errors = ModalLayer::topmost(window.get())->findChildren<QLabel*>(QStringLiteral("uploadError"));
        // "refused.txt" stands once in each data row, so one error is right for both.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first()->toolTip(), QStringLiteral("This file type is not allowed"));

        const QJsonArray sent = test::controlOk(m_server, QStringLiteral("media-upload-fields")).value("data").toArray();
        QCOMPARE(sent.size(), files.size());
        for (int i = 0; i < sent.size(); ++i) {
            const QJsonObject fields = sent.at(i).toObject();
            QCOMPARE(fields.value("file").toString(), files.at(i));  // in queue order
            QCOMPARE(fields.value("category_id").toString(), QStringLiteral("2"));
            QCOMPARE(fields.value("description").toString(), QStringLiteral("Spring"));
            QVERIFY(!fields.contains("alt_text"));
        }
        QTest::mouseClick(test::inDialog<QPushButton>(window.get(), "closeButton"), Qt::LeftButton);
        QTRY_VERIFY(closed);
        QCOMPARE(closedWith, result);
    }

    void aiFailureGoesBackToTheChoices()
    {
        MediaAiImageState state;
        QList<QJsonObject> bodies;
        bool fail = true;
        state.setSender([&bodies, &fail](QJsonObject body) { return fakeGenerate(&bodies, &fail, std::move(body)); });
        // Without a style nothing can be generated: generate() gives false and the sender is not
        // called.
        QVERIFY(!state.canGenerate());
        QVERIFY(!test::runTask(state.generate(QStringLiteral("x"))));
        QVERIFY(bodies.isEmpty());
        state.chooseStyle(QStringLiteral("elegant"));
        // The blank prompt is no obstacle; it is sent as an empty string. The false comes from the
        // sender's failure, after which the chosen style is kept and the error text is there to
        // show.
        QVERIFY(!test::runTask(state.generate(QStringLiteral("  "))));
        QVERIFY(!state.generating());
        QCOMPARE(state.style().value_or(QString()), QStringLiteral("elegant"));
        QCOMPARE(state.error().value_or(QString()), QStringLiteral("The generator is busy"));
        QCOMPARE(bodies.last(), (QJsonObject{{"style", "elegant"}, {"additionalPrompt", ""}}));
        // The sender reads this flag through its pointer at each call, so the next run succeeds
        // without a new sender.
        fail = false;
        QVERIFY(test::runTask(state.generate(QStringLiteral(" gold tones "))));
        QCOMPARE(bodies.last().value("additionalPrompt").toString(), QStringLiteral("gold tones"));
    }

    // The styles' names and descriptions are the program's own words, long in Armenian: the grid
    // takes as many columns as let every word stand whole on its tile, in a narrow dialog as in a
    // wide one.
    void aiStyleTilesKeepTheirWordsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        // Three languages at two widths give six rows.
        for (const char* language : {"hy", "ru", "en"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 narrow").arg(QLatin1String(language)))) << QString::fromLatin1(language) << 280;
            QTest::newRow(qPrintable(QStringLiteral("%1 wide").arg(QLatin1String(language)))) << QString::fromLatin1(language) << 720;
        }
    }
    void aiStyleTilesKeepTheirWordsWhole()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // Set before the dialog is made, so that its tiles are built with this language's words.
        test::runTask(i18n::L10n::instance().setLanguage(language));
        MediaAiImageDialog dialog;
        dialog.resize(width, 900);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CardGrid* grid = dialog.styleGrid();
        // Until the grid has been laid out its cards have no width, and measuring them would tell
        // nothing.
        QTRY_VERIFY(grid->cardSize().width() > 0);
        QVERIFY(grid->columnCount() >= 1);
        int labels = 0;
        for (int i = 0; i < grid->count(); ++i) {
            QWidget* tile = grid->cardView(i);
            if (!tile)
                continue;
            for (const ElidedLabel* label : tile->findChildren<ElidedLabel*>()) {
                ++labels;
                // Polled, since a label may settle only after the layout has.
                QTRY_VERIFY2(!label->isCut(), qPrintable(label->fullText()));
                // Broken only between words.
                QCOMPARE(label->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), label->fullText());
            }
        }
        // Keeps the loop from passing because it found no labels to examine.
        QVERIFY(labels >= 2);
        // Only the wide English grid has a fixed number of columns; elsewhere it follows from the
        // length of the words.
        if (width >= 720 && language == QLatin1String("en"))
            QCOMPARE(grid->columnCount(), 4);
    }
};

// The .moc include below serves Gate as well, whose Q_OBJECT stands in this .cpp file too.
QTEST_MAIN(MediaUploadTest)
#include "test_media_upload.moc"
